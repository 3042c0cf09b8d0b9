// The job record of a test-pattern job, read back byte by byte at its offsets: a model holding a
// distinct value in every field it maps, the dialog's colour adjustments and pattern settings,
// the caption texts from an identity string table, the release of the strings, the refusals,
// and names too long for their fields.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "cf/bundle.h"
#include "cf/value.h"
#include "dialogs/plugin_strings.h"
#include "model_test_support.h"
#include "paper/paper_size.h"
#include "pattern_job_record.h"
#include "pattern_record_fields_internal.h"
#include "plugin_error_codes.h"
#include "printer/printer_function.h"
#include "scripted_port.h"
#include "setting_name.h"

namespace {

using modeltest::Model;

// The Y axis item that stands for no Y axis in these settings. The X title then loses its
// direction text and the record holds a single row.
constexpr std::int32_t kNoYAxis = 16;
// The slots are 8-byte pointers starting at offset 2588, so 22 of them end at 2588 + 176 = 2764,
// exactly where the host pointer follows.
constexpr std::size_t kCaptionSlots = 22;
constexpr std::size_t kUnusedCaptionSlot = 2;  // offset 2604
constexpr std::size_t kGradationSlot = 14;     // offset 2700

const std::uint8_t* bytesOf(const CoreCommonInfoTbl& record) {
    return reinterpret_cast<const std::uint8_t*>(&record);
}

// Copies the bytes out instead of dereferencing a cast pointer, because many fields are unaligned,
// such as the double at 2789 and the pointer at 2854. T sets how many bytes are read, so it must
// match the width of the stored field.
template <typename T>
T readAt(const CoreCommonInfoTbl& record, std::size_t offset) {
    T value{};
    std::memcpy(&value, bytesOf(record) + offset, sizeof value);
    return value;
}

// A null pointer and a value that is not a string both read as no text. The text is returned as a
// copy, so it stays valid after the record's strings are released.
std::optional<std::string> stringAt(const CoreCommonInfoTbl& record, std::size_t offset) {
    const auto* value = readAt<const cf::Value*>(record, offset);
    if (value == nullptr || value->string() == nullptr) {
        return std::nullopt;
    }
    return *value->string();
}

std::optional<std::string> captionAt(const CoreCommonInfoTbl& record, std::size_t slot) {
    return stringAt(record, pattern::kCaptionFieldsOffset + slot * pattern::kStringFieldBytes);
}

// One expected field: an i32, a u16, a byte, an f64, a string, or a pointer.
using Expected = std::variant<std::int32_t, std::uint16_t, std::uint8_t, double,
                              std::optional<std::string>, const void*>;
// The type of the expected value also selects how the field is read: a plain number reads four
// bytes, while the narrower fields need an explicit std::uint8_t or std::uint16_t in their row.
struct Row {
    std::size_t offset;
    Expected expected;
};

void checkRow(const CoreCommonInfoTbl& record, const Row& row) {
    SCOPED_TRACE(testing::Message() << "offset " << row.offset);
    // Strings are followed through the pointer stored in the record and compared by text. The
    // other types, pointers included, are compared by the value held in the record itself.
    std::visit(
        [&](const auto& expected) {
            using T = std::decay_t<decltype(expected)>;
            if constexpr (std::is_same_v<T, std::optional<std::string>>) {
                EXPECT_EQ(stringAt(record, row.offset), expected);
            } else {
                EXPECT_EQ(readAt<T>(record, row.offset), expected);
            }
        },
        row.expected);
}

// Supplies what the tests combine: a model, the dialog's adjustments, the pattern settings, a
// string table and a host record. Tests fill a record through fill, read it by offset and then
// release it, since a filled record holds strings that terminateCoreCommonTable must free.
class PatternJobRecord : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(env_.ready()); }

    // The shipped printer with a distinct value in every field the record maps, and values in
    // its own colour adjustments and crop that the pattern record must not take.
    std::unique_ptr<Model> sentinelModel() const {
        // Starts from a known printer, because some expected values, such as the names, the roll
        // width and the printer's own tables, follow from the printer and are not set below.
        auto m = modeltest::modelFor(modeltest::kShippedModels[0], env_);
        m->setSelectTab(3);
        m->setPreviewSelect(2);
        m->setSelRangePrint(1);
        m->setPreviewProof(1);
        m->setPreviewProofEnable(1);
        m->setMatchingMethod(3);
        m->setWindowZoom(7);
        m->setMediumID(-2);
        m->setMediumName("Sentinel medium");
        m->setInputResolution(65534);
        m->setInputBit(2);
        m->setPrintMode(16);
        m->setColorMode(4);
        m->setOutputProfileName("Out name");
        m->setOutputProfilePath("/out/path.icc");
        m->setProof(0);
        m->setProofProfileName("Proof name");
        m->setProofProfilePath("/proof/path.icc");
        m->setProofProfileModelID(4321);
        m->setCopies(9);
        m->setNoFrame(1);
        m->setExpansionReduction(1);
        m->setFitType(2);
        m->setMagnification(87.5);
        // The size ID, name, width and height set here appear again near the end of the record:
        // 123 both as an i32 at 124 and as a u16 at 2894, then the name at 2896 and 4100 and 5200
        // at 2904 and 2908.
        m->setOutputPaper(123, "Sentinel paper", 4100, 5200);
        m->setPrintDirection(1);
        // Not every setting is stored as it is: the layout 2 set here is expected as 3 at offset
        // 132, just before the top position 1111.
        m->setPrintLayout(2);
        m->setPrintLayoutTop(1111);
        m->setPrintLayoutLeft(2222);
        // Differs from the 256 in the pattern settings, because the record holds both: 512 at
        // offset 144 in the job block and 256 at 2511 in the pattern block.
        m->setPaperSource(512);
        m->setRollLayout(1);
        ColorAdjustValues own{};
        // The 99 and 98 must not reach the record, where the dialog's 5 and 11 are expected. The
        // gamma 21 and the preset 4 must reach it, at offsets 168 and 188.
        own.cr = 99;
        own.saturation = 98;
        own.gamma = 21;
        own.grayPreset = 4;
        m->setColorAdjustValues(own);
        CaptionValues captions;
        // From the number switch on, the switches alternate between 0 and 1, so reading a
        // neighbour's field gives the wrong value.
        captions.caption = 1;
        captions.infoPosition = 3;
        captions.number = 0;
        captions.imFileName = 1;
        captions.dateTime = 0;
        captions.colorSet = 1;
        captions.printerName = 0;
        captions.jobComment = 1;
        captions.comment = "Sentinel comment";
        m->setCaptionAllValues(captions);
        m->setPageWaitTime(31);
        m->setBandWaitTime(32);
        m->setTipspace(33);
        m->setBackendspace(34);
        m->setCutspeed(35);
        m->setCalibration(2);
        m->setMirror(1);
        m->setForceOneDirection(0);
        m->setInkImpact(1);
        m->setGrazeGurd(0);
        m->setSsc(1);
        m->setSscLevel(2);
        m->setPaperThick(36);
        m->setPaperSuction(37);
        m->setICCOptionAllValues({2, 1, 1, 0});
        m->setSharpness(38);
        m->setExpandMethod(2);
        m->setBackgroundPrint(1);
        m->setPrintAfterEnd(0);
        m->setJobOutputMethod(2);
        m->setBoxNumber(39);
        m->setSaveDataName("Sentinel box");
        m->setPrintAlldataReceved(1);
        m->setDefaultAlertDialog(0);
        m->setRollOptionAllValues({3, 1});
        // Two curves are filled to pin down the layout: the first for the start of each array, and
        // the one with index 4 for the distance between curves. That one has a single point away
        // from zero, its third.
        ToneCurveValues curves{};
        curves.pointCount[0] = 2;
        curves.x[0][0] = 0;
        curves.y[0][0] = 10;
        curves.x[0][1] = 255;
        curves.y[0][1] = 240;
        curves.pointCount[4] = 3;
        curves.x[4][2] = 200;
        curves.y[4][2] = 190;
        m->setToneCurveAllValues(curves);
        m->setMethodResolutionHT(-3, 4, 5);
        m->setFirstSelect(1);
        // The record must take its part and image rectangles from the pattern settings, so these
        // small whole numbers would stand out at offsets 2789 to 2845, where values such as 10.5
        // and 3000 are expected.
        m->setClopRect({1, 2, 3, 4});
        m->setImagePreviewRect({5, 6, 7, 8});
        return m;
    }

    // The dialog's adjustments, different from one another and from the model's own. The -6 checks
    // that the sign survives both in the binary field and in the caption text.
    static ColorAdjustValues adjusts() {
        ColorAdjustValues c;
        c.cr = 5;
        c.mg = -6;
        c.yb = 7;
        c.contrast = 10;
        c.gray = 8;
        c.saturation = 11;
        c.brightness = 9;
        c.gamma = 77;  // not used: the model's gamma is
        c.grayX = 12;
        c.grayY = 13;
        c.grayBrightness = 14;
        c.grayContrast = 15;
        c.grayHighlight = 16;
        c.grayShadow = 17;
        c.grayPreset = 66;  // not used: the model's preset is
        c.grayGradation = 3;
        c.whiteFog = 18;
        return c;
    }

    // The pattern settings of the dialog. The selection box and the other rectangles have
    // fractions on purpose: the box is stored as integers, 1234.9 becoming 1234, while the part
    // and image rectangles stay doubles.
    static PatternUISettings settings() {
        PatternUISettings s;
        s.paperSource = 256;
        s.useWidth = 30001;
        s.paperSizeName = "not passed";
        s.paperWSize = 4200;
        s.paperHSize = 5300;
        s.paperSave = 1;
        s.xAdjustItem = 1;
        s.xCount = 5;
        s.xAdjustInterval = 2;
        s.yAdjustItem = 2;
        s.yCount = 3;
        s.yAdjustInterval = 4;
        s.patternRotate = 1;
        s.patternSize = 1;
        s.patternSpace = 1;
        s.backGroundColor = 2;
        s.referenceValue_X = 7;
        s.referenceValue_Y = -3;
        s.appliesAdjust = 1;
        s.partPrintFlg = 1;
        s.selectBox = {0, 0, 1234.9, 567.2};
        s.partRect = {10.5, 20.5, 300.25, 200.75};
        s.imageRect = {1.5, 2.5, 3000, 2000};
        return s;
    }

    // Fills the record with the fixture's host and adjustments and returns the error code. The
    // mode decides whether caption texts are made. The caller releases the record afterwards, also
    // after a failure.
    std::uint32_t fill(Model& m, CoreCommonInfoTbl& record, std::int8_t mode,
                       const PatternUISettings& s = settings()) {
        return pattern::setCoreCommonTable(strings_, m, &record, &host_, adjusts(), s, mode);
    }

    modeltest::ModelEnvironment env_;
    dialogs_test::TableStrings strings_;  // every key is its own text
    CommonInfoTable host_{};
};

TEST_F(PatternJobRecord, EveryFieldHoldsItsValueAtItsOffset) {
    const auto m = sentinelModel();
    host_.sourceKind = 6;
    // make_unique zeroes the record. That matters because a fill releases the strings of an
    // earlier fill, so the pointer fields have to be null the first time.
    auto record = std::make_unique<CoreCommonInfoTbl>();
    ASSERT_EQ(fill(*m, *record, pattern::kRecordForLayout), 0u);

    // These values depend on the printer, so they are worked out with the same lookup functions
    // instead of being written as fixed numbers. The field at offset 300 is expected as 5 for
    // printers where the check answers 1, and as 2 for the others.
    const std::int32_t printerID = m->getPrinterID();
    const std::int32_t ssc = Check_SSC_Printer(printerID) == 1 ? 5 : 2;
    const std::int32_t rollID = m->rollPaperWidthID();
    // From offset 2507 on the fields are packed without padding: a single byte at 2579 is followed
    // directly by an i32 at 2580. In the tone curves a curve takes 64 bytes and a point 4, so
    // point 2 of curve 4 has its x at 404 + 256 + 8 = 668. The five curves end at 404 + 320 = 724,
    // where the y values begin.
    const std::vector<Row> rows = {
        // The job block.
        {0, -300},
        {4, -300},
        {8, -300},
        {12, -300},
        {16, 2},
        {20, 4},
        {24, 1},
        {28, 1},
        {32, 7},
        {36, -2},
        {40, 65534},
        {44, 2},
        {48, 16},
        {52, 5},
        {56, std::optional<std::string>("Out name")},
        {64, std::optional<std::string>("/out/path.icc")},
        {72, 0},
        {76, std::optional<std::string>("Proof name")},
        {84, std::optional<std::string>("/proof/path.icc")},
        {92, 4321},
        {96, 3},
        {100, 9},
        {104, 1},
        {108, 1},
        {112, 2},
        {116, 87.5},
        {124, 123},
        {128, 1},
        {132, 3},
        {136, 1111},
        {140, 2222},
        {144, 512},
        {148, 6},
        // The colour adjustments: the dialog's, but gamma and preset from the model.
        {152, 5},
        {156, -6},
        {160, 7},
        {164, 8},
        {168, 21},
        {172, 9},
        {176, 10},
        {180, 11},
        {184, 3},
        {188, 4},
        {192, 12},
        {196, 13},
        {200, 14},
        {204, 15},
        {208, 16},
        {212, 17},
        {216, 18},
        // Caption switches.
        {220, 1},
        {224, 3},
        {228, 0},
        {232, 1},
        {236, 0},
        {240, 1},
        {244, 0},
        {248, 1},
        {252, std::optional<std::string>("Sentinel comment")},
        // Media detail and output.
        {260, 31},
        {264, 32},
        {268, 33},
        {272, 34},
        {276, 35},
        {280, 1},
        {284, 1},
        {288, 0},
        {292, 1},
        {296, 0},
        {300, ssc},
        {304, 36},
        {308, 37},
        {312, 2},
        {316, 1},
        {320, 1},
        {324, 0},
        {328, 38},
        {332, 5},
        {336, 1},
        {340, 0},
        {344, 2},
        {348, 39},
        {352, std::optional<std::string>("Sentinel box")},
        {360, 1},
        {364, 0},
        {368, rollID},
        {372, 3},
        {376, 1},
        {380, 0},
        // Tone curves.
        {384, 2},
        {384 + 4 * 4, 3},
        {404, 0},
        {404 + 4, 255},
        {724, 10},
        {724 + 4, 240},
        {404 + 64 * 4 + 4 * 2, 200},
        {724 + 64 * 4 + 4 * 2, 190},
        {1064, std::uint16_t{0}},
        // Connection and printer.
        {1706, std::uint8_t{1}},
        {2507, 1},
        // The pattern block.
        {2511, 256},
        {2515, 30001},
        {2519, 4200},
        {2523, 5300},
        {2527, 1},
        {2531, 1},
        {2535, 5},
        {2539, 2},
        {2543, 2},
        {2547, 3},
        {2551, 4},
        {2555, 1},
        {2559, 1},
        {2563, 1},
        {2567, 2},
        {2571, 7},
        {2575, -3},
        {2579, std::uint8_t{1}},
        {2580, 1234},
        {2584, 567},
        // Host link, part and media.
        {2764, static_cast<const void*>(&host_)},
        {2772, std::uint8_t{0}},
        {2789, 10.5},
        {2797, 20.5},
        {2805, 300.25},
        {2813, 200.75},
        {2821, 1.5},
        {2829, 2.5},
        {2837, 3000.0},
        {2845, 2000.0},
        {2853, std::uint8_t{1}},
        {2854, static_cast<const void*>(m->getMediaData())},
        {2862, std::optional<std::string>(m->makeCaptionStrings())},
        {2870, 6},
        {2874, -3},
        {2878, 4},
        {2882, 5},
        {2886, std::optional<std::string>(modeltest::kShippedModels[0].name)},
        {2894, std::uint16_t{123}},
        {2896, std::optional<std::string>("Sentinel paper")},
        {2904, 4100},
        {2908, 5200},
        {2916, static_cast<std::uint16_t>(rollID)},
        {2918, m->getRollPaperWidthName()},
        {2926, GetQDXAMediaWidthValue(rollID)},
        {2930, GetQDXAMediaLengthValue(rollID)},
        {3123, std::uint8_t{1}},
    };
    for (const Row& row : rows) {
        checkRow(*record, row);
    }
    // These three names are stored in the record itself as terminated text, unlike the string
    // fields above, which hold pointers. Nothing has to be released for them.
    EXPECT_STREQ(reinterpret_cast<const char*>(bytesOf(*record) + 1707), "WQS_LPR");
    EXPECT_STREQ(reinterpret_cast<const char*>(bytesOf(*record) + 1963), "SL-7440 127.0.0.1");
    EXPECT_STREQ(reinterpret_cast<const char*>(bytesOf(*record) + 2491), "SL-7440");
    const std::string dbName = m->getDBName().value_or("");
    // The database name is stored as a length byte and then the text, so the comparison takes
    // exactly that many bytes and does not look for a terminator.
    EXPECT_EQ(readAt<std::uint8_t>(*record, 2475), dbName.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytesOf(*record) + 2476), dbName.size()),
              dbName);

    // The model's print-common values, as the main print's record has them.
    auto plain = std::make_unique<CoreCommonInfoTbl>();
    // A second record from the model's own fill serves as the reference for the block at 2938, so
    // the test needs no copy of the printer's table. It is released through the model, which
    // filled it.
    ASSERT_EQ(m->setCoreCommonTable(plain.get(), &host_), 0u);
    EXPECT_EQ(std::memcmp(bytesOf(*record) + 2938, bytesOf(*plain) + 2938, sizeof(ModelAtlasTbl)),
              0);
    m->terminateCoreCommonTable(plain.get());

    // A layout has no caption texts.
    for (std::size_t slot = 0; slot < kCaptionSlots; ++slot) {
        // Layout mode leaves all 22 slots null, although the model and the settings hold
        // everything the captions would be made from.
        EXPECT_EQ(captionAt(*record, slot), std::nullopt) << "slot " << slot;
    }
    pattern::terminateCoreCommonTable(record.get());
}

TEST_F(PatternJobRecord, APrintCarriesTheCaptionTexts) {
    const auto m = sentinelModel();
    m->setPrintMode(16);
    auto record = std::make_unique<CoreCommonInfoTbl>();
    ASSERT_EQ(fill(*m, *record, pattern::kRecordForPrint), 0u);

    // Each key stands for its own text here, so the expectations show which keys are used and how
    // they are joined: the axis titles are two keys run together, and the others are a label, " :
    // " and a value. The values come from the dialog's adjustments, as the 5 for cyan, not from
    // the model's 99.
    const std::optional<std::string> expected[kCaptionSlots] = {
        "MENU_PATTERNADJUST_CYANSTEXT_PATTERN_RIGHT",
        "MENU_PATTERNADJUST_MAGENTASTEXT_PATTERN_LEFT",
        std::nullopt,
        "HIST_ITEM_MEDIA : Sentinel medium",
        "HIST_ITEM_PRINTMODE : QUAL5_KEY",
        "HIST_ITEM_OUTPUTPROFILE : Out name",
        "STEXT_PATTERN_OUTSIDE",
        "MENU_PATTERNADJUST_CYAN : 5",
        "MENU_PATTERNADJUST_MAGENTA : -6",
        "MENU_PATTERNADJUST_YELLOW : 7",
        "MENU_PATTERNADJUST_GRAY : 8",
        "MENU_PATTERNADJUST_BRIGTHNESS : 9",
        "MENU_PATTERNADJUST_CONTRAST : 10",
        "MENU_PATTERNADJUST_SATURATION : 11",
        "HIST_ITEM_GRADATION_TONE : STEXT_MPH_TONE_MENU3",
        "MENU_PATTERNADJUST_X : 12",
        "MENU_PATTERNADJUST_Y : 13",
        "MENU_PATTERNADJUST_BRIGTHNESS : 14",
        "MENU_PATTERNADJUST_CONTRAST : 15",
        "MENU_PATTERNADJUST_HIGHLIGHT : 16",
        "MENU_PATTERNADJUST_SHADOW : 17",
        "MENU_PATTERNADJUST_WHITEFOG : 18",
    };
    for (std::size_t slot = 0; slot < kCaptionSlots; ++slot) {
        EXPECT_EQ(captionAt(*record, slot), expected[slot]) << "slot " << slot;
    }
    pattern::terminateCoreCommonTable(record.get());
}

// The printed sheet names each setting as the print dialog labels it, in the plug-in's own texts:
// the label without its colon; the grey tone's X and Y after the grey tone's label.
TEST_F(PatternJobRecord, TheSheetNamesEachSettingAsTheDialogLabelsIt) {
    // Uses the plug-in's real texts instead of the identity table, because the test is about the
    // wording. For the same reason it calls setCoreCommonTable directly, as fill always passes the
    // identity table.
    const dialogs::PlugInStrings texts(cf::Bundle::open(DIALOG_RESOURCES));
    const auto label = [&texts](const char* key) { return dialogs_test::settingName(texts, key); };
    const std::string greyTone = label("STEXT_MPH_GRAY_PRESET");
    // An empty entry marks a slot that this test leaves out: the two axis titles, the unused slot
    // and slot 6, none of which has the form of a label with a value.
    const std::string named[kCaptionSlots] = {"",
                                              "",
                                              "",
                                              label("STEXT_MEDIAPOP_TITLE"),
                                              label("STEXT_PRINTMODE_TITLE"),
                                              label("STEXT_OUTPUT_PROFILE_TITLE"),
                                              "",
                                              label("STEXT_CYAN"),
                                              label("STEXT_MAGENTA"),
                                              label("STEXT_YELLOW"),
                                              label("STEXT_GRAY"),
                                              label("STEXT_BLIGHTNESS"),
                                              label("STEXT_CONTRAST"),
                                              label("STEXT_VIVID"),
                                              label("STEXT_MPH_GRADATION_TONE"),
                                              greyTone + " " + label("STEXT_MPH_GRAY_X"),
                                              greyTone + " " + label("STEXT_MPH_GRAY_Y"),
                                              label("STEXT_MPH_BLIGHTNESS"),
                                              label("STEXT_MPH_CONTRAST"),
                                              label("STEXT_MPH_HIGHLIGHT"),
                                              label("STEXT_MPH_SHADOW"),
                                              label("STEXT_MPH_WHITEFOG")};
    const auto m = sentinelModel();
    auto record = std::make_unique<CoreCommonInfoTbl>();
    ASSERT_EQ(pattern::setCoreCommonTable(texts, *m, record.get(), &host_, adjusts(), settings(),
                                          pattern::kRecordForPrint),
              0u);
    for (std::size_t slot = 0; slot < kCaptionSlots; ++slot) {
        if (named[slot].empty()) {
            continue;
        }
        const std::optional<std::string> caption = captionAt(*record, slot);
        ASSERT_TRUE(caption.has_value()) << "slot " << slot;
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // caption begins with the label and the separator. The value after it is left to the other
        // tests.
        EXPECT_EQ(caption->rfind(named[slot] + " : ", 0), 0u) << *caption;
    }
    pattern::terminateCoreCommonTable(record.get());
}

TEST_F(PatternJobRecord, CaptionTextsFollowTheSettings) {
    // A case changes the model, the settings or both, and then looks at a single slot, so what it
    // expects stays independent of the other captions.
    struct Case {
        const char* what;
        std::function<void(Model&, PatternUISettings&)> change;
        std::size_t slot;
        std::optional<std::string> expected;
    };
    // The text for print mode 1 depends on the printer, so the expectation asks the same check
    // instead of assuming one of the two keys.
    const bool fastModes = Check_FastModeShift_Printer(modeltest::kShippedModels[0].printerID) == 1;
    // Slot 13 shows a dash in place of the saturation for image modes 1 and 10, while mode 3 keeps
    // the 11. In slot 5 the colour modes 1, 2 and 3 replace the profile name with a text of their
    // own, even though the model still holds "Out name".
    const Case cases[] = {
        {"no Y axis: X title without direction",
         [](Model&, PatternUISettings& s) { s.yAdjustItem = kNoYAxis; }, 0,
         "MENU_PATTERNADJUST_CYAN"},
        {"no Y axis: Y title without direction",
         [](Model&, PatternUISettings& s) { s.yAdjustItem = kNoYAxis; }, 1,
         "MENU_PATTERNADJUST_NONE"},
        {"monochrome X title",
         [](Model& m, PatternUISettings& s) {
             // Items 10 and 13 name the gradation and the highlight only in monochrome mode, so
             // the colour mode has to change along with the axis items. This case checks the X
             // title and the next one the Y title.
             m.setColorMode(2);
             s.xAdjustItem = 10;
             s.yAdjustItem = 13;
         },
         0, "MENU_PATTERNADJUST_GRADATIONSTEXT_PATTERN_RIGHT"},
        {"monochrome Y title",
         [](Model& m, PatternUISettings& s) {
             m.setColorMode(2);
             s.xAdjustItem = 10;
             s.yAdjustItem = 13;
         },
         1, "MENU_PATTERNADJUST_HIGHLIGHTSTEXT_PATTERN_LEFT"},
        {"grey image mode 1", [](Model& m, PatternUISettings&) { m.setExportImageMode(1); }, 13,
         "MENU_PATTERNADJUST_SATURATION : -"},
        {"grey image mode 10", [](Model& m, PatternUISettings&) { m.setExportImageMode(10); }, 13,
         "MENU_PATTERNADJUST_SATURATION : -"},
        {"RGB image mode 3", [](Model& m, PatternUISettings&) { m.setExportImageMode(3); }, 13,
         "MENU_PATTERNADJUST_SATURATION : 11"},
        {"automatic colour", [](Model& m, PatternUISettings&) { m.setColorMode(1); }, 5,
         "HIST_ITEM_OUTPUTPROFILE : MENU_AUTO_COLOR"},
        {"monochrome photo", [](Model& m, PatternUISettings&) { m.setColorMode(2); }, 5,
         "HIST_ITEM_OUTPUTPROFILE : MENU_AUTO_MONOPHOTO"},
        {"no correction", [](Model& m, PatternUISettings&) { m.setColorMode(3); }, 5,
         "HIST_ITEM_OUTPUTPROFILE : MENU_NO_CORRECTION"},
        {"print mode 1 by the printer's fast modes",
         [](Model& m, PatternUISettings&) { m.setPrintMode(1); }, 4,
         fastModes ? "HIST_ITEM_PRINTMODE : QUAL1_KEY" : "HIST_ITEM_PRINTMODE : QUAL1_DRAFT_KEY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Model and settings are built anew for each case, so a change such as the monochrome mode
        // does not carry over into the cases after it.
        const auto m = sentinelModel();
        PatternUISettings s = settings();
        c.change(*m, s);
        auto record = std::make_unique<CoreCommonInfoTbl>();
        ASSERT_EQ(fill(*m, *record, pattern::kRecordForPrint, s), 0u);
        EXPECT_EQ(captionAt(*record, c.slot), c.expected);
        pattern::terminateCoreCommonTable(record.get());
    }
}

TEST_F(PatternJobRecord, NoYAxisPrintsOneRowWhateverTheCount) {
    const auto m = sentinelModel();
    PatternUISettings s = settings();
    s.yAdjustItem = kNoYAxis;
    // A count of 7 that must be ignored: the field at 2547 reads 1, where the ordinary settings
    // with a Y axis give their 3.
    s.yCount = 7;
    auto record = std::make_unique<CoreCommonInfoTbl>();
    ASSERT_EQ(fill(*m, *record, pattern::kRecordForLayout, s), 0u);
    EXPECT_EQ(readAt<std::int32_t>(*record, 2547), 1);
    pattern::terminateCoreCommonTable(record.get());
}

TEST_F(PatternJobRecord, AGradationWithoutATextHasNoCaptionAndTheMediumComesFromTheDatabase) {
    const auto m = sentinelModel();
    // With a medium the database knows, the caption takes the name from there and ignores the
    // model's own. The sentinel medium -2 shows the opposite case, where the model's name is
    // printed.
    m->setMediumID(m->getDefaultMediumID());
    m->setMediumName("Not this one");
    ColorAdjustValues c = adjusts();
    // There is no tone text for gradation 0, so its slot stays null instead of holding a label
    // without a value.
    c.grayGradation = 0;
    auto record = std::make_unique<CoreCommonInfoTbl>();
    ASSERT_EQ(pattern::setCoreCommonTable(strings_, *m, record.get(), &host_, c, settings(),
                                          pattern::kRecordForPrint),
              0u);
    EXPECT_EQ(captionAt(*record, kGradationSlot), std::nullopt);
    EXPECT_EQ(captionAt(*record, kUnusedCaptionSlot), std::nullopt);
    const auto medium = captionAt(*record, 3);
    ASSERT_TRUE(medium);
    EXPECT_EQ(medium->rfind("HIST_ITEM_MEDIA : ", 0), 0u) << *medium;
    // The database's name is not spelled out here. It is enough that something follows the label
    // and that it is not the model's name.
    EXPECT_GT(medium->size(), std::string("HIST_ITEM_MEDIA : ").size());
    EXPECT_EQ(medium->find("Not this one"), std::string::npos);
    pattern::terminateCoreCommonTable(record.get());
}

TEST_F(PatternJobRecord, TerminateReleasesEveryStringOnceAndClearsItsField) {
    const auto m = sentinelModel();
    auto record = std::make_unique<CoreCommonInfoTbl>();
    ASSERT_EQ(fill(*m, *record, pattern::kRecordForPrint), 0u);
    // Filling again releases what the first fill placed (the leak checker would see it).
    ASSERT_EQ(fill(*m, *record, pattern::kRecordForPrint), 0u);

    pattern::terminateCoreCommonTable(record.get());
    // The string pointers outside the caption block. A field that holds a string and is missing
    // from the release would keep its old pointer here and fail the check.
    const std::size_t stringFields[] = {56, 64, 76, 84, 252, 352, 2862, 2886, 2896, 2918};
    for (const std::size_t offset : stringFields) {
        EXPECT_EQ(readAt<const void*>(*record, offset), nullptr) << "offset " << offset;
    }
    for (std::size_t slot = 0; slot < kCaptionSlots; ++slot) {
        // Read as a bare pointer instead of through captionAt, which would follow a pointer left
        // behind into memory that has been released.
        EXPECT_EQ(readAt<const void*>(*record, 2588 + 8 * slot), nullptr) << "slot " << slot;
    }
    // The borrowed references stay; a second release finds nothing to free.
    EXPECT_EQ(readAt<const void*>(*record, 2764), &host_);
    // Works because the first release set the fields to null. The call after it shows that a null
    // record is accepted as well.
    pattern::terminateCoreCommonTable(record.get());
    pattern::terminateCoreCommonTable(nullptr);
}

TEST_F(PatternJobRecord, RefusalsAndAMissingPrintCommonArray) {
    const auto m = sentinelModel();
    auto record = std::make_unique<CoreCommonInfoTbl>();
    const CoreCommonInfoTbl zero{};

    // No host record: nothing is written, and the caller is told not to start a job.
    EXPECT_EQ(pattern::setCoreCommonTable(strings_, *m, record.get(), nullptr, adjusts(),
                                          settings(), pattern::kRecordForPrint),
              static_cast<std::uint32_t>(plugin_error_codes::kErrPrinting));
    // The whole record is compared with a zeroed one, so a single byte written before the host is
    // checked would fail the test.
    EXPECT_EQ(std::memcmp(record.get(), &zero, sizeof zero), 0);

    EXPECT_EQ(pattern::setCoreCommonTable(strings_, *m, nullptr, &host_, adjusts(), settings(),
                                          pattern::kRecordForPrint),
              static_cast<std::uint32_t>(plugin_error_codes::kErrRecordOutOfMemory));

    // A printer the model-information bundle does not know has no print-common values.
    m->setPrinterID(1);
    EXPECT_EQ(fill(*m, *record, pattern::kRecordForPrint),
              static_cast<std::uint32_t>(plugin_error_codes::kErrFileNotFound));
    // The X count is already in place although the call failed. A failed fill can therefore leave
    // strings behind, which is why the record is released here too.
    EXPECT_EQ(readAt<std::int32_t>(*record, 2535), 5);  // filled as far as it got
    pattern::terminateCoreCommonTable(record.get());
}

TEST_F(PatternJobRecord, SelectionSizesAreCutTowardZeroAndKeptInRange) {
    const auto m = sentinelModel();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // -7.8 becomes -7 and not -8, so the cut is toward zero and not downward. NaN gives 0, and
    // values beyond the range stop at the limits of an i32. A plain cast would be undefined for
    // those last three.
    const struct {
        double width;
        std::int32_t expected;
    } cases[] = {{1234.9, 1234},     {0.99, 0},
                 {-7.8, -7},         {nan, 0},
                 {1e12, 2147483647}, {-1e12, std::numeric_limits<std::int32_t>::min()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        PatternUISettings s = settings();
        s.selectBox.width = c.width;
        auto record = std::make_unique<CoreCommonInfoTbl>();
        // The return value is not checked here. The test is only about the stored width, read from
        // offset 2580.
        fill(*m, *record, pattern::kRecordForLayout, s);
        EXPECT_EQ(readAt<std::int32_t>(*record, 2580), c.expected);
        pattern::terminateCoreCommonTable(record.get());
    }
}

TEST_F(PatternJobRecord, NamesAreCutAtACharacterToFitTheirFields) {
    const auto m = sentinelModel();
    // A known text in the field straight after the database name, so that a name running past its
    // end would damage it visibly.
    m->setPrinterShortName("SHORT");
    struct Case {
        std::string dbName;
        std::string stored;  // after the length byte
    };
    // The field has 16 bytes, of which one is the length, so 40 letters are cut to 15. Eight
    // two-byte letters take 16 bytes, and cutting at 15 would split the last one, so seven remain,
    // 14 bytes. A name that is not valid UTF-8 is stored as empty.
    const Case cases[] = {
        {std::string(40, 'D'), std::string(15, 'D')},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",  // 8 × "é"
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
        {"bad \xFF name", ""},
        {"fits", "fits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dbName);
        m->setDBName(c.dbName);
        auto record = std::make_unique<CoreCommonInfoTbl>();
        fill(*m, *record, pattern::kRecordForLayout);
        EXPECT_EQ(readAt<std::uint8_t>(*record, 2475), c.stored.size());
        EXPECT_EQ(
            std::string(reinterpret_cast<const char*>(bytesOf(*record) + 2476), c.stored.size()),
            c.stored);
        // Nothing past the 16-byte field: the short name after it is whole.
        EXPECT_STREQ(reinterpret_cast<const char*>(bytesOf(*record) + 2491), "SHORT");
        pattern::terminateCoreCommonTable(record.get());
    }

    // A long connection name is cut to 254 bytes and its terminator, at a whole character.
    m->setConnectionTypeName(
        std::string(253, 'c').append("\xE2\x82\xAC"));  // ends with a 3-byte "€"
    auto record = std::make_unique<CoreCommonInfoTbl>();
    fill(*m, *record, pattern::kRecordForLayout);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytesOf(*record) + 1707)),
              std::string(253, 'c'));
    pattern::terminateCoreCommonTable(record.get());
}

TEST(PatternRecordText, Utf8PrefixKeepsWholeCharactersAndRefusesBadBytes) {
    // The limit counts bytes, not characters: "aé" has three bytes, so a limit of 2 keeps only
    // "a". A first character that doesn't fit gives an empty text, which is a valid result and
    // different from the refusal of malformed bytes.
    const struct {
        std::string text;
        std::size_t limit;
        std::optional<std::string> expected;
    } cases[] = {
        {"abc", 5, "abc"},
        {"abcdef", 3, "abc"},
        {"a\xC3\xA9", 2, "a"},
        {"\xF0\x9F\x98\x80x", 3, ""},
        {"\xF0\x9F\x98\x80x", 4, "\xF0\x9F\x98\x80"},
        {"\xC3", 5, std::nullopt},              // cut sequence
        {"\xC0\xAF", 5, std::nullopt},          // overlong
        {"\xED\xA0\x80", 5, std::nullopt},      // surrogate
        {"\xF4\x90\x80\x80", 5, std::nullopt},  // beyond U+10FFFF
        {"a\x80", 5, std::nullopt},             // lone continuation byte
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        const auto kept = pattern::utf8Prefix(c.text, c.limit);
        // The kept part is turned into a string of its own before comparing, so that no value and
        // an empty text remain two different outcomes.
        EXPECT_EQ(kept ? std::optional<std::string>(*kept) : std::nullopt, c.expected);
    }
}

}  // namespace
