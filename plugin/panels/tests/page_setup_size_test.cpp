// The page setup panel's image sizes, magnification and position fields, image-length check and
// observed notifications, through the scripted port on a settings model set up for a shipped
// printer from the shipped model information.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "basic_setup_fixture.h"
#include "cf/notification_center.h"
#include "dialogs/dialog_notifications.h"
#include "page_setup_fixture.h"
#include "panels/page_setup_panel.h"
#include "paper/paper_size.h"

namespace {

using basic_setup_test::EventLog;
using basic_setup_test::Model;
using Panel = panels::kPageSetupControl;

constexpr std::int32_t kMillimetres = 2;
constexpr std::int32_t kInches = 4;
constexpr std::int32_t kLayoutLeft = 0;
constexpr std::int32_t kLayoutCentre = 1;
constexpr std::int32_t kLayoutCustom = 2;
constexpr std::int32_t kFitPaper = 0;
constexpr std::int32_t kFitRollWidth = 1;
constexpr std::int32_t kFitMagnification = 2;
// What the length check returns for an image longer than the roll allows; 0 means that it passed.
constexpr std::uint32_t kImageHeightOver = 0x2F012E;
constexpr std::int32_t kA4 = 2;  // the model tables' A4 (210 x 297 mm)
// The log entry made by the port when the invalid value alert is shown, used both for counting
// alerts and for comparing whole logs.
constexpr char kAlert[] = "alert:MESS_INVALID_VALUE_ALERT";

// Just these three are written to the log by the fixture, so a test that compares the whole log
// says nothing about other notifications.
const char* const kRecordedNotifications[] = {
    dialogs::kImageUpdateNotification,
    dialogs::kChangePreviewFrameSizeNotification,
    dialogs::kGetLeftOrCenterPositionNotification,
};

// Used by the recording observers as well as in the expectations, so the two sides cannot differ
// in how an entry is spelled.
std::string note(const char* notification) {
    return std::string("note:") + notification;
}

bool contains(const EventLog& log, const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) != log.end();
}

class PageSetupSizeTest : public testing::Test {
  protected:
    // The observers are registered before the panel exists, so even notifications posted while it
    // is being set up are recorded; SetUp clears them afterwards. The handlers keep the bare name
    // pointer, which is fine for constants that live as long as the program.
    PageSetupSizeTest() {
        for (const char* name : kRecordedNotifications) {
            observers_.push_back(cf::NotificationCenter::defaultCenter().addObserver(
                name, nullptr,
                [this, name](const cf::Notification&) { log.push_back(note(name)); }));
        }
    }
    ~PageSetupSizeTest() override {
        // The panel works on the model through its context, so it has to go before the model's
        // database is closed.
        panel.reset();
        model.closeMdbDB();
    }

    // The model gets its printer, unit, paper and image before the panel is created, because the
    // panel fills its controls from them. Work posted during the setup is run and the log emptied
    // last, so each test starts with a settled panel and sees just its own events.
    void SetUp() override {
        ASSERT_TRUE(machine.ready());
        ASSERT_TRUE(basic_setup_test::setUpModel(model, basic_setup_test::kInkChangePrinter, 1));
        model.setUnit(kMillimetres);
        model.setOutputPaper(kA4, "A4", 2100, 2970);
        page_setup_test::setHostImage(model, 3000, 2000, 300);
        panel = std::make_unique<Panel>(context, strip);
        panel->awakeFromNib();
        ASSERT_EQ(panel->setPrinterInfo(model.getPrinterPopupName(),
                                        basic_setup_test::kInkChangePrinter.name,
                                        basic_setup_test::kInkChangePrinter.id),
                  0u);
        port.runPosted();
        port.alerts.clear();
        log.clear();
    }

    /// Sets the unit and lets the panel show it, as the main dialog does after a change of unit.
    void useUnit(std::int32_t unit) {
        model.setUnit(static_cast<std::uint16_t>(unit));
        panel->initControls();
        port.alerts.clear();
        log.clear();
    }
    std::string text(const char* control) { return port.control(Panel::kLayout, control).text; }
    /// What a field holds when the panel checks it, without the field's action having run.
    void leaveInField(const char* field, const std::string& typed) {
        port.control(Panel::kLayout, field).text = typed;
    }
    /// Types `typed` into the emptied field key by key, through its keystroke filter.
    void typeInto(const char* field, const std::u32string& typed) {
        const std::size_t length = port.control(Panel::kLayout, field).text.size();
        // Replaces the whole text by nothing in one step, which already passes through the filter
        // as a change of its own. Typing an empty string thus still tests the emptied field.
        ASSERT_TRUE(port.type(Panel::kLayout, field, U"", 0, length));
        for (std::size_t i = 0; i < typed.size(); ++i) {
            // Each key is inserted at the end of what has been typed so far, so the filter sees
            // every intermediate text, such as "3" on the way to "33.339", and must accept them
            // all.
            ASSERT_TRUE(port.type(Panel::kLayout, field, typed.substr(i, 1), i, 0)) << "key " << i;
        }
    }
    std::int32_t alertsShown() const {
        return static_cast<std::int32_t>(std::count(log.begin(), log.end(), kAlert));
    }

    // The order of the members matters: the port needs the log, the context needs the port, the
    // strings and the machine, and the strip needs the context. Members are initialised in the
    // order of their declaration.
    basic_setup_test::Machine machine;
    EventLog log;
    basic_setup_test::RecordingPort port{log};
    // A key that is missing here comes back as the key itself, which is why some expectations
    // below show names such as STEXT_INPUT_IMAGE_SIZE.
    dialogs_test::TableStrings strings{{"STEXT_WIDTH", "W"},
                                       {"STEXT_HEIGHT", "H"},
                                       {"STEXT_X", "x"},
                                       {"STEXT_UNIT_MM", "mm"},
                                       {"STEXT_UNIT_INCH", "in"},
                                       {"STEXT_PRIOD", "."},
                                       {"MENU_PRINTLAYOUT_LEFT", "Left"},
                                       {"MENU_PRINTLAYOUT_CENTER", "Centre"},
                                       {"MENU_PRINTLAYOUT_CUSTOM", "Custom"}};
    Model model;
    main_dialog::PartContext context{port, &model, strings, machine.bundle()};
    basic_setup_test::RecordingStrip strip{context, log};
    std::unique_ptr<Panel> panel;

  private:
    // Declared last and so destroyed first, while the log that the handlers write to still exists.
    std::vector<cf::NotificationCenter::Observer> observers_;
};

// Sizes as shown on the shipped SL-7440: roll source 512 with margins of 5 mm on every side, a
// longest roll of 18 m, a roll of 609.6 mm, A4; the image 3000 x 2000 pixels at 300 ppi. The
// expected sizes are worked out by hand from the margins, the paper and the image.
struct ShownSizeCase {
    const char* what;
    std::int32_t unit;
    bool noFrame, expansion;
    std::int32_t fitType, direction, magnification;
    const char* output;
    const char* input;
};

// The input size is the image at its own resolution and stays the same in all the millimetre rows,
// while the output size follows the fit. Digits are cut, not rounded: 2000 / 300 = 6.667 in shows
// as 6.66, and 80 % of 169.33 mm, 135.47, shows as 135.4.
TEST_F(PageSetupSizeTest, OutputAndInputSizesAreShownCutInTheUnit) {
    const ShownSizeCase cases[] = {
        {"as it stands", kMillimetres, false, false, kFitPaper, 0, 100, "W 254.0mm x H 169.3mm",
         "W 254.0mm x H 169.3mm"},
        // 2361 x 3388 printable dots: the width decides, 2361 x 1574 pixels.
        {"fit to A4", kMillimetres, false, true, kFitPaper, 0, 100, "W 199.9mm x H 133.2mm",
         "W 254.0mm x H 169.3mm"},
        {"fit to A4 in inches", kInches, false, true, kFitPaper, 0, 100, "W 7.87in x H 5.24in",
         "W 10.00in x H 6.66in"},
        // Sideways the printable sides change places: 3388 across, 3388 x 2258.67 pixels.
        {"fit to A4 sideways", kMillimetres, false, true, kFitPaper, 1, 100,
         "W 286.8mm x H 191.2mm", "W 254.0mm x H 169.3mm"},
        // (6096 + 60) x 300 / 254 = 7270 dots across the roll.
        {"borderless", kMillimetres, true, false, kFitPaper, 0, 100, "W 615.5mm x H 410.3mm",
         "W 254.0mm x H 169.3mm"},
        // 7200 - 2 x 59.06 = 7081 dots.
        {"fit to the roll width", kMillimetres, false, true, kFitRollWidth, 0, 100,
         "W 599.5mm x H 399.6mm", "W 254.0mm x H 169.3mm"},
        {"magnification 80 %", kMillimetres, false, true, kFitMagnification, 0, 80,
         "W 203.2mm x H 135.4mm", "W 254.0mm x H 169.3mm"},
    };
    for (const auto& c : cases) {
        model.setNoFrame(c.noFrame ? 1 : 0);
        model.setExpansionReduction(c.expansion ? 1 : 0);
        model.setFitType(c.fitType);
        model.setPrintDirection(c.direction);
        model.setMagnification(c.magnification);
        // Comes after the model's settings, since the sizes are drawn when the controls are
        // initialised.
        useUnit(c.unit);
        EXPECT_EQ(text(Panel::kOutputImageSize), c.output) << c.what;
        EXPECT_EQ(text(Panel::kInputImageSize), c.input) << c.what;
        // Starts at a value that no image gives, so a width left unwritten is noticed.
        std::int32_t width = -1, height = -1;
        panel->calcInputImageSize(&width, &height);
        // The unit decides the scale of the result: 3000 pixels at 300 ppi are 10 in, given as
        // 10000 thousandths of an inch or as 25400 hundredths of a millimetre.
        EXPECT_EQ(width, c.unit == kInches ? 10000 : 25400) << c.what;
    }
}

TEST_F(PageSetupSizeTest, ImageSizeChangesAreShownWithTheCropRange) {
    ExportImageData image = model.getExportImageData();
    // The fractions are there to show that the crop range is cut to whole pixels: 1000 pixels give
    // 84.67 mm, shown as 84.6, while 1000.7 would give 84.73 and show as 84.7.
    image.selectBox = {10, 20, 1000.7, 500.9};
    model.setExportImageData(nullptr, image);
    model.setSelRangePrint(1);
    cf::NotificationCenter::defaultCenter().post(dialogs::kChangeImageSizeNotification);
    EXPECT_EQ(text(Panel::kInputImageSizeTitle), "STEXT_SELECT_IMAGE_SIZE");
    EXPECT_EQ(text(Panel::kInputImageSize), "W 84.6mm x H 42.3mm");  // 1000 x 500 pixels
    EXPECT_EQ(text(Panel::kOutputImageSize), "W 84.6mm x H 42.3mm");

    // The box itself stays in the model. Switching the crop range off is enough to bring back the
    // full image and its title.
    model.setSelRangePrint(0);
    cf::NotificationCenter::defaultCenter().post(dialogs::kChangeImageSizeNotification);
    EXPECT_EQ(text(Panel::kInputImageSizeTitle), "STEXT_INPUT_IMAGE_SIZE");
    EXPECT_EQ(text(Panel::kInputImageSize), "W 254.0mm x H 169.3mm");
}

struct DegenerateImageCase {
    std::int32_t width, height, resolution;
    double cropWidth;  // with the crop range on when above 0
};

TEST_F(PageSetupSizeTest, ImagesWithoutSizeOrResolutionShowNoSizeAndPassTheLengthCheck) {
    // Each row lacks one thing that the sizes are computed from: width, height or resolution. In
    // the last row the image is sound, but a crop range half a pixel wide is cut to no pixels at
    // all.
    const DegenerateImageCase cases[] = {
        {0, 2000, 300, 0}, {3000, 0, 300, 0}, {3000, 2000, 0, 0}, {3000, 2000, 300, 0.5}};
    // Borderless printing makes the length check apply. Without it the check would pass for these
    // images whatever their size.
    model.setNoFrame(1);
    for (const auto& c : cases) {
        page_setup_test::setHostImage(model, c.width, c.height, c.resolution);
        ExportImageData image = model.getExportImageData();
        image.selectBox = {0, 0, c.cropWidth, 100};
        model.setExportImageData(nullptr, image);
        // The crop range is used in the last row alone; the zero-width box of the other rows must
        // not take part.
        model.setSelRangePrint(c.cropWidth > 0 ? 1 : 0);
        cf::NotificationCenter::defaultCenter().post(dialogs::kChangeImageSizeNotification);
        const std::string where = std::to_string(c.width) + " x " + std::to_string(c.height) +
                                  " at " + std::to_string(c.resolution);
        EXPECT_EQ(text(Panel::kOutputImageSize), "W 0.0mm x H 0.0mm") << where;
        EXPECT_EQ(text(Panel::kInputImageSize), "W 0.0mm x H 0.0mm") << where;
        EXPECT_EQ(panel->checkIamgeSize(), 0u) << where;
    }
}

// The longest roll of source 512 is 18 m: borderless, the roll's 7270 dots make a 100-pixel-wide
// image 3000 pixels long 18.47 m; with the printer's margins (7081 dots) 17.99 m.
struct LengthCase {
    const char* what;
    std::int32_t unit;
    bool noFrame, expansion;
    std::int32_t fitType, direction;
    std::int32_t width, height;
    std::uint32_t expected;
};

// The image is scaled so that one side spans the roll, and the other side then gives the length.
// For 100 x 2900 pixels borderless that is 7270 / 100 x 2900 = 210830 dots or 17.85 m, which
// passes; 3000 pixels go beyond the 18 m.
TEST_F(PageSetupSizeTest, ImageLengthIsCheckedAgainstTheLongestRollOnlyWhenFittedToTheRoll) {
    std::uint32_t longest = 0, shortest = 0, widest = 0, narrowest = 0;
    GetSupportSize(model.getPrinterID(), 512, &longest, &shortest, &widest, &narrowest);
    // The worked lengths rest on these two values, so the test stops if the shipped information
    // gives others. The limit is in hundredths of a millimetre, the roll width in tenths.
    ASSERT_EQ(longest, 1800000u);
    ASSERT_EQ(model.rollPaperWidth(), 6096);
    // Sideways the sides change roles: 3000 x 100 pixels is too long because its height spans the
    // roll, while 100 x 3000 is short. The rows with 100000 pixels show that no length is refused
    // when the image is not fitted to the roll, and that fit type 1 without enlargement does not
    // count as fitted.
    const LengthCase cases[] = {
        {"borderless, too long", kMillimetres, true, false, kFitPaper, 0, 100, 3000,
         kImageHeightOver},
        {"borderless, short enough", kMillimetres, true, false, kFitPaper, 0, 100, 2900, 0},
        {"borderless sideways, too long", kMillimetres, true, false, kFitPaper, 1, 3000, 100,
         kImageHeightOver},
        {"borderless sideways, short", kMillimetres, true, false, kFitPaper, 1, 100, 3000, 0},
        {"borderless in inches, too long", kInches, true, false, kFitPaper, 0, 100, 3000,
         kImageHeightOver},
        {"borderless in inches, short enough", kInches, true, false, kFitPaper, 0, 100, 2900, 0},
        {"fit to the roll width within the margins", kMillimetres, false, true, kFitRollWidth, 0,
         100, 3000, 0},
        {"fit to the roll width, too long", kMillimetres, false, true, kFitRollWidth, 0, 100, 3100,
         kImageHeightOver},
        {"fit to the roll width without enlargement", kMillimetres, false, false, kFitRollWidth, 0,
         100, 100000, 0},
        {"fit to paper", kMillimetres, false, true, kFitPaper, 0, 100, 100000, 0},
        {"magnification", kMillimetres, false, true, kFitMagnification, 0, 100, 100000, 0},
    };
    // At 600 % the 100000 pixels of the magnification row would be about 50 m long and still pass,
    // so the check leaves magnified images alone.
    model.setMagnification(600);
    for (const auto& c : cases) {
        // The unit goes straight into the model without a redraw, since the check works from the
        // model and not from the shown texts. The inch rows must give the same verdicts as the
        // millimetre rows.
        model.setUnit(static_cast<std::uint16_t>(c.unit));
        model.setNoFrame(c.noFrame ? 1 : 0);
        model.setExpansionReduction(c.expansion ? 1 : 0);
        model.setFitType(c.fitType);
        model.setPrintDirection(c.direction);
        page_setup_test::setHostImage(model, c.width, c.height, 300);
        EXPECT_EQ(panel->checkIamgeSize(), c.expected) << c.what;
    }
}

struct TypedMagnificationCase {
    const char32_t* typed;
    // What the model holds after the last key. It may differ from the field, which keeps the
    // user's text as long as further keys could still make it valid.
    double stored;
    const char* field;
    double stepper;
};

TEST_F(PageSetupSizeTest, TypedMagnificationIsStoredAtOnceWithinFiveToSixHundred) {
    // A value below 5 is stored as 5 but left in the field, otherwise nobody could type 33 by way
    // of 3. Above 600 more keys cannot help, so the field is rewritten to 600.00. Of 33.339 the
    // model keeps two decimals, cut, while the field and the stepper keep the typed value.
    const TypedMagnificationCase cases[] = {
        {U"80", 80, "80", 80},   {U"33.339", 33.33, "33.339", 33.339}, {U"3", 5, "3", 5},
        {U"4.99", 5, "4.99", 5}, {U"600.01", 600, "600.00", 600},      {U"", 5, "", 5},
    };
    model.setExpansionReduction(1);
    for (const auto& c : cases) {
        // Reset to the paper fit for each case, so that the switch to magnification is seen to
        // come from typing.
        model.setFitType(kFitPaper);
        model.setMagnification(100);
        useUnit(kMillimetres);
        typeInto(Panel::kMagnificationEText, c.typed);
        EXPECT_DOUBLE_EQ(model.getMagnification(), c.stored) << text(Panel::kMagnificationEText);
        EXPECT_EQ(text(Panel::kMagnificationEText), c.field);
        EXPECT_DOUBLE_EQ(port.control(Panel::kLayout, Panel::kMagnificationStepper).value,
                         c.stepper)
            << c.field;
        EXPECT_EQ(model.fitType(), kFitMagnification) << c.field;
        EXPECT_EQ(port.control(Panel::kLayout, Panel::kFitMagnificationRadio).checked, true)
            << c.field;
        // Looked up one by one instead of comparing the whole log, since the number of entries may
        // depend on how many keys were typed.
        EXPECT_TRUE(contains(log, note(dialogs::kChangePreviewFrameSizeNotification))) << c.field;
        EXPECT_TRUE(contains(log, note(dialogs::kImageUpdateNotification))) << c.field;
        // Values out of range are corrected silently during typing; the alert is left to
        // validation.
        EXPECT_EQ(alertsShown(), 0) << c.field;
    }
    // The output size follows the stored magnification.
    typeInto(Panel::kMagnificationEText, U"80");
    EXPECT_EQ(text(Panel::kOutputImageSize), "W 203.2mm x H 135.4mm");
}

// Unlike typing, a step is a finished entry, so the field is rewritten with two decimals at once.
TEST_F(PageSetupSizeTest, MagnificationStepperStoresAtLeastFiveAndRewritesTheField) {
    model.setExpansionReduction(1);
    model.setMagnification(100);
    useUnit(kMillimetres);
    port.moveByUser(Panel::kLayout, Panel::kMagnificationStepper, 250.5);
    EXPECT_DOUBLE_EQ(model.getMagnification(), 250.5);
    EXPECT_EQ(text(Panel::kMagnificationEText), "250.50");
    EXPECT_EQ(model.fitType(), kFitMagnification);

    // A step to 4 is raised to 5 in the model, and both the field and the stepper are brought back
    // to that value; otherwise the stepper would go on from 4.
    port.moveByUser(Panel::kLayout, Panel::kMagnificationStepper, 4);
    EXPECT_DOUBLE_EQ(model.getMagnification(), 5);
    EXPECT_EQ(text(Panel::kMagnificationEText), "5.00");
    EXPECT_DOUBLE_EQ(port.control(Panel::kLayout, Panel::kMagnificationStepper).value, 5);
}

struct MagnificationCheckCase {
    const char* field;  // as the field holds it when the panel is checked
    bool refused;
    double stored;
    const char* shown;
};

TEST_F(PageSetupSizeTest, ValidationCorrectsMagnificationOutsideFiveToSixHundredWithTheAlert) {
    // The limits themselves are accepted. In those rows the model keeps its 100, because the text
    // was put into the field without its action and validation stores corrections alone, though it
    // does bring the text to two decimals. An empty field counts as below the minimum.
    const MagnificationCheckCase cases[] = {
        {"600", false, 100, "600.00"}, {"5", false, 100, "5.00"}, {"600.01", true, 600, "600.00"},
        {"4.99", true, 5, "5.00"},     {"", true, 5, "5.00"},
    };
    for (const auto& c : cases) {
        model.setMagnification(100);
        useUnit(kMillimetres);
        leaveInField(Panel::kMagnificationEText, c.field);
        EXPECT_EQ(panel->checkValuesError(), c.refused) << '"' << c.field << '"';
        EXPECT_EQ(alertsShown(), c.refused ? 1 : 0) << '"' << c.field << '"';
        EXPECT_DOUBLE_EQ(model.getMagnification(), c.stored) << '"' << c.field << '"';
        EXPECT_EQ(text(Panel::kMagnificationEText), c.shown) << '"' << c.field << '"';
    }
    // A typed 3 is stored as 5 at once, kept in the field, and refused at validation.
    typeInto(Panel::kMagnificationEText, U"3");
    EXPECT_EQ(text(Panel::kMagnificationEText), "3");
    log.clear();
    EXPECT_TRUE(panel->checkValuesError());
    EXPECT_EQ(log, (EventLog{kAlert}));  // the first faulty field ends the check
    EXPECT_EQ(text(Panel::kMagnificationEText), "5.00");
    EXPECT_DOUBLE_EQ(model.getMagnification(), 5);
}

struct TypedPositionCase {
    std::int32_t unit, layout;
    const char* field;
    const char* typed;
    std::int32_t stored;  // hundredths of a millimetre
    const char* shown;
    std::int32_t layoutAfter;
};

// Typing a position stores it in the model, turns the layout to custom and asks for a redraw of
// the image. Values are cut to tenths of a millimetre: 12.34 mm becomes 1230, and 4.02 in, which
// is 10210.8 hundredths, becomes 10210.
TEST_F(PageSetupSizeTest, TypedPositionsAreStoredExactlyWithinTheLimitsAndMakeTheLayoutCustom) {
    // The limit is 9999 mm either way, or 393.66 in. 393.66 in is 999896 hundredths and is stored
    // as 999890; 393.67 in would be 999921, beyond 999900, so the field goes back to 393.66. An
    // empty field stores 0 and stays empty, so that the user can go on typing.
    const TypedPositionCase cases[] = {
        {kMillimetres, kLayoutLeft, Panel::kTopLayoutEText, "9999", 999900, "9999", kLayoutCustom},
        {kMillimetres, kLayoutLeft, Panel::kTopLayoutEText, "12.34", 1230, "12.34", kLayoutCustom},
        {kMillimetres, kLayoutLeft, Panel::kTopLayoutEText, "10000", 999900, "9999.0",
         kLayoutCustom},
        {kMillimetres, kLayoutCustom, Panel::kLeftLayoutEText, "-9999.5", -999900, "-9999.0",
         kLayoutCustom},
        {kInches, kLayoutLeft, Panel::kTopLayoutEText, "1.00", 2540, "1.00", kLayoutCustom},
        {kInches, kLayoutLeft, Panel::kLeftLayoutEText, "4.02", 10210, "4.02", kLayoutCustom},
        {kInches, kLayoutLeft, Panel::kTopLayoutEText, "393.66", 999890, "393.66", kLayoutCustom},
        {kInches, kLayoutLeft, Panel::kTopLayoutEText, "393.67", 999890, "393.66", kLayoutCustom},
        // Centred, the text stays, but no value beyond the limits reaches the model.
        {kInches, kLayoutCentre, Panel::kTopLayoutEText, "9999999", 999890, "9999999",
         kLayoutCustom},
        {kMillimetres, kLayoutLeft, Panel::kTopLayoutEText, "", 0, "", kLayoutCustom},
    };
    for (const auto& c : cases) {
        model.setPrintLayout(c.layout);
        useUnit(c.unit);
        // Set after the redraw, which could replace them by default positions. The two values
        // differ, so a position stored on the wrong side would be noticed.
        model.setPrintLayoutTop(2000);
        model.setPrintLayoutLeft(3000);
        port.setTextByUser(Panel::kLayout, c.field, c.typed);
        const bool top = std::string(c.field) == Panel::kTopLayoutEText;
        EXPECT_EQ(top ? model.printLayoutTop() : model.printLayoutLeft(), c.stored) << c.typed;
        // Typing into one field must leave the other side's position alone.
        EXPECT_EQ(top ? model.printLayoutLeft() : model.printLayoutTop(), top ? 3000 : 2000)
            << c.typed;
        EXPECT_EQ(text(c.field), c.shown) << c.typed;
        EXPECT_EQ(model.printLayout(), c.layoutAfter) << c.typed;
        EXPECT_EQ(port.selectedMenuTag(Panel::kLayout, Panel::kPrintLayoutPopup), c.layoutAfter)
            << c.typed;
        // Comparing the whole log shows that exactly one redraw is asked for and that no alert
        // appears, even for values beyond the limits.
        EXPECT_EQ(log, (EventLog{note(dialogs::kImageUpdateNotification)})) << c.typed;
    }
}

TEST_F(PageSetupSizeTest, PositionTextThatChangesNothingLeavesTheLayout) {
    // "20" equals the stored 2000 and "20.09" is cut to the same 20.0 mm, while "-" is not a
    // number yet. In all three the layout must not turn to custom, since the position has not
    // changed.
    for (const char* typed : {"20", "20.09", "-"}) {
        model.setPrintLayout(kLayoutLeft);
        useUnit(kMillimetres);
        model.setPrintLayoutTop(2000);
        port.setTextByUser(Panel::kLayout, Panel::kTopLayoutEText, typed);
        EXPECT_EQ(model.printLayoutTop(), 2000) << typed;
        EXPECT_EQ(model.printLayout(), kLayoutLeft) << typed;
        EXPECT_TRUE(log.empty()) << typed;
    }
}

struct PositionCheckCase {
    std::int32_t unit, layout;
    const char* field;
    const char* text;  // as the field holds it when the panel is checked
    bool refused;
    std::int32_t stored;
    const char* shown;
    // The complete log that is expected, in order, so an empty list also rules out an alert.
    EventLog events;
};

// Validation refuses a text beyond the limits or an empty one, then writes the field again from
// the model. An accepted text is not stored: "9999" left in the field without its action gives way
// to the model's 20.0.
TEST_F(PageSetupSizeTest, ValidationCorrectsPositionsBeyondTheLimitsWithTheAlert) {
    const std::string frame = note(dialogs::kChangePreviewFrameSizeNotification);
    // Beyond the limit the nearest allowed value is stored; 400 in becomes 999900 hundredths and
    // shows as 393.66. An empty field keeps the stored 2000. With the centred layout a number
    // beyond the limits is passed over, but an empty field is still refused.
    const PositionCheckCase cases[] = {
        {kMillimetres,
         kLayoutCustom,
         Panel::kTopLayoutEText,
         "10000",
         true,
         999900,
         "9999.0",
         {kAlert}},
        {kMillimetres,
         kLayoutCustom,
         Panel::kLeftLayoutEText,
         "-10000",
         true,
         -999900,
         "-9999.0",
         {kAlert, frame}},
        {kInches, kLayoutCustom, Panel::kTopLayoutEText, "400", true, 999900, "393.66", {kAlert}},
        {kMillimetres, kLayoutCustom, Panel::kTopLayoutEText, "", true, 2000, "20.0", {kAlert}},
        {kMillimetres, kLayoutCustom, Panel::kTopLayoutEText, "9999", false, 2000, "20.0", {}},
        {kMillimetres, kLayoutCentre, Panel::kLeftLayoutEText, "10000", false, 2000, "20.0", {}},
        {kMillimetres, kLayoutCentre, Panel::kLeftLayoutEText, "", true, 2000, "20.0", {kAlert}},
    };
    for (const auto& c : cases) {
        model.setPrintLayout(c.layout);
        // Keeps the magnification valid. The first faulty field ends the check, so a bad
        // magnification could hide the position under test.
        model.setMagnification(100);
        useUnit(c.unit);
        model.setPrintLayoutTop(2000);
        model.setPrintLayoutLeft(2000);
        leaveInField(c.field, c.text);
        EXPECT_EQ(panel->checkValuesError(), c.refused) << c.field << " \"" << c.text << '"';
        const bool top = std::string(c.field) == Panel::kTopLayoutEText;
        EXPECT_EQ(top ? model.printLayoutTop() : model.printLayoutLeft(), c.stored)
            << c.field << " \"" << c.text << '"';
        EXPECT_EQ(text(c.field), c.shown) << c.field << " \"" << c.text << '"';
        EXPECT_EQ(log, c.events) << c.field << " \"" << c.text << '"';
    }
}

// Each post follows a direct change of the model, which the panel has no other way to learn of.
// The fields must then show the new values, until terminate cuts the connection.
TEST_F(PageSetupSizeTest, ObservedNotificationsRedrawFromTheModelUntilTerminate) {
    auto& center = cf::NotificationCenter::defaultCenter();
    model.setMagnification(80);
    model.setExpansionReduction(1);
    model.setFitType(kFitMagnification);
    center.post(dialogs::kSetMagnificationValueNotification);
    EXPECT_EQ(text(Panel::kMagnificationEText), "80.00");
    EXPECT_DOUBLE_EQ(port.control(Panel::kLayout, Panel::kMagnificationStepper).value, 80);
    EXPECT_EQ(text(Panel::kOutputImageSize), "W 203.2mm x H 135.4mm");

    model.setPrintLayout(kLayoutCustom);
    model.setPrintLayoutTop(2540);
    // Negative positions are shown with their sign: -1230 hundredths of a millimetre are -12.3 mm.
    model.setPrintLayoutLeft(-1230);
    center.post(dialogs::kSetPositionValueNotification);
    EXPECT_EQ(port.selectedMenuTag(Panel::kLayout, Panel::kPrintLayoutPopup), kLayoutCustom);
    EXPECT_EQ(text(Panel::kTopLayoutEText), "25.4");
    EXPECT_EQ(text(Panel::kLeftLayoutEText), "-12.3");

    model.setPreviewSelect(2);  // the roll view: the position fields are off
    center.post(dialogs::kChangeLayoutNotification);
    EXPECT_FALSE(port.isEnabled(Panel::kLayout, Panel::kTopLayoutEText));

    const std::size_t observers = center.observerCount();
    panel->terminate();
    // The panel's own four observers go, while the three of the fixture remain, so a difference is
    // checked and not a total.
    EXPECT_EQ(center.observerCount(), observers - 4);
    // The model now says 300, but the field must keep the 80.00 of the last redraw, since the
    // panel no longer hears the notification.
    model.setMagnification(300);
    center.post(dialogs::kSetMagnificationValueNotification);
    EXPECT_EQ(text(Panel::kMagnificationEText), "80.00");
}

TEST_F(PageSetupSizeTest, APanelDestroyedWithoutTerminateHearsNoMore) {
    auto& center = cf::NotificationCenter::defaultCenter();
    const std::size_t observers = center.observerCount();
    panel.reset();
    // Destroying the panel has to remove the same four observers as terminate does, since the
    // notification center outlives the panel.
    EXPECT_EQ(center.observerCount(), observers - 4);
    for (const char* name :
         {dialogs::kChangeLayoutNotification, dialogs::kSetMagnificationValueNotification,
          dialogs::kSetPositionValueNotification, dialogs::kChangeImageSizeNotification}) {
        center.post(name);  // reaches no freed panel (the sanitizers would tell)
    }
}

TEST_F(PageSetupSizeTest, MagnificationChangeRecentresACentredImage) {
    model.setExpansionReduction(1);
    // The fit type is magnification already, so the step changes no fit and the expected log holds
    // no notification about the preview frame.
    model.setFitType(kFitMagnification);
    model.setPrintLayout(kLayoutCentre);
    model.setPreviewSelect(0);  // the sheet view: the position fields are on
    useUnit(kMillimetres);
    ASSERT_TRUE(port.isEnabled(Panel::kLayout, Panel::kTopLayoutEText));
    port.moveByUser(Panel::kLayout, Panel::kMagnificationStepper, 50);
    // The order is fixed as well: the image is updated first, then the position is asked for
    // again, because an image of another size is no longer centred where it lay.
    EXPECT_EQ(log, (EventLog{note(dialogs::kImageUpdateNotification),
                             note(dialogs::kGetLeftOrCenterPositionNotification)}));
}

// Sideways, the layout preview turns the sheet and the roll preview hangs it upright with the
// image turned on it, as the print turns it. Beside the roll preview the fields say where the
// image lies on the upright sheet: the turned sheet's left edge is its top edge, the turned
// sheet's top edge its right edge, left of which lies the image's height across the roll. Beside
// the layout preview, and lengthwise in either, they show the model's position.
TEST_F(PageSetupSizeTest, SidewaysTheFieldsDescribeTheSheetOfThePreviewBesideThem) {
    constexpr std::int32_t kLayoutPreview = 0;
    constexpr std::int32_t kRollPreview = 2;
    constexpr std::int32_t kSideways = 1;
    auto& center = cf::NotificationCenter::defaultCenter();
    model.setPaperSource(page_setup_test::kRoll);
    model.setExpansionReduction(1);
    model.setFitType(kFitMagnification);
    model.setMagnification(100);
    model.setPrintDirection(kSideways);
    model.setPrintLayout(kLayoutCustom);
    model.setPrintLayoutTop(2000);
    model.setPrintLayoutLeft(3000);
    model.setPreviewSelect(kLayoutPreview);
    // Draws the fields for the layout preview, where they show the model's own top and left even
    // though the print is sideways.
    useUnit(kMillimetres);
    const auto expectShown = [&](const char* top, const char* left) {
        EXPECT_EQ(text(Panel::kTopLayoutEText), top);
        EXPECT_EQ(text(Panel::kLeftLayoutEText), left);
    };
    expectShown("20.0", "30.0");

    // On A4, 210 mm across, the 2000 rows of 300 ppi (169.33 mm) end 20 mm from the right edge.
    model.setPreviewSelect(kRollPreview);
    center.post(dialogs::kChangeLayoutNotification);
    // The top field takes the model's left, 30 mm. The left field is what remains of the paper
    // width: 210 - 20 - 169.33 = 20.67, cut to 20.6.
    expectShown("30.0", "20.6");
    // Half the size, the image reaches less far to the left.
    port.moveByUser(Panel::kLayout, Panel::kMagnificationStepper, 50);
    // At 50 % the image is 84.67 mm high, and 210 - 20 - 84.67 = 105.33. The model's top stays 20
    // mm; it is the derived number that moves with the magnification.
    expectShown("30.0", "105.3");

    // Validation takes no side's number for the other's: at the limit of 9999 mm from the turned
    // sheet's top, 600 % lie 10805 mm left of the upright sheet, which is no typing to correct.
    port.moveByUser(Panel::kLayout, Panel::kMagnificationStepper, 600);
    model.setPrintLayoutTop(999900);
    center.post(dialogs::kSetPositionValueNotification);
    // At 600 % the image is 1016 mm high, so the left field shows 210 - 9999 - 1016 = -10805. This
    // is beyond the limit for typed values although the model's own position is within it.
    expectShown("30.0", "-10805.0");
    log.clear();
    EXPECT_FALSE(panel->checkValuesError());
    EXPECT_TRUE(log.empty());
    // The stored sides must come through validation unchanged. If the shown numbers were taken as
    // typed, the top would be overwritten by a number that belongs to the other side.
    EXPECT_EQ(model.printLayoutTop(), 999900);
    EXPECT_EQ(model.printLayoutLeft(), 3000);
    model.setPrintLayoutTop(2000);
    model.setMagnification(100);

    // The roll preview is still selected here, so this shows that a lengthwise print needs no
    // conversion in it.
    model.setPrintDirection(0);
    center.post(dialogs::kSetPositionValueNotification);
    expectShown("20.0", "30.0");
    model.setPrintDirection(kSideways);
    // Sideways again but beside the layout preview, which shows that the conversion needs both
    // conditions together and leaves the model's values as they were.
    model.setPreviewSelect(kLayoutPreview);
    center.post(dialogs::kChangeLayoutNotification);
    expectShown("20.0", "30.0");
}

}  // namespace
