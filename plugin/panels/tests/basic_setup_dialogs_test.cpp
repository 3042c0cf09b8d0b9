// The dialogs the basic setup panel opens, with the scripted user answering them, and its reset
// to the printer's default settings: what is stored, validated and announced after OK and after
// Cancel, and the change of printer with and without printers of the model.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "basic_setup_fixture.h"
#include "loaders/media_db_loader.h"
#include "printers/make_printer_list.h"
#include "proof_scan_wait.h"
#include "subdialogs/environment_set.h"
#include "subdialogs/icc_option.h"
#include "subdialogs/media_detail.h"
#include "subdialogs/printer_select.h"

namespace {

using basic_setup_test::EventLog;
using basic_setup_test::kInkChangePrinter;
using basic_setup_test::kLaboPrinter;
using basic_setup_test::Panel;

constexpr char kMainWindow[] = "PLMainUI";
// Hint bits of the media database: mirror printing wanted, ink impact allowed.
constexpr std::uint32_t kMediumHintMirror = 0x40;
constexpr std::uint32_t kMediumHintInkImpact = 0x400000;
constexpr std::uint32_t kOptimizeHintInkImpact = 0x8000;

/// A row of the machine's printer list.
struct PrinterRow {
    const char* popupName;
    const char* shortName;
    std::int32_t printerID;
    std::int32_t kind;
};

class BasicSetupDialogs : public basic_setup_test::BasicSetupTest {
  protected:
    BasicSetupDialogs() {
        for (const char* layout :
             {kMainWindow, subdialogs::kPrinterSelect::kLayout, subdialogs::kICCOption::kLayout,
              subdialogs::kMediaDetail::kLayout, subdialogs::kMediaDetail::kLegacyView,
              subdialogs::kMediaDetail::kType1View, subdialogs::kMediaDetail::kType2View,
              subdialogs::kEnvironmentSet::kLayout}) {
            port.layouts.insert(layout);
        }
        port.loadWindow(kMainWindow);
        port.key = kMainWindow;
    }

    /// Opens the panel for the printer, its proof scan landed (the driver's profiles are
    /// installed), with an empty log.
    void open(const basic_setup_test::Printer& printer) {
        openFor(printer);
        ASSERT_TRUE(basic_setup_test::waitForProofScan(port));
        log.clear();
    }
    /// What the user does in the dialog `window` once it runs.
    void whileRunning(const char* window, std::function<void()> acts) {
        port.userDuringModalRun = [this, window, acts = std::move(acts)] {
            port.runPosted();
            port.key = window;
            acts();
        };
    }
    void click(const char* button) { port.click(Panel::kLayout, button); }
    long modalRuns(const std::string& window) const {
        return std::count(port.log.begin(), port.log.end(), "runModal " + window);
    }
    bool saw(const std::string& entry) const {
        return std::find(log.begin(), log.end(), entry) != log.end();
    }

    std::vector<PrinterRow> printers;
    std::int32_t listStatus = 0;
    const subdialogs::PrinterListSource source_{[this](MenuDataArray array, const char*) {
        for (const PrinterRow& row : printers) {
            KMenu::AddMenuData2(array, row.popupName, row.shortName, row.shortName, row.printerID,
                                row.kind, 1);
        }
        return listStatus;
    }};
    seam::ScopedOverride<subdialogs::PrinterListSource> override_{subdialogs::printerListSource(),
                                                                  source_};
};

TEST_F(BasicSetupDialogs, WithoutPrintersOnlyTheSetupMessageShows) {
    struct Case {
        const char* name;
        std::int32_t status;
    };
    open(kInkChangePrinter);
    for (const Case& each : {Case{"no rows", 0}, Case{"no list", -1}}) {
        SCOPED_TRACE(each.name);
        listStatus = each.status;
        log.clear();
        click(Panel::kPrinterSelectBtn);
        EXPECT_EQ(log, EventLog{"alert:MESS_PRINTER_SETUP"});
        EXPECT_EQ(port.alerts.back().style, ui::AlertStyle::informational);
        EXPECT_EQ(modalRuns(subdialogs::kPrinterSelect::kLayout), 0);
        EXPECT_EQ(model.getPrinterID(), kInkChangePrinter.id);
    }
}

// The model takes the chosen printer with the media database of that printer; the main dialog
// hears of it (and resizes the preview when captions take room).
TEST_F(BasicSetupDialogs, AConfirmedPrinterGoesToTheModelWithItsOwnMediaDatabase) {
    printers = {{"Lab 5170", kLaboPrinter.name, kLaboPrinter.id, kConnectIp}};
    open(kInkChangePrinter);
    ASSERT_EQ(model.getDBName(), "MDB_SL7000.mdb");
    for (const bool caption : {false, true}) {
        SCOPED_TRACE(caption ? "captions" : "no captions");
        model.setCaption(caption ? 1 : 0);
        log.clear();
        whileRunning(subdialogs::kPrinterSelect::kLayout, [this] {
            port.click(subdialogs::kPrinterSelect::kLayout, subdialogs::kOkButton);
        });
        click(Panel::kPrinterSelectBtn);
        EXPECT_EQ(model.getPrinterID(), kLaboPrinter.id);
        EXPECT_EQ(model.getPrinterShortName(), kLaboPrinter.name);
        EXPECT_EQ(model.getPrinterPopupName(), "Lab 5170");
        EXPECT_EQ(model.getConnectionTypeName(), "WQS_LPR");
        EXPECT_EQ(model.getDBName(), "MDB_SL5000.mdb");
        EventLog expected{"note:kChangePrinterNotification"};
        if (caption) {
            expected.push_back("note:kChangePreviewFrameSizeNotification");
        }
        EXPECT_EQ(log, expected);
    }
}

// The main dialog answers the change by opening the new database and handing the printer round:
// the media menu then offers the new printer's media only.
TEST_F(BasicSetupDialogs, AfterAChangeOfPrinterTheMediaMenuIsTheNewPrinters) {
    printers = {{"Lab 5170", kLaboPrinter.name, kLaboPrinter.id, kConnectIp}};
    open(kInkChangePrinter);
    const auto answer = cf::NotificationCenter::defaultCenter().addObserver(
        dialogs::kChangePrinterNotification, nullptr, [this](const cf::Notification&) {
            model.closeMdbDB();
            model.openMdbDB(model.getDBName());
            model.setMediumID(model.getDefaultMediumID());
            ASSERT_EQ(panel->setPrinterInfo(model.getPrinterPopupName(),
                                            model.getPrinterShortName(), model.getPrinterID()),
                      0u);
        });
    whileRunning(subdialogs::kPrinterSelect::kLayout, [this] {
        port.click(subdialogs::kPrinterSelect::kLayout, subdialogs::kOkButton);
    });
    click(Panel::kPrinterSelectBtn);
    std::set<int> newMedia;
    for (const basic_setup_test::MediumFacts& medium : basic_setup_test::mediaOf(model, 1)) {
        newMedia.insert(medium.id);
    }
    int listed = 0;
    for (const ui::MenuItem& category : port.control(Panel::kLayout, Panel::kMediumPopup).menu) {
        for (const ui::MenuItem& medium : category.submenu) {
            EXPECT_TRUE(newMedia.contains(medium.tag)) << medium.title;
            ++listed;
        }
    }
    EXPECT_GT(listed, 0);
}

TEST_F(BasicSetupDialogs, ACancelledPrinterChoiceChangesNothing) {
    printers = {{"Lab 5170", kLaboPrinter.name, kLaboPrinter.id, kConnectIp}};
    open(kInkChangePrinter);
    whileRunning(subdialogs::kPrinterSelect::kLayout, [this] {
        port.click(subdialogs::kPrinterSelect::kLayout, subdialogs::kCancelButton);
    });
    click(Panel::kPrinterSelectBtn);
    EXPECT_EQ(modalRuns(subdialogs::kPrinterSelect::kLayout), 1);
    EXPECT_EQ(model.getPrinterID(), kInkChangePrinter.id);
    EXPECT_EQ(model.getDBName(), "MDB_SL7000.mdb");
    EXPECT_EQ(log, EventLog{});
}

// Each dialog works on a copy: OK brings the user's change back, validated and announced as its
// kind wants; Cancel leaves the model as it was and announces nothing.
TEST_F(BasicSetupDialogs, TheMediaDetailAndColourOptionsDialogsStoreOnlyOnOk) {
    const char* detailView = subdialogs::kMediaDetail::layoutFor(kInkChangePrinter.id);
    struct Case {
        const char* name;
        const char* button;
        const char* window;
        std::function<void()> change;
        std::function<int()> value;
        EventLog announced;
    };
    const Case cases[] = {
        {"media detail",
         Panel::kMediaDetailButton,
         subdialogs::kMediaDetail::kLayout,
         [&] { port.clickCheckBox(detailView, subdialogs::kMediaDetailView::kMirrorChk); },
         [&] { return int(model.mirror()); },
         {"note:kChangeImageSizeNotification", "note:kImageUpdateNotification"}},
        {"colour options",
         Panel::kIccOptionButton,
         subdialogs::kICCOption::kLayout,
         [&] {
             port.clickCheckBox(subdialogs::kICCOption::kLayout,
                                subdialogs::kICCOption::kPaperColorSimulationChk);
         },
         [&] {
             ICCOptionValues values;
             model.getICCOptionAllValues(&values);
             return int(values.paperColor);
         },
         {"strip:previewProofEnableDisable", "note:kImageUpdateNotification"}},
    };
    open(kInkChangePrinter);
    for (const Case& each : cases) {
        for (const char* button : {subdialogs::kCancelButton, subdialogs::kOkButton}) {
            SCOPED_TRACE(std::string(each.name) + " " + button);
            const int before = each.value();
            log.clear();
            whileRunning(each.window, [&] {
                each.change();
                port.click(each.window, button);
            });
            click(each.button);
            EXPECT_EQ(modalRuns(each.window) > 0, true);
            const bool ok = button == std::string(subdialogs::kOkButton);
            EXPECT_EQ(each.value(), ok ? 1 - before : before);
            if (ok) {
                for (const std::string& entry : each.announced) {
                    EXPECT_TRUE(saw(entry)) << entry;
                }
            } else {
                EXPECT_EQ(log, EventLog{});
            }
        }
    }
}

// The environment dialog moves the model's sharpness while it runs; Cancel puts it back. OK with
// "show every message again" clears the three choices not to show a message.
TEST_F(BasicSetupDialogs, TheEnvironmentDialogRestoresOnCancelAndShowsMessagesAgainOnOk) {
    open(kInkChangePrinter);
    model.setSharpness(3);
    whileRunning(subdialogs::kEnvironmentSet::kLayout, [this] {
        model.setSharpness(7);  // as the dialog's slider does
        port.click(subdialogs::kEnvironmentSet::kLayout, subdialogs::kCancelButton);
    });
    click(Panel::kEnvironmentButton);
    EXPECT_EQ(model.sharpness(), 3);
    EXPECT_EQ(log, EventLog{"note:kImageUpdateNotification"});

    model.setNotEndDialog(1);
    model.setNotICCv4Dialog(1);
    model.setCenterMSGNoDisplay(1);
    whileRunning(subdialogs::kEnvironmentSet::kLayout, [this] {
        port.clickCheckBox(subdialogs::kEnvironmentSet::kLayout,
                           subdialogs::kEnvironmentSet::kDefaultAlertDialogChk);
        port.click(subdialogs::kEnvironmentSet::kLayout, subdialogs::kOkButton);
    });
    click(Panel::kEnvironmentButton);
    EXPECT_EQ(model.notEndDialog(), 0);
    EXPECT_EQ(model.notICCv4Dialog(), 0);
    EXPECT_EQ(model.centerMSGNoDisplay(), 0);
    EXPECT_EQ(model.defaultAlertDialog(), 0);
}

// The printer's defaults: ink impact that the default medium cannot take goes silently, a medium
// that wants mirror printing gets it with the alert, then the controls, the paper source and the
// preview follow.
TEST_F(BasicSetupDialogs, DefaultsSwitchInkImpactOffSilentlyAndAskForMirrorPrinting) {
    for (const basic_setup_test::Printer& printer : {kInkChangePrinter, kLaboPrinter}) {
        SCOPED_TRACE(printer.name);
        open(printer);
        model.setInkImpact(1);
        model.setMirror(0);
        click(Panel::kDefaultButton);
        std::uint32_t mediumHint = 0;
        std::uint32_t optimizeHint = 0;
        Load_mdb3MediumHint(model.getMediaData(), model.mediumID(), &mediumHint);
        Load_mdb3OptimizeModeHint(model.getMediaData(), model.mediumID(), &optimizeHint);
        const bool inkImpactAllowed = (mediumHint & kMediumHintInkImpact) != 0 ||
                                      (optimizeHint & kOptimizeHintInkImpact) != 0;
        const bool mirrorWanted = (mediumHint & kMediumHintMirror) != 0;
        EXPECT_EQ(model.inkImpact(), inkImpactAllowed ? 1 : 0);
        EXPECT_FALSE(saw("alert:MESS_MSG_INK_IMPACT_OFF_2"));
        EXPECT_EQ(saw("alert:MESS_MIRROR_IMAGE_ON"), mirrorWanted);
        EXPECT_EQ(model.mirror(), mirrorWanted ? 1 : 0);
        EXPECT_TRUE(saw("page:changePaperSource"));
        ASSERT_GE(log.size(), 3u);
        EXPECT_EQ(EventLog(log.end() - 3, log.end()),
                  (EventLog{"strip:previewProofEnableDisable", "note:kChangeColorNotification",
                            "note:kImageUpdateNotification"}));
    }
}

}  // namespace
