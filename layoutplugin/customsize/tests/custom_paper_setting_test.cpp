// The custom canvas-size dialog through the scripted port: the table in the layout dialog's menu
// order, the limits of a new size as they are shown, the checks of its name, deleting around the
// chosen size, the unit and the aspect lock, with the staged bundle's texts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "custom_sizes_fixture.h"
#include "customsize/custom_paper_setting.h"
#include "dialogs/layout_alert.h"
#include "layout_dialogs_fixture.h"
#include "support/scoped_variable.h"

namespace layout {
namespace {

using customtest::canvasLists;
using customtest::paperSize;
using customtest::userNames;
using Dialog = CustomPaperSetting;

// Rows of the lists the tests use: the image's size, two shipped sizes, then the user's.
constexpr int kShippedRow8x10 = 1;
// Row 0 and the two shipped rows come first; a different number of shipped sizes in the staged
// lists would move this row.
constexpr int kFirstUserRow = 3;

// Plays the user against a real dialog through the scripted port. The settings and lists belong to
// the fixture and not to the dialog, so a test can check what was written to them after the dialog
// has gone.
class CustomSizesTest : public ::testing::Test {
  protected:
    // Stages what the dialog looks for: its window layout, without which nothing is shown, and the
    // two row icons. "Resource" stands as the key window beforehand, so that a test can see it
    // become key again afterwards.
    CustomSizesTest() {
        port.layouts.insert(Dialog::kWindow);
        port.pictures["mark.tiff"] = ui::RgbaImage{1, 1, {0, 0, 0, 255}};
        port.pictures["no_mark.tiff"] = ui::RgbaImage{1, 1, {0, 0, 0, 0}};
        port.key = "Resource";
    }

    /// Runs the dialog on `lists` with row `select` chosen while `user` acts; the user then
    /// closes it with its button, or with the window's close box.
    void run(int32_t select, const std::function<void()>& user, bool closeButton = true) {
        // showDlg returns only once the window is closed, so the user's actions must be installed
        // beforehand and run inside the modal run. When `closeButton` is false the callback just
        // ends, which stands for the close box.
        port.userDuringModalRun = [&] {
            user();
            if (closeButton) {
                port.click(Dialog::kWindow, Dialog::kCloseButton);
            }
        };
        Dialog dialog(context);
        EXPECT_TRUE(dialog.showDlg(select, &document, &settings, &lists));
        dialog.listArrayTerminate();
    }

    // Typing also runs the field's action, so with the aspect lock on it changes the other side's
    // field as well.
    void type(const char* field, const std::string& text) {
        port.setTextByUser(Dialog::kWindow, field, text);
    }
    // The order counts when the aspect lock is on: the height is typed last, so it decides the
    // width and replaces the one given here.
    void add(const std::string& name, const std::string& width, const std::string& height) {
        type(Dialog::kNameField, name);
        type(Dialog::kWidthField, width);
        type(Dialog::kHeightField, height);
        port.click(Dialog::kWindow, Dialog::kAddButton);
    }
    void clickRow(int row) { port.clickRow(Dialog::kWindow, Dialog::kSizeListView, row); }
    std::string shown(const char* control) { return port.control(Dialog::kWindow, control).text; }
    std::string cell(const char* column, int row) {
        return port.shownCell(Dialog::kWindow, Dialog::kSizeListView, column, row).text;
    }
    // The table's control as a whole, for the row count, the selection and the scroll position
    // that `shown` does not give.
    dialogs_test::ScriptedPort::Control& table() {
        return port.control(Dialog::kWindow, Dialog::kSizeListView);
    }
    // Looks the message up in the staged strings, so expectations name a key and do not repeat its
    // wording.
    std::string text(const char* key) const { return strings.text(key); }

    // The port and the strings are declared before the context because members are initialised in
    // that order and the context is built from both.
    dialogtest::ScriptedLayoutPort port;
    customtest::StagedStrings strings;
    LayoutContext context{port, strings, "/opt/host/Plug-ins/OrvaneLayoutPlugIn.bundle", "6.0.0"};
    PEGettingDocumentInfoStr document = customtest::photograph();
    UICanvasSettingsStr settings{};
    // One user size after the two shipped ones makes four rows, the last of them at kFirstUserRow.
    XMLFileDataInfoStr lists = canvasLists({paperSize(0, "Gallery wall", 600.0, 900.0)});
};

// Keeps two ideas apart: the size chosen in the layout dialog, here row 1, and the row selected in
// this table, which starts at the image's row 0. Only the chosen one is written back.
TEST_F(CustomSizesTest, OpensOnEverySizeInTheMenusOrderWithTheImagesSizeSelected) {
    settings.unit = kDisplayMillimetres;
    run(kShippedRow8x10, [&] {
        EXPECT_EQ(port.windows[Dialog::kWindow].title, "Custom Canvas Sizes");
        EXPECT_EQ(table().rowCount, 4);
        // Name, size and icon for each row in order; only the user's row has the icon without a
        // mark.
        const std::vector<std::vector<std::string>> rows = {
            {"Size of the image", "254.0 x 169.3", "mark.tiff"},
            {"8 × 10 in", "203.2 x 254.0", "mark.tiff"},
            {"20 × 30 in", "508.0 x 762.0", "mark.tiff"},
            {"Gallery wall", "600.0 x 900.0", "no_mark.tiff"}};
        for (int row = 0; row < 4; ++row) {
            const ui::TableCell name =
                port.shownCell(Dialog::kWindow, Dialog::kSizeListView, Dialog::kNameColumn, row);
            EXPECT_EQ(
                (std::vector<std::string>{name.text, cell(Dialog::kSizeColumn, row), name.picture}),
                rows[static_cast<std::size_t>(row)]);
        }
        EXPECT_EQ(table().columnTitles[Dialog::kNameColumn], "Name");
        EXPECT_EQ(table().columnTitles[Dialog::kSizeColumn], "Size");
        EXPECT_FALSE(table().emptySelectionAllowed);
        EXPECT_EQ(table().selectedRow, 0);
        EXPECT_EQ(table().scrolledTo, 0);
        EXPECT_EQ(shown(Dialog::kNameField), "Size of the image");
        EXPECT_EQ(shown(Dialog::kWidthField), "254.0");
        EXPECT_EQ(shown(Dialog::kHeightField), "169.3");
        EXPECT_EQ(shown(Dialog::kWidthRange), "mm (100.0 to 1270.0 for sizes you add)");
        EXPECT_EQ(shown(Dialog::kHeightRange), "mm (100.0 to 2540.0 for sizes you add)");
        EXPECT_EQ(shown(Dialog::kCloseButton), "Cancel");
        EXPECT_EQ(shown(Dialog::kAddButton), "Add");
        // The image's row is selected, and only the user's rows can be deleted.
        EXPECT_FALSE(port.control(Dialog::kWindow, Dialog::kDeleteButton).enabled);
        EXPECT_EQ(port.modalWindow(), Dialog::kWindow);
    });
    EXPECT_EQ(settings.CANVAS_SIZE_LIST, kShippedRow8x10) << "the chosen size is not the selected";
    EXPECT_EQ(port.key, "Resource") << "the layout dialog is key again";
}

// The image's own size is a canvas size whatever its size: a photograph of 512 pixels at 300 ppi
// shows its 43.3 mm beside limits that say they are those of the sizes one adds, and the same size
// added as a size of one's own is refused.
TEST_F(CustomSizesTest, TheImagesSizeIsShownBesideTheLimitsOfTheSizesOneAdds) {
    // 512 pixels at 300 ppi are 512 / 300 × 25.4 = 43.35 mm, well under the least length of 100
    // mm.
    document.Width = document.Height = 512;
    settings.unit = kDisplayMillimetres;
    run(0, [&] {
        EXPECT_EQ(cell(Dialog::kSizeColumn, 0), "43.3 x 43.3");
        EXPECT_EQ(shown(Dialog::kWidthField), "43.3");
        EXPECT_EQ(shown(Dialog::kWidthRange), "mm (100.0 to 1270.0 for sizes you add)");
        EXPECT_EQ(shown(Dialog::kHeightRange), "mm (100.0 to 2540.0 for sizes you add)");

        // The name is one the table does not show, so only the lengths can be the reason for the
        // refusal.
        add("Photo as it is", "43.3", "43.3");
        EXPECT_EQ(port.takeAlertMessages(), std::vector<std::string>{text("STR_ERR_CREATEPAPER3")});
        EXPECT_EQ(lists.CustomCanvasCount, 1);
    });
    EXPECT_EQ(settings.CANVAS_SIZE_LIST, 0) << "the image's size stays chosen";
}

TEST_F(CustomSizesTest, RowsWithoutTheirIconsShowNone) {
    // Takes away the icons that the fixture's constructor staged; the rows must still appear, with
    // an empty picture name.
    port.pictures.clear();
    run(0, [&] {
        EXPECT_EQ(
            port.shownCell(Dialog::kWindow, Dialog::kSizeListView, Dialog::kNameColumn, 0).picture,
            "");
    });
}

// `matrixRow` is the expected row of the unit selector, 0 for millimetres and 1 for inches.
// `locale` decides only in the pixel cases.
struct UnitCase {
    const char* name;
    uint32_t unit;
    const char* locale;
    int matrixRow;
    const char* width;
};

class CustomSizesUnitTest : public CustomSizesTest,
                            public ::testing::WithParamInterface<UnitCase> {};

TEST_P(CustomSizesUnitTest, ShowsTheUnitOfTheSettingsElseTheLocales) {
    const UnitCase& c = GetParam();
    // LC_ALL overrides the other locale variables, so the result does not depend on the machine's
    // own settings. It has to be in place before the dialog runs and picks its unit.
    const testsupport::ScopedVariable locale("LC_ALL", c.locale);
    settings.unit = c.unit;
    run(0, [&] {
        EXPECT_EQ(port.control(Dialog::kWindow, Dialog::kUnitSelect).cell,
                  (ui::Cell{c.matrixRow, 0}));
        EXPECT_EQ(shown(Dialog::kWidthField), c.width);
    });
}

// The dialog offers no pixels, so that setting falls back to the locale: inches for en_US and
// millimetres for de_DE. The image's width of 254 mm shows as 254.0 or as 254 / 25.4 = 10.00.
INSTANTIATE_TEST_SUITE_P(
    Units, CustomSizesUnitTest,
    ::testing::Values(UnitCase{"MillimetresInAnInchLocale", kDisplayMillimetres, "en_US.UTF-8", 0,
                               "254.0"},
                      UnitCase{"InchesInAMetricLocale", kDisplayInches, "de_DE.UTF-8", 1, "10.00"},
                      UnitCase{"PixelsInAnInchLocale", kDisplayPixels, "en_US.UTF-8", 1, "10.00"},
                      UnitCase{"PixelsInAMetricLocale", kDisplayPixels, "de_DE.UTF-8", 0, "254.0"}),
    [](const auto& info) { return std::string(info.param.name); });

// One pair of typed lengths and its outcome. The stored lengths are 0 in the refused cases, where
// the test returns before it reads them.
struct BoundsCase {
    const char* name;
    uint32_t unit;
    const char* width;
    const char* height;
    bool added;
    const char* widthShown;  // afterwards
    const char* heightShown;
    double widthStored;  // millimetres, when added
    double heightStored;
};

class CustomSizesBoundsTest : public CustomSizesTest,
                              public ::testing::WithParamInterface<BoundsCase> {};

// An accepted size becomes the selected row, so its fields are shown again in the table's format:
// "100" turns into "100.0". On a refusal a length out of range is replaced by its limit, while a
// good one beside it stays exactly as typed, such as "500".
TEST_P(CustomSizesBoundsTest, AddsWithinTheLimitsAsShownElseSetsTheFieldToTheLimit) {
    const BoundsCase& c = GetParam();
    settings.unit = c.unit;
    // The settings start with the aspect lock off, so typing the height does not disturb the
    // width.
    run(0, [&] { add("New size", c.width, c.height); });
    // The dialog is already destroyed here; the port keeps the last texts of its controls.
    EXPECT_EQ(shown(Dialog::kWidthField), c.widthShown);
    EXPECT_EQ(shown(Dialog::kHeightField), c.heightShown);
    if (!c.added) {
        EXPECT_EQ(port.takeAlertMessages(), std::vector<std::string>{text("STR_ERR_CREATEPAPER3")})
            << "one message for both fields";
        EXPECT_EQ(lists.CustomCanvasCount, 1);
        return;
    }
    EXPECT_TRUE(port.takeAlertMessages().empty());
    // Must hold before index 1 is read, since the list starts with a single user size.
    ASSERT_EQ(lists.CustomCanvasCount, 2);
    const PaperSizeDataStr& size = lists.CustomCanvasData[1];
    EXPECT_EQ(textFieldView(size.Name), "New size");
    EXPECT_EQ(size.ID, 0u);
    // Stored lengths are in millimetres whatever unit was typed: 12 in becomes 304.8 and 16.5 in
    // becomes 419.1.
    EXPECT_DOUBLE_EQ(size.Horizontal, c.widthStored);
    EXPECT_DOUBLE_EQ(size.Vertical, c.heightStored);
}

// Covers each limit from both sides in both units. A text that is no plain number, such as "-200",
// "1e3", ".5" or nothing at all, is refused but left for the user to correct, while a trailing
// mark as in "120." is accepted. In inches the limit counts as it is shown: 3.93 is refused and
// the field then shows 3.94.
INSTANTIATE_TEST_SUITE_P(
    Limits, CustomSizesBoundsTest,
    ::testing::Values(
        BoundsCase{"LeastWidthMostHeight", kDisplayMillimetres, "100", "2540", true, "100.0",
                   "2540.0", 100.0, 2540.0},
        BoundsCase{"MostWidthLeastHeight", kDisplayMillimetres, "1270.0", "100.0", true, "1270.0",
                   "100.0", 1270.0, 100.0},
        BoundsCase{"TrailingDecimalMark", kDisplayMillimetres, "120.", "150.5", true, "120.0",
                   "150.5", 120.0, 150.5},
        BoundsCase{"WidthBelowLeast", kDisplayMillimetres, "99.9", "500", false, "100.0", "500", 0,
                   0},
        BoundsCase{"HeightAboveMost", kDisplayMillimetres, "500", "2540.1", false, "500", "2540.0",
                   0, 0},
        BoundsCase{"BothOutside", kDisplayMillimetres, "1300", "50", false, "1270.0", "100.0", 0,
                   0},
        BoundsCase{"NotNumbersStayAsTyped", kDisplayMillimetres, "-200", "1e3", false, "-200",
                   "1e3", 0, 0},
        BoundsCase{"EmptyAndLeadingMark", kDisplayMillimetres, "", ".5", false, "", ".5", 0, 0},
        // 100 mm shows as 3.94 in, which is 100.076 mm: shown equal, it is the limit itself.
        BoundsCase{"InchesShownLeast", kDisplayInches, "3.94", "100.00", true, "3.94", "100.00",
                   100.0, 2540.0},
        BoundsCase{"InchesMostWidth", kDisplayInches, "50", "3.940", true, "50.00", "3.94", 1270.0,
                   100.0},
        BoundsCase{"InchesBetween", kDisplayInches, "12", "16.5", true, "12.00", "16.50", 304.8,
                   419.1},
        BoundsCase{"InchesBelowShownLeast", kDisplayInches, "3.93", "10", false, "3.94", "10", 0,
                   0},
        BoundsCase{"InchesAboveShownMost", kDisplayInches, "50.01", "100.01", false, "50.00",
                   "100.00", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Fixes the order in which the add button reports problems: the lengths first, then the full list,
// then the name. Each step below has a further fault that the earlier message must hide.
TEST_F(CustomSizesTest, ABadSizeIsToldBeforeAFullList) {
    std::vector<PaperSizeDataStr> full;
    // Numbered names and lengths within the limits make every entry one that the dialog itself
    // could have added.
    for (uint32_t i = 0; i < kUserCanvasCapacity; ++i) {
        full.push_back(paperSize(0, "Size " + std::to_string(i), 300, 400));
    }
    lists = canvasLists(full);
    run(0, [&] {
        // 99 mm is below the least width, so this is reported although the list has no room
        // either.
        add("One more", "99", "400");
        EXPECT_EQ(port.takeAlertMessages(), std::vector<std::string>{text("STR_ERR_CREATEPAPER3")});
        add("One more", "300", "400");
        EXPECT_EQ(port.takeAlertMessages(), std::vector<std::string>{text("STR_ERR_CREATEPAPER4")});
        add("", "300", "400");
        EXPECT_EQ(port.takeAlertMessages(), std::vector<std::string>{text("STR_ERR_CREATEPAPER4")})
            << "the full list before the name";
    });
    // Neither the count nor the array may grow past the capacity after the three refusals.
    EXPECT_EQ(lists.CustomCanvasCount, static_cast<int32_t>(kUserCanvasCapacity));
    EXPECT_EQ(lists.CustomCanvasData.size(), kUserCanvasCapacity);
}

// A typed name and the key of the message it should raise. `typed` is a std::string because some
// names are built by repetition.
struct NameCase {
    const char* name;
    std::string typed;
    const char* errorKey;  // null: added
};

// Builds names of a known byte length from characters of several bytes: "€" takes three in UTF-8,
// so 33 of them make 99 bytes and 34 make 102.
std::string repeated(const char* text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

class CustomSizesNameTest : public CustomSizesTest,
                            public ::testing::WithParamInterface<NameCase> {};

TEST_P(CustomSizesNameTest, RefusesEmptyLongShownAndBlankNames) {
    const NameCase& c = GetParam();
    // 300 by 400 mm lies within the limits and the list has room, so only the name can cause a
    // message.
    run(0, [&] { add(c.typed, "300", "400"); });
    if (c.errorKey != nullptr) {
        EXPECT_EQ(port.takeAlertMessages(), std::vector<std::string>{text(c.errorKey)});
        EXPECT_EQ(lists.CustomCanvasCount, 1);
        return;
    }
    EXPECT_TRUE(port.takeAlertMessages().empty());
    // The name must be stored exactly as typed; "  A  " keeps its spaces.
    EXPECT_EQ(userNames(lists), (std::vector<std::string>{"Gallery wall", c.typed}));
}

// The limit counts bytes and not characters, so 34 euro signs are too long while 100 letters fit.
// Names already shown are compared as the table displays them, including the image row's text, and
// with regard to case: "Gallery Wall" may stand beside "Gallery wall".
INSTANTIATE_TEST_SUITE_P(
    Names, CustomSizesNameTest,
    ::testing::Values(NameCase{"HundredBytes", std::string(100, 'a'), nullptr},
                      NameCase{"NinetyNineBytesOfEuros", repeated("€", 33), nullptr},
                      NameCase{"HundredAndTwoBytesOfEuros", repeated("€", 34),
                               "STR_ERR_CREATEPAPER6"},
                      NameCase{"HundredAndOneBytes", std::string(101, 'a'), "STR_ERR_CREATEPAPER6"},
                      NameCase{"Empty", "", "STR_ERR_CREATEPAPER5"},
                      NameCase{"TheImageRowsText", "Size of the image", "STR_ERR_CREATEPAPER7"},
                      NameCase{"AShippedNameAsShown", "20 × 30 in", "STR_ERR_CREATEPAPER7"},
                      NameCase{"AShippedNameInOtherCase", "20 × 30 IN", nullptr},
                      NameCase{"AUsersName", "Gallery wall", "STR_ERR_CREATEPAPER7"},
                      NameCase{"AUsersNameInOtherCase", "Gallery Wall", nullptr},
                      NameCase{"ThreeSpaces", "   ", "STR_ERR_CREATEPAPER8"},
                      NameCase{"ALetterWithSpacesAround", "  A  ", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CustomSizesTest, AnAddedSizeIsSelectedAndCanBeDeleted) {
    settings.ASPECT_RATIO = true;
    run(0, [&] {
        // Typing 1200 first sets the height to 800; typing 400 then sets the width to 400 × 3 / 2
        // = 600, and that pair is what gets added.
        add("Panorama", "1200", "400");
        EXPECT_EQ(table().rowCount, 5);
        EXPECT_EQ(table().selectedRow, 4);
        EXPECT_EQ(table().scrolledTo, 4);
        EXPECT_EQ(cell(Dialog::kNameColumn, 4), "Panorama");
        EXPECT_EQ(cell(Dialog::kSizeColumn, 4), "600.0 x 400.0")
            << "the lock fits the width to the height typed last, at the image's 3 : 2";
        EXPECT_TRUE(port.control(Dialog::kWindow, Dialog::kDeleteButton).enabled);
    });
    // The lock was on when the size was typed; selecting the new row after the addition is what
    // turned it off.
    EXPECT_FALSE(settings.ASPECT_RATIO) << "a user's row is selected";
}

// `chosen`, `deleted` and `chosenAfter` are table rows, not indexes into the user list: with two
// shipped sizes A, B and C are rows 3, 4 and 5.
struct DeleteCase {
    const char* name;
    int chosen;  // the layout dialog's chosen row
    int deleted;
    int answer;  // to the question
    bool closeButton;
    std::vector<std::string> namesAfter;
    int chosenAfter;
    std::vector<std::string> messages;  // keys
};

class CustomSizesDeleteTest : public CustomSizesTest,
                              public ::testing::WithParamInterface<DeleteCase> {};

// The chosen size is remembered as a row number, so removing a row above it must lower that number
// for it to name the same size. Removing a row below it must not.
TEST_P(CustomSizesDeleteTest, KeepsTheChosenSizeChosen) {
    const DeleteCase& c = GetParam();
    lists = canvasLists(
        {paperSize(0, "A", 300, 400), paperSize(0, "B", 400, 500), paperSize(0, "C", 500, 600)});
    // Queued before the run because the question comes up inside it. Cases that never reach the
    // question leave the answer unused.
    port.alertResponses.push_back(c.answer);
    run(
        c.chosen,
        [&] {
            clickRow(c.deleted);
            port.click(Dialog::kWindow, Dialog::kDeleteButton);
        },
        c.closeButton);
    std::vector<std::string> expected;
    for (const std::string& key : c.messages) {
        expected.push_back(text(key.c_str()));
    }
    // The question before a deletion: the question icon, and Delete or Cancel.
    if (!port.alerts.empty() && c.messages.front() == "STR_CREATEPAPER_DEL_INFO") {
        // Only the deletion question is checked for its icon and buttons; the refusal to delete
        // the chosen size is an alert of another kind.
        EXPECT_EQ(port.alerts[0].style, ui::AlertStyle::question);
        EXPECT_EQ(port.alerts[0].buttons,
                  (std::vector<std::string>{text("STR_DELETE"), text("STR_MAIN_CANCEL")}));
    }
    EXPECT_EQ(port.takeAlertMessages(), expected);
    EXPECT_EQ(userNames(lists), c.namesAfter);
    EXPECT_EQ(settings.CANVAS_SIZE_LIST, c.chosenAfter);
}

// Deleting A while C is chosen moves C from row 5 to row 4, and the close box must write that back
// just as the button does. The chosen size itself is refused with an error and no question. On a
// shipped row the delete button is off, so the click has no effect and no message is expected.
INSTANTIATE_TEST_SUITE_P(
    Deleting, CustomSizesDeleteTest,
    ::testing::Values(
        DeleteCase{"AboveTheChosen",
                   5,
                   3,
                   kAlertFirstButton,
                   true,
                   {"B", "C"},
                   4,
                   {"STR_CREATEPAPER_DEL_INFO"}},
        DeleteCase{"AboveTheChosenClosedByTheCloseBox",
                   5,
                   4,
                   kAlertFirstButton,
                   false,
                   {"A", "C"},
                   4,
                   {"STR_CREATEPAPER_DEL_INFO"}},
        DeleteCase{"BelowTheChosen",
                   3,
                   5,
                   kAlertFirstButton,
                   true,
                   {"A", "B"},
                   3,
                   {"STR_CREATEPAPER_DEL_INFO"}},
        DeleteCase{"AnsweredNo",
                   5,
                   3,
                   kAlertSecondButton,
                   true,
                   {"A", "B", "C"},
                   5,
                   {"STR_CREATEPAPER_DEL_INFO"}},
        DeleteCase{"TheChosenItself",
                   4,
                   4,
                   kAlertFirstButton,
                   true,
                   {"A", "B", "C"},
                   4,
                   {"STR_ERR_CREATEPAPER1"}},
        DeleteCase{
            "AShippedSizeWhoseButtonIsOff", 0, 2, kAlertFirstButton, true, {"A", "B", "C"}, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CustomSizesTest, AfterADeletionTheRowAboveIsSelected) {
    lists = canvasLists({paperSize(0, "A", 300, 400), paperSize(0, "B", 400, 500)});
    // The image's size is chosen, so neither user size is protected from deletion. No answer is
    // queued, so the test relies on the port confirming the question by itself.
    run(0, [&] {
        clickRow(kFirstUserRow + 1);
        port.click(Dialog::kWindow, Dialog::kDeleteButton);
        EXPECT_EQ(table().rowCount, 4);
        EXPECT_EQ(table().selectedRow, kFirstUserRow);
        EXPECT_EQ(table().scrolledTo, kFirstUserRow);
        EXPECT_EQ(shown(Dialog::kNameField), "A");
        EXPECT_TRUE(port.control(Dialog::kWindow, Dialog::kDeleteButton).enabled);
        // Deletes A without another click in the table, since the first deletion left its row
        // selected. The selection then moves up to the last shipped size, where deleting is off.
        port.click(Dialog::kWindow, Dialog::kDeleteButton);
        EXPECT_EQ(table().selectedRow, 2);
        EXPECT_EQ(shown(Dialog::kNameField), "20 × 30 in");
        EXPECT_FALSE(port.control(Dialog::kWindow, Dialog::kDeleteButton).enabled);
    });
    EXPECT_TRUE(userNames(lists).empty());
}

// Lock and selection affect each other: selecting a shipped or user row turns the lock off,
// because such a size need not have the image's proportions, and turning the lock on selects the
// image's row.
TEST_F(CustomSizesTest, ChoosingASizeUnlocksTheAspectAndLockingItShowsTheImage) {
    settings.ASPECT_RATIO = true;
    run(0, [&] {
        // Opening selects the image's row, which leaves the lock as the settings had it.
        EXPECT_TRUE(port.isChecked(Dialog::kWindow, Dialog::kAspectRatio));
        clickRow(kShippedRow8x10);
        EXPECT_EQ(shown(Dialog::kNameField), "8 × 10 in") << "a shipped name through the table";
        EXPECT_EQ(shown(Dialog::kWidthField), "203.2");
        EXPECT_EQ(shown(Dialog::kHeightField), "254.0");
        EXPECT_FALSE(port.isChecked(Dialog::kWindow, Dialog::kAspectRatio));
        EXPECT_FALSE(settings.ASPECT_RATIO);

        port.clickCheckBox(Dialog::kWindow, Dialog::kAspectRatio);
        EXPECT_TRUE(settings.ASPECT_RATIO);
        EXPECT_EQ(table().selectedRow, 0);
        EXPECT_EQ(shown(Dialog::kWidthField), "254.0");
        // The image is 254 × 169.33 mm, so 508 wide gives 338.7 high; the height of 100 typed next
        // gives 100 × 1.5 = 150.0 wide.
        type(Dialog::kWidthField, "508");
        EXPECT_EQ(shown(Dialog::kHeightField), "338.7");
        type(Dialog::kHeightField, "100");
        EXPECT_EQ(shown(Dialog::kWidthField), "150.0");

        clickRow(kFirstUserRow);
        EXPECT_EQ(shown(Dialog::kNameField), "Gallery wall") << "a user's name as stored";
        // With the lock off, the height stays at the stored 900.0.
        type(Dialog::kWidthField, "700");
        EXPECT_EQ(shown(Dialog::kHeightField), "900.0") << "unlocked";
    });
    EXPECT_FALSE(settings.ASPECT_RATIO);
}

// The fields must be converted from what was typed, not filled again from the selected row. The
// height shows the difference: the typed 304.8 mm is 12.00 in, while the image's own height would
// give 6.67.
TEST_F(CustomSizesTest, ChangingTheUnitKeepsTheTypedSize) {
    settings.unit = kDisplayMillimetres;
    run(0, [&] {
        type(Dialog::kWidthField, "254");
        type(Dialog::kHeightField, "304.8");
        // Row 1 of the unit selector is inches. The ranges and every size in the table change
        // along with the fields, so 600 × 900 mm reads 23.62 x 35.43.
        port.clickCell(Dialog::kWindow, Dialog::kUnitSelect, ui::Cell{1, 0});
        EXPECT_EQ(shown(Dialog::kWidthField), "10.00");
        EXPECT_EQ(shown(Dialog::kHeightField), "12.00");
        EXPECT_EQ(shown(Dialog::kWidthRange), "in (3.94 to 50.00 for sizes you add)");
        EXPECT_EQ(shown(Dialog::kHeightRange), "in (3.94 to 100.00 for sizes you add)");
        EXPECT_EQ(cell(Dialog::kSizeColumn, 0), "10.00 x 6.67");
        EXPECT_EQ(cell(Dialog::kSizeColumn, kFirstUserRow), "23.62 x 35.43");
        // 10 and 12 in are exact at two decimals, so these lengths come back unchanged; one
        // rounded in inches could differ slightly.
        port.clickCell(Dialog::kWindow, Dialog::kUnitSelect, ui::Cell{0, 0});
        EXPECT_EQ(shown(Dialog::kWidthField), "254.0");
        EXPECT_EQ(shown(Dialog::kHeightField), "304.8");
    });
}

// Numbers shown with a "," are read with the ",": their fractions are kept.
TEST_F(CustomSizesTest, ACommaMarkKeepsFractions) {
    strings.decimalMark = ",";
    settings.unit = kDisplayMillimetres;
    run(0, [&] {
        EXPECT_EQ(shown(Dialog::kHeightField), "169,3");
        EXPECT_EQ(shown(Dialog::kWidthRange), "mm (100,0 to 1270,0 for sizes you add)");
        // If the "," were not taken as the decimal mark, these would be cut to 304 and 406.
        add("Twelve by sixteen", "304,8", "406,4");
        EXPECT_TRUE(port.takeAlertMessages().empty());
        // Both lengths lie just above the least of 100 mm. The height has two decimals although
        // millimetres are shown with one, and the stored value must keep both.
        add("Just above the least", "100,5", "100,05");
        EXPECT_TRUE(port.takeAlertMessages().empty());

        port.clickCell(Dialog::kWindow, Dialog::kUnitSelect, ui::Cell{1, 0});
        // 100.5 / 25.4 is 3.957, rounded to two decimals.
        EXPECT_EQ(shown(Dialog::kWidthField), "3,96") << "100,5 mm re-expressed";
        // Turning the lock on returns to the image's row, so its proportions apply to the width
        // typed next: 12.5 × 2 / 3 = 8.33.
        port.clickCheckBox(Dialog::kWindow, Dialog::kAspectRatio);
        type(Dialog::kWidthField, "12,5");
        EXPECT_EQ(shown(Dialog::kHeightField), "8,33") << "12.5 in wide at the image's 3 : 2";
    });
    // Stops the test before records 1 and 2 are read if either addition failed.
    ASSERT_EQ(lists.CustomCanvasCount, 3);
    EXPECT_DOUBLE_EQ(lists.CustomCanvasData[1].Horizontal, 304.8);
    EXPECT_DOUBLE_EQ(lists.CustomCanvasData[1].Vertical, 406.4);
    EXPECT_DOUBLE_EQ(lists.CustomCanvasData[2].Horizontal, 100.5);
    EXPECT_DOUBLE_EQ(lists.CustomCanvasData[2].Vertical, 100.05);
}

// An image's pixel sides and resolution, with zeros where its length in millimetres cannot be
// worked out.
struct ImageCase {
    const char* name;
    double width;
    double height;
    double resolution;
};

class CustomSizesEmptyImageTest : public CustomSizesTest,
                                  public ::testing::WithParamInterface<ImageCase> {};

// An image without a length never divides: the other side stays as it is.
TEST_P(CustomSizesEmptyImageTest, TheAspectLockLeavesTheOtherSide) {
    const ImageCase& c = GetParam();
    document.Width = c.width;
    document.Height = c.height;
    document.Resolution = c.resolution;
    settings.ASPECT_RATIO = true;
    run(0, [&] {
        // Both texts are taken after opening and before typing, so the height can be compared with
        // what the dialog itself showed.
        const std::string width = shown(Dialog::kWidthField);
        const std::string height = shown(Dialog::kHeightField);
        type(Dialog::kWidthField, "300");
        EXPECT_EQ(shown(Dialog::kHeightField), height);
        // The lock is tried in both directions: the width must stay at the 300 just typed when the
        // height changes.
        type(Dialog::kHeightField, "400");
        EXPECT_EQ(shown(Dialog::kWidthField), "300");
        // Digits and a point only, so a width shown as "inf" or "nan" after a division by zero
        // would fail here.
        EXPECT_EQ(width.find_first_not_of("0123456789."), std::string::npos) << width;
    });
}

// The first image has no pixels, the second has pixels but no resolution to turn them into
// millimetres.
INSTANTIATE_TEST_SUITE_P(Images, CustomSizesEmptyImageTest,
                         ::testing::Values(ImageCase{"NoWidthNorHeight", 0, 0, 300},
                                           ImageCase{"NoResolution", 3000, 2000, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CustomSizesTest, HelpOpensTheDialogsPage) {
    run(0, [&] { port.click(Dialog::kWindow, Dialog::kHelpButton); });
    // The page lies in a help folder beside the bundle named in the context, not inside the
    // bundle.
    EXPECT_NE(std::find(port.log.begin(), port.log.end(),
                        "help /opt/host/Plug-ins/help/en.lproj/lyh101001.html"),
              port.log.end());
}

TEST_F(CustomSizesTest, WithoutItsLayoutTheDialogShowsNothingAndKeepsTheChoice) {
    // Has to come before the dialog is constructed, since the constructor loads the window.
    port.layouts.erase(Dialog::kWindow);
    // Differs from the row 3 passed to showDlg, so writing the choice back by mistake would show.
    settings.CANVAS_SIZE_LIST = 2;
    Dialog dialog(context);
    EXPECT_TRUE(dialog.showDlg(3, &document, &settings, &lists));
    EXPECT_EQ(settings.CANVAS_SIZE_LIST, 2);
    // No request to the port was logged, so no window, alert or help page was opened.
    EXPECT_TRUE(port.log.empty());
    // Called twice, on a dialog that never showed a table, to prove that the release needs no rows
    // and can be repeated.
    dialog.listArrayTerminate();
    dialog.listArrayTerminate();
}

}  // namespace
}  // namespace layout
