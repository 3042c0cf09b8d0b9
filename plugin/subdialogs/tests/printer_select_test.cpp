// The printer selection through the scripted port: the pop-up built from the printer list, the
// preselection, the connection each kind reports, OK and Cancel after the user's choice, a list
// that cannot be built, and the machine's print queues of a private CUPS scheduler.
#include "subdialogs/printer_select.h"

#include <gtest/gtest.h>

#include <fstream>

#include "cups_server/cups_server.h"
#include "printers/make_printer_list.h"
#include "scripted_port.h"
#include "support/missing_environment.h"
#include "support/model_atlas_host.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"
#include "window_names.h"

namespace {

using dialogs_test::ScriptedPort;
using dialogs_test::TableStrings;
using subdialogs::kPrinterSelect;
using subdialogs_test::kMainWindow;

// The name under which the port knows the dialog's window. The fixture registers it as a layout,
// and erasing that layout is how a test takes the window away.
constexpr char kPrinterDialog[] = "PLPrinterSelect";

/// A row of the printer list as the list source appends it.
struct Row {
    const char* popupName;
    const char* shortName;
    std::int32_t printerID;
    // Passed on unchanged as the row's connection kind. The values 0 and 8 are used too, for rows
    // whose connection the dialog does not name.
    std::int32_t kind;
    // On by default, so a row written with four values can be chosen; a fifth value `false` greys
    // it out.
    bool enabled = true;
};

/// What the dialog reports after its run.
struct Chosen {
    // A default-built Chosen stands for "no printer": both numbers 0 and the three names absent.
    // Tests compare against `Chosen{}` for that state.
    std::int32_t printerID = 0;
    std::int32_t connectionType = 0;
    std::optional<std::string> connectionTypeName, popupName, shortName;
    // Compares all five fields, so a single EXPECT_EQ catches a stale name as well as a wrong
    // number. An absent name differs from an empty one.
    bool operator==(const Chosen&) const = default;
};

// gtest finds this operator when a comparison fails and prints the values with it. An absent name
// prints as "none", so it can be told from an empty string in the message.
std::ostream& operator<<(std::ostream& out, const Chosen& c) {
    return out << "{" << c.printerID << ", " << c.connectionType << ", "
               << c.connectionTypeName.value_or("none") << ", " << c.popupName.value_or("none")
               << ", " << c.shortName.value_or("none") << "}";
}

Chosen chosen(const kPrinterSelect& dialog) {
    // The braces fill Chosen by position, so the getters must stay in the order of its fields. Two
    // swapped names would still compile.
    return {dialog.getPrinterID(), dialog.getConnectionType(), dialog.getConnectionTypeName(),
            dialog.getPrinterPopupName(), dialog.getPrinterShortName()};
}

class PrinterSelect : public testing::Test {
  protected:
    // The main window is loaded and made key before a dialog runs, so that a test can check that
    // the key window is the main one again afterwards.
    PrinterSelect() {
        port.layouts.insert(kPrinterDialog);
        port.layouts.insert(kMainWindow);
        port.loadWindow(kMainWindow);
        port.key = kMainWindow;
    }
    /// The printer list answers `rows` (or `status` without rows) and records its filter.
    void listGives(std::vector<Row> rows, std::int32_t status = 0) {
        // Rows and status stay in force until the next call. The source reads them when the dialog
        // asks for its list, so call this before showPrinterSelect.
        rows_ = std::move(rows);
        status_ = status;
    }
    /// The user's acts while the dialog runs, once its window is up.
    void whileRunning(std::function<void()> acts) {
        // Replaces the hook of an earlier call. The acts often capture locals of the test by
        // reference, so the dialog must run while those locals are alive.
        port.userDuringModalRun = [this, acts = std::move(acts)] {
            // Work the dialog has posted is run first, so the acts see the window after that work
            // and not before it.
            port.runPosted();
            port.key = kPrinterDialog;
            acts();
        };
    }
    // Gives the port's own control by reference, so each call shows its present state. It can
    // still be read after the dialog has closed.
    ScriptedPort::Control& popUp() {
        return port.control(kPrinterDialog, kPrinterSelect::kPrinterSelectPopup);
    }
    std::string connectionText() {
        return port.control(kPrinterDialog, kPrinterSelect::kPrinterOutputText).text;
    }
    std::string selectedTitle() {
        // selectedItem counts from zero and is negative without a selection. With the rows Lab,
        // Studio A, Studio B, index 1 gives "Studio A"; the check keeps -1 from indexing the menu.
        const auto& p = popUp();
        return p.selectedItem < 0 ? std::string("(none)") : p.menu[p.selectedItem].title;
    }
    void click(const char* button) { port.click(kPrinterDialog, button); }

    ScriptedPort port;
    TableStrings strings;  // every text shows as its key
    std::vector<Row> rows_;
    std::int32_t status_ = 0;
    std::vector<std::optional<std::string>> filters;
    // Stands in for the machine's printer list. A null model is recorded as an absent filter,
    // because building a std::string from a null pointer is not allowed.
    const subdialogs::PrinterListSource source_{[this](MenuDataArray array, const char* model) {
        filters.push_back(model == nullptr ? std::nullopt : std::optional<std::string>(model));
        // A failing list returns before a row is appended, even if rows were given. That lets a
        // case pass three rows with an error and still expect an empty pop-up.
        if (status_ != 0) {
            return status_;
        }
        // The short name fills two arguments of the row, so both hold the same text here.
        for (const Row& row : rows_) {
            KMenu::AddMenuData2(array, row.popupName, row.shortName, row.shortName, row.printerID,
                                row.kind, row.enabled ? 1 : 0);
        }
        return 0;
    }};
    // Declared after source_ because its initializer reads it. Members are destroyed in reverse
    // order, so the override goes before the source and the rows the source refers to.
    seam::ScopedOverride<subdialogs::PrinterListSource> override_{subdialogs::printerListSource(),
                                                                  source_};
};

// The first row is disabled so that "the first row" and "the first enabled row" give different
// answers. ID and short name are the same in all three, which leaves the pop-up name and the
// connection to tell which row was taken.
const std::vector<Row> kThreePrinters = {
    {"Lab", "SL-7440", 7440, kConnectUsb, false},
    {"Studio A", "SL-7440", 7440, kConnectBonjour},
    {"Studio B", "SL-7440", 7440, kConnectIp},
};

TEST_F(PrinterSelect, ThePopUpOffersTheRowsAndPreselects) {
    struct Case {
        std::optional<std::string> preselect;
        const char* selected;
    };
    const Case cases[] = {
        {std::nullopt, "Studio A"},                  // the first enabled row
        {"Studio B", "Studio B"},   {"Lab", "Lab"},  // a disabled row is taken when named
        {"Nowhere", "Studio A"},                     // an unknown name takes the first enabled row
        {"studio b", "Studio A"},                    // names match exactly
    };
    // Given once for all cases: the source copies from the rows and does not use them up.
    listGives(kThreePrinters);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.preselect.value_or("none"));
        kPrinterSelect dialog(port);
        // The selection is checked while the window is up, and the reported name after OK. A fault
        // in the preselection thus shows apart from one in the reporting.
        whileRunning([&] {
            EXPECT_EQ(selectedTitle(), each.selected);
            click(subdialogs::kOkButton);
        });
        EXPECT_TRUE(dialog.showPrinterSelect(strings, "SL-7440", each.preselect));
        EXPECT_EQ(dialog.getPrinterPopupName(), each.selected);
        const std::vector<ui::MenuItem>& menu = popUp().menu;
        // Fatal, because the loop below indexes kThreePrinters by the menu's size.
        ASSERT_EQ(menu.size(), 3u);
        for (std::size_t i = 0; i < menu.size(); ++i) {
            EXPECT_EQ(menu[i].title, kThreePrinters[i].popupName);
            // Tags count from one while the menu index counts from zero: Studio B, at index 2, has
            // tag 3.
            EXPECT_EQ(menu[i].tag, static_cast<int>(i) + 1);
            EXPECT_EQ(menu[i].enabled, kThreePrinters[i].enabled);
        }
    }
    // The last run's filter: the short name given to the dialog reaches the list source unchanged.
    EXPECT_EQ(filters.back(), "SL-7440");
    // The string table answers with the key itself, so these checks show which key each text was
    // looked up by, whatever the language.
    EXPECT_EQ(port.windows[kPrinterDialog].title, "STEXT_PRINTER_SELECT_CAP");
    EXPECT_EQ(port.control(kPrinterDialog, kPrinterSelect::kPrinterSelectTitle).text,
              "STEXT_PRINTER_LIST_TITLE");
    EXPECT_EQ(port.control(kPrinterDialog, kPrinterSelect::kPrinterOutputTitle).text,
              "STEXT_PRINTER_OUTPUT_TITLE");
    EXPECT_EQ(port.control(kPrinterDialog, subdialogs::kOkButton).text, "STEXT_OK_BUTTON");
    EXPECT_EQ(port.control(kPrinterDialog, subdialogs::kCancelButton).text, "STEXT_CANCEL_BUTTON");
    // whileRunning made the dialog key, so this holds only if closing the dialog hands the key
    // back to the main window.
    EXPECT_EQ(port.key, kMainWindow);
}

TEST_F(PrinterSelect, EachConnectionKindReportsItsConnection) {
    struct Case {
        std::int32_t kind;
        const char* shortName;
        // With keys in place of texts, an AppleTalk row shows its key with the zone directly
        // behind it, and a kind without a connection leaves the field empty.
        const char* text;  // the output field
        Chosen reported;
    };
    // Each expected value reads: ID, connection number, its name, pop-up name, short name.
    // "a/b/Zone" splits at its last slash into "a/b" and "Zone"; a name without a slash is all
    // zone, which leaves an empty short name and not an absent one. DNS-SD and Bonjour share
    // number 4 and differ in name. Kinds 0 and 8 still report the printer, with connection 0 and
    // no connection name.
    const Case cases[] = {
        {kConnectIp, "SL-7440", "CONNECT_IP", {7440, 5, "WQS_LPR", "P", "SL-7440"}},
        {kConnectIpv6, "SL-7440", "CONNECT_IP_IPV6", {7440, 6, "WQS_LPRV6", "P", "SL-7440"}},
        {kConnectDnsSd, "SL-7440", "CONNECT_IP_AUTO", {7440, 4, "DNSSD", "P", "SL-7440"}},
        {kConnectBonjour, "SL-7440", "CONNECT_IP_AUTO", {7440, 4, "Rendezvous", "P", "SL-7440"}},
        {kConnectUsb, "SL-7440", "CONNECT_USB", {7440, 2, "USB", "P", "SL-7440"}},
        {kConnectFireWire, "SL-7440", "CONNECT_FIREWIRE", {7440, 3, "FireWire", "P", "SL-7440"}},
        // The zone is the short name's last path component.
        {kConnectAppleTalk,
         "SL-7440/Studio Zone",
         "CONNECT_APPLETALKStudio Zone",
         {7440, 1, "AppleTalk", "P", "SL-7440"}},
        {kConnectAppleTalk,
         "a/b/Zone",
         "CONNECT_APPLETALKZone",
         {7440, 1, "AppleTalk", "P", "a/b"}},
        {kConnectAppleTalk, "Zone", "CONNECT_APPLETALKZone", {7440, 1, "AppleTalk", "P", ""}},
        {0, "SL-7440", "", {7440, 0, std::nullopt, "P", "SL-7440"}},
        {8, "SL-7440", "", {7440, 0, std::nullopt, "P", "SL-7440"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << each.kind << " " << each.shortName);
        // A single enabled row is preselected without being named, so OK takes it and no choice is
        // needed.
        listGives({{"P", each.shortName, 7440, each.kind}});
        kPrinterSelect dialog(port);
        whileRunning([&] {
            EXPECT_EQ(connectionText(), each.text);
            click(subdialogs::kOkButton);
        });
        EXPECT_TRUE(dialog.showPrinterSelect(strings, "SL-7440", std::nullopt));
        EXPECT_EQ(chosen(dialog), each.reported);
    }
}

TEST_F(PrinterSelect, TheUsersChoiceIsTakenByOkAndKeptAfterCancel) {
    // What both buttons must leave behind. The user's choice is stored as it is made, so Cancel
    // differs from OK in the answer and not in the values.
    const Chosen studioB{7440, 5, "WQS_LPR", "Studio B", "SL-7440"};
    for (const char* button : {subdialogs::kOkButton, subdialogs::kCancelButton}) {
        SCOPED_TRACE(button);
        listGives(kThreePrinters);
        kPrinterSelect dialog(port);
        whileRunning([&] {
            // The preselected Studio A is a Bonjour row, so the field starts with the automatic
            // text. The change to CONNECT_IP below then comes from the user's choice.
            EXPECT_EQ(connectionText(), "CONNECT_IP_AUTO");
            // Menu positions count from one here: 1 is Lab, which is disabled and so cannot be
            // chosen.
            EXPECT_FALSE(
                port.chooseMenuItem(kPrinterDialog, kPrinterSelect::kPrinterSelectPopup, {1}));
            EXPECT_TRUE(
                port.chooseMenuItem(kPrinterDialog, kPrinterSelect::kPrinterSelectPopup, {3}));
            EXPECT_EQ(connectionText(), "CONNECT_IP");
            click(button);
        });
        const bool answer = dialog.showPrinterSelect(strings, "SL-7440", "Studio A");
        // Compares addresses, not text. That works because `button` was copied from these same
        // constants in the loop's list.
        EXPECT_EQ(answer, button == subdialogs::kOkButton);
        EXPECT_EQ(chosen(dialog), studioB);
    }
}

TEST_F(PrinterSelect, CancelWithoutAChoiceReportsThePreselectedRow) {
    listGives(kThreePrinters);
    kPrinterSelect dialog(port);
    whileRunning([&] { click(subdialogs::kCancelButton); });
    EXPECT_FALSE(dialog.showPrinterSelect(strings, "SL-7440", "Studio B"));
    // The getters describe the preselected row even though the dialog was cancelled. A caller has
    // to go by the answer of showPrinterSelect to know whether to use them.
    EXPECT_EQ(chosen(dialog), (Chosen{7440, 5, "WQS_LPR", "Studio B", "SL-7440"}));
}

TEST_F(PrinterSelect, WithoutAnEnabledRowOrAListOkReportsNoPrinter) {
    struct Case {
        const char* name;
        std::vector<Row> rows;
        std::int32_t status;
        // The number of menu items expected in the pop-up, disabled ones included.
        std::size_t items;
    };
    // A disabled row stays in the menu but is not selected, which gives one item and no selection.
    // The failing list is given rows as well, to show that the status decides.
    const Case cases[] = {
        {"no enabled row", {{"Lab", "SL-7440", 7440, kConnectUsb, false}}, 0, 1},
        {"no queue", {}, 0, 0},
        {"the list fails", kThreePrinters, KMenu::kOutOfMemory, 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        kPrinterSelect dialog(port);
        // A first run takes a printer, so that the second shows what it clears.
        listGives(kThreePrinters);
        whileRunning([&] { click(subdialogs::kOkButton); });
        // The same dialog object runs twice. This run must succeed, or empty values after the
        // second would prove nothing.
        ASSERT_TRUE(dialog.showPrinterSelect(strings, "SL-7440", "Studio B"));
        ASSERT_EQ(dialog.getPrinterID(), 7440);

        listGives(each.rows, each.status);
        whileRunning([&] {
            EXPECT_EQ(popUp().menu.size(), each.items);
            EXPECT_EQ(popUp().selectedItem, -1);
            EXPECT_EQ(connectionText(), "");
            click(subdialogs::kOkButton);
        });
        // OK answers yes even with nothing selected, so a yes alone does not mean that there is a
        // printer; the ID 0 tells.
        EXPECT_TRUE(dialog.showPrinterSelect(strings, "SL-7440", "Studio B"));
        EXPECT_EQ(chosen(dialog), Chosen{});
    }
}

TEST_F(PrinterSelect, WithoutAShortNameTheListHasNoFilter) {
    listGives({});
    kPrinterSelect dialog(port);
    whileRunning([&] { click(subdialogs::kCancelButton); });
    EXPECT_FALSE(dialog.showPrinterSelect(strings, std::nullopt, std::nullopt));
    // One run asks for the list once. The check is fatal because front() on an empty vector is
    // undefined.
    ASSERT_EQ(filters.size(), 1u);
    EXPECT_EQ(filters.front(), std::nullopt);
}

TEST_F(PrinterSelect, WithoutItsWindowTheDialogAnswersNoAtOnce) {
    // Without the layout the window cannot be loaded. No user acts are set up, since the dialog is
    // expected to return before any modal run.
    port.layouts.erase(kPrinterDialog);
    listGives(kThreePrinters);
    kPrinterSelect dialog(port);
    EXPECT_FALSE(dialog.showPrinterSelect(strings, "SL-7440", std::nullopt));
    EXPECT_TRUE(port.log.empty());
    EXPECT_EQ(chosen(dialog), Chosen{});
}

// ---- The machine's print queues ---------------------------------------------------------------

/// A PPD of the family for `model`, written into `folder`.
std::filesystem::path writePpd(const std::filesystem::path& folder, const std::string& model) {
    // The model is part of the file name, so the PPDs of two models can lie in one folder.
    const std::filesystem::path file = folder / (model + ".ppd");
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete when its path is returned. The model goes into the product, the model and
    // nick names and *VQPrinterName.
    std::ofstream(file) << "*PPD-Adobe: \"4.3\"\n"
                           "*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                           "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n"
                           "*PCFileName: \"TEST.PPD\"\n*Manufacturer: \"Orvane\"\n"
                           "*Product: \"(Orvane Stratoline "
                        << model << ")\"\n*ModelName: \"Orvane Stratoline " << model
                        << "\"\n*ShortNickName: \"Orvane Stratoline " << model
                        << "\"\n*NickName: \"Orvane Stratoline " << model
                        << "\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n"
                           "*ColorDevice: True\n*DefaultColorSpace: RGB\n*FileSystem: False\n"
                           "*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n"
                           "*TTRasterizer: Type42\n*VQPDLType: \"TARN\"\n*VQPrinterName: \""
                        << model
                        << "\"\n*cupsVersion: 2.4\n*cupsManualCopies: True\n"
                           "*cupsFilter: \"application/vnd.cups-raster 0 -\"\n"
                           "*OpenUI *PageSize/Media Size: PickOne\n"
                           "*OrderDependency: 10 AnySetup *PageSize\n*DefaultPageSize: A4\n"
                           "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
                           "*CloseUI: *PageSize\n*DefaultImageableArea: A4\n"
                           "*ImageableArea A4/A4: \"0 0 595 842\"\n*DefaultPaperDimension: A4\n"
                           "*PaperDimension A4/A4: \"595 842\"\n";
    return file;
}

// Reuses the scripted port and the user's acts, but takes its rows from the real queues instead of
// rows_.
class MachinePrinters : public PrinterSelect {
  protected:
    // These checks stand in SetUp and not in a constructor because gtest's fatal assertions need a
    // function they can return from. A skip or failure here keeps the test body from running.
    void SetUp() override {
        if (!testsupport::CupsServer::installed()) {
            SKIP_OR_FAIL_IN_CI() << testsupport::CupsServer::kCupsd
                                 << " is not installed (Debian package cups-daemon)";
        }
        ASSERT_TRUE(atlas_.ready());
    }
    // Must come before home_, which takes its path. It also holds the PPDs the tests write.
    testsupport::TemporaryFolder folder_;
    testsupport::ScopedVariable home_{"HOME", folder_.path().c_str()};
    testsupport::ModelAtlasHost atlas_{ATLAS_SHIPPED_SHELL};
    // Set after the base class's own override, so it is the one in force; it is also taken down
    // first, being the later one.
    seam::ScopedOverride<subdialogs::PrinterListSource> machine_{
        subdialogs::printerListSource(), subdialogs::machinePrinterListSource()};
};

TEST_F(MachinePrinters, TheQueuesOfTheModelAreOfferedInConnectionOrder) {
    const auto ppd = writePpd(folder_.path(), "SL-7440");
    const auto otherModel = writePpd(folder_.path(), "SL-5000");
    // The network queue has the first name, so finding USB at the top shows that the order goes by
    // connection. Of the other two, one has a different model's PPD and one has none; both must be
    // missing from the pop-up.
    testsupport::CupsServer server({
        {"a_lpd", "lpd://127.0.0.1/print", ppd},
        {"b_usb", "tarnbe://Desk%20Printer/?usb&serial=1", ppd},
        {"c_other_model", "tarnbe://Other/?usb", otherModel},
        {"d_raw", "tarnbe://Raw/?usb", std::nullopt},
    });
    ASSERT_TRUE(server.running()) << server.failure();
    kPrinterSelect dialog(port);
    whileRunning([&] {
        // A fatal failure leaves just this lambda, which is enough to keep the two lines below
        // from indexing a shorter menu.
        ASSERT_EQ(popUp().menu.size(), 2u);
        // The titles come from the host part of the queue's address, with escapes decoded:
        // "Desk%20Printer" becomes "Desk Printer".
        EXPECT_EQ(popUp().menu[0].title, "Desk Printer");
        EXPECT_EQ(popUp().menu[1].title, "127.0.0.1");
        EXPECT_EQ(connectionText(), "CONNECT_USB");
        EXPECT_TRUE(port.chooseMenuItem(kPrinterDialog, kPrinterSelect::kPrinterSelectPopup, {2}));
        click(subdialogs::kOkButton);
    });
    EXPECT_TRUE(dialog.showPrinterSelect(strings, "SL-7440", std::nullopt));
    // The lpd queue is reported as the LPR connection, number 5, with the same ID and short name
    // that the scripted rows gave.
    EXPECT_EQ(chosen(dialog), (Chosen{7440, 5, "WQS_LPR", "127.0.0.1", "SL-7440"}));
}

}  // namespace
