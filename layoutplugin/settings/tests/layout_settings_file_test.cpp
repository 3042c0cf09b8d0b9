// The layout settings file: first-run defaults by locale, repairs of what no longer fits the
// document or the lists, out-of-range values, the save from the record, and atomic replacement.
#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "actions/unit_conversion.h"
#include "cf/property_list.h"
#include "settings/canvas_size_lookup.h"
#include "settings/layout_folders.h"
#include "settings/layout_settings_file.h"
#include "settings/unreadable_layout_files.h"
#include "settings_test_support.h"
#include "support/damaged_file.h"
#include "support/file_size_limit.h"
#include "support/missing_environment.h"
#include "support/python_oracle.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"

namespace layout {
namespace {

using layouttest::paperSize;

// At 300 pixels per inch 25.4 mm are 300 pixels, so 19.05 mm give 225 pixels and 5 mm give 59.055,
// shown as 59.
constexpr double kResolution = 300.0;

// Only the printer name is filled, since that is what the PPLUGIN key is matched against; the rest
// of the record stays zero.
XMLDATADeviceStr device(const char* name) {
    XMLDATADeviceStr record{};
    copyTextField(name, record.PrinterName);
    return record;
}

// A JSON number that keeps its fraction, so the oracle expects a real.
std::string real(double value) {
    // std::to_chars ignores the locale and writes the shortest digits that read back as the same
    // double, at most 24 characters here. 225 becomes "225" and gets ".0" added, while 19.05
    // already has its point and is left as it is.
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    std::string number(text, end);
    return number.find_first_of(".e") == std::string::npos ? number + ".0" : number;
}

// Each test gets its own configuration folder, two print plug-ins, two shipped sizes, two user
// sizes and a document of 3000 by 2000 pixels. The members are built before the constructor body
// runs, so XDG_CONFIG_HOME and the metric locale are already in force there.
class LayoutSettingsFileTest : public ::testing::Test {
  protected:
    LayoutSettingsFileTest() {
        // A save makes nothing when this folder is absent, so it has to exist before any test
        // writes settings.
        std::filesystem::create_directory(preferences_.path() / "Stratoline Common");
        lists_.DeviceData = {device("Zel SL-5000"), device("Zel SL-7000")};
        lists_.DeviceCount = 2;
        // In the canvas-size menu index 0 is the document's own size, 1 and 2 are these two
        // entries, and the user's entries follow from 3.
        lists_.CanvasTempData = {paperSize(1, "STR_CANVAS_8X10", 203.2, 254.0),
                                 paperSize(0, "Square", 300.0, 300.0)};
        lists_.CanvasTempCount = 2;
        // The user list has its full capacity of zeroed entries, and the count alone says how many
        // are in use. A test can therefore "delete" the last entry by lowering the count.
        lists_.CustomCanvasData.assign(kUserCanvasCapacity, PaperSizeDataStr{});
        lists_.CustomCanvasData[0] = paperSize(0, "Mine", 100.0, 150.0);
        lists_.CustomCanvasData[1] = paperSize(0, "Wide", 500.0, 200.0);
        lists_.CustomCanvasCount = 2;
        document_.sizeUnit = kUnitPixels;
        document_.Width = 3000;
        document_.Height = 2000;
        document_.Resolution = kResolution;
    }

    std::filesystem::path file() const { return layoutFolder() / kLayoutSettingsFileName; }
    LayoutSettingsScope scope() const { return {lists_, document_}; }

    // Loads through the same entry point as the dialog, leaving the window size in window_. The
    // scope is built anew on each call, so a test may change document_ or lists_ between two
    // loads.
    UICanvasSettingsStr load() {
        UICanvasSettingsStr record{};
        record.IMAGEOFFSET_CHECK = true;  // zero after every load
        // Negative sizes can't be mistaken for a loaded window, so a 0 seen afterwards was put
        // there by the load.
        window_ = {-1, -1};
        EXPECT_EQ(SLInitDlgData(kSettingsLoad, scope(), record, window_), 0);
        return record;
    }

    // The record is taken by value, so the caller's copy stays as it was and can be compared
    // later. The call answers 0 even when the file could not be written, so passing here does not
    // prove that anything was saved.
    void save(UICanvasSettingsStr record, LayoutWindowSize window = {0, 0}) {
        EXPECT_EQ(SLInitDlgData(kSettingsSave, scope(), record, window), 0);
    }

    // Writes a settings file of the given keys, as another writer (or a hand) would.
    void writeSettings(const cf::Value::Dictionary& keys) {
        // A failed ASSERT ends only this helper, not the test that called it. The folder comes
        // first because the file is written straight into it.
        ASSERT_TRUE(makeLayoutFolder());
        ASSERT_EQ(cf::writePropertyListFile(file(), cf::Value(keys)), cf::PlistStatus::Ok);
    }

    // A file that is absent gives an empty string, so the result can always be streamed into a
    // failure message.
    std::string fileText() const {
        std::ostringstream text;
        text << std::ifstream(file()).rdbuf();
        return text.str();
    }

    // Whether plistlib finds exactly `expected` (a JSON object) in the file.
    bool oracleAgrees(const std::string& expected) const {
        // The script gets the file's path and the expected JSON as arguments, and its exit status
        // 0 means that they agree. An independent reader is used so that a mistake shared by this
        // program's writer and reader can't hide.
        return testsupport::runPython(SETTINGS_PLIST_ORACLE, {file().string(), expected}) == 0;
    }

    // Declared before config_, which takes its path. Members are destroyed in reverse order, so
    // the variable goes before the folder it points into.
    testsupport::TemporaryFolder preferences_;
    testsupport::ScopedVariable config_{"XDG_CONFIG_HOME", preferences_.path().c_str()};
    testsupport::ScopedVariable locale_{"LC_ALL", "de_DE.UTF-8"};
    XMLFileDataInfoStr lists_;
    PEGettingDocumentInfoStr document_{};
    LayoutWindowSize window_{};
};

// Every field of the record, for comparing two records whole.
auto fields(const UICanvasSettingsStr& r) {
    // std::tie holds references, so both records must outlive the comparison; a temporary from
    // load() does, up to the end of the full expression. A field added to the record has to be
    // added here too, or the comparisons miss it.
    return std::tie(r.dev, r.unit, r.SELECT_LAYOUT_LIST, r.CANVAS_SIZE_LIST, r.CANVAS_SIZEV_EDIT,
                    r.CANVAS_SIZEH_EDIT, r.CANVAS_THICKNESS_LIST, r.CANVAS_THICKNESS_EDIT,
                    r.thicknessAsGiven, r.CANVAS_BLEED_CHECK, r.CANVAS_BLEED_EDIT, r.bleedAsGiven,
                    r.IMAGEOFFSET_CHECK, r.IMAGEOFFSETV_EDIT, r.IMAGEOFFSETH_EDIT,
                    r.IMAGEOFFSET_PERSENT, r.IMAGEOFFSET_WH, r.RESOLUTION_EDIT,
                    r.REGISTRATION_MARK_CHECK, r.BACKGColorR, r.BACKGColorG, r.BACKGColorB,
                    r.ASPECT_RATIO);
}

// First run: no file. The unit follows the locale's measurement system.
struct FirstRunCase {
    // This also becomes the suffix of the generated test name, so it must be unique within the
    // suite and hold only letters, digits or underscores.
    const char* name;
    const char* locale;
    uint32_t unit;
    double thickness;  // 19.05 mm in the unit, 225 pixels
    double bleed;      // 5.0 mm in the unit, 59 pixels
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FirstRunTest : public LayoutSettingsFileTest,
                     public ::testing::WithParamInterface<FirstRunCase> {};

TEST_P(FirstRunTest, TakesTheDefaultsAndSavesSeventeenKeys) {
    // This overrides the fixture's German locale until the test ends and must come before the
    // load, which picks the default unit from it.
    const testsupport::ScopedVariable locale("LC_ALL", GetParam().locale);
    const UICanvasSettingsStr record = load();
    EXPECT_FALSE(std::filesystem::exists(file())) << "loading writes nothing";
    EXPECT_EQ(record.dev, 0);
    EXPECT_EQ(record.unit, GetParam().unit);
    EXPECT_EQ(record.SELECT_LAYOUT_LIST, kEdgeMirrorWrap);
    EXPECT_EQ(record.CANVAS_SIZE_LIST, 0);
    // Index 0 stands for the document's own size, so the width and height are the 3000 and 2000
    // pixels set by the fixture.
    EXPECT_EQ(record.CANVAS_SIZEH_EDIT, 3000.0);
    EXPECT_EQ(record.CANVAS_SIZEV_EDIT, 2000.0);
    EXPECT_EQ(record.CANVAS_THICKNESS_LIST, 0);
    EXPECT_EQ(record.CANVAS_THICKNESS_EDIT, 225.0);  // 19.05 mm
    EXPECT_TRUE(record.CANVAS_BLEED_CHECK);
    EXPECT_EQ(record.CANVAS_BLEED_EDIT, 59.0);  // 5.0 mm
    EXPECT_FALSE(record.IMAGEOFFSET_CHECK);
    EXPECT_EQ(record.RESOLUTION_EDIT, kResolution);
    EXPECT_TRUE(record.REGISTRATION_MARK_CHECK);
    EXPECT_EQ(record.BACKGColorR, 1.0);
    EXPECT_EQ(record.BACKGColorG, 1.0);
    EXPECT_EQ(record.BACKGColorB, 1.0);
    EXPECT_TRUE(record.ASPECT_RATIO);
    EXPECT_EQ(window_.width, 0.0);
    EXPECT_EQ(window_.height, 0.0);

    // The file holds lengths in the display unit and not the record's whole pixels. For the metric
    // case the bleed is written as 5.0, whereas converting the shown 59 pixels back would give
    // about 4.995.
    save(record, window_);
    EXPECT_TRUE(oracleAgrees(
        R"({"PPLUGIN": "Zel SL-5000", "UNIT": )" + std::to_string(GetParam().unit) +
        R"(, "CANVAS_LAYOUT": 2, "CANVAS_SIZE": 0, "CANVAS_SIZEV": 2000.0, "CANVAS_SIZEH": 3000.0,
            "CANVAS_THICKNESSSL": 0, "CANVAS_THICKNESS": )" +
        real(GetParam().thickness) + R"(, "CANVAS_BLEED_CHECK": 1.0, "CANVAS_BLEED": )" +
        real(GetParam().bleed) +
        R"(, "CANVAS_REGISTRATION_MARK": 1.0, "CANVAS_ColorR": 1.0, "CANVAS_ColorG": 1.0,
            "CANVAS_ColorB": 1.0, "CANVAS_ASPECT_RATIO": 1.0, "WINDOWSIZE_WIDTH": 0.0,
            "WINDOWSIZE_HEIGHT": 0.0})"))
        << fileText();
}

// In inches the same defaults are 0.75 and about 0.197, yet both cases show 225 and 59 pixels.
INSTANTIATE_TEST_SUITE_P(Locales, FirstRunTest,
                         ::testing::Values(FirstRunCase{"Metric", "de_DE.UTF-8",
                                                        kDisplayMillimetres, 19.05, 5.0},
                                           FirstRunCase{"NotMetric", "en_US.UTF-8", kDisplayInches,
                                                        19.05 / 25.4, 5.0 / 25.4}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every setting changed here differs from its default, so a key that was not written or not read
// back would show up as the default after the second load.
TEST_F(LayoutSettingsFileTest, ARecordSavedLoadsBackEqual) {
    UICanvasSettingsStr record = load();
    record.dev = 1;
    record.unit = kDisplayInches;
    record.SELECT_LAYOUT_LIST = kEdgeSolidColor;
    // The record's width and height are left at 3000 and 2000 on purpose: the save takes the size
    // from the chosen entry. "Mine" is 100 by 150 mm, which at 300 pixels per inch is 1181.1 by
    // 1771.7, stored as 1181 and 1772.
    record.CANVAS_SIZE_LIST = 3;  // "Mine"
    record.CANVAS_THICKNESS_LIST = kThicknessUserValue;
    record.CANVAS_THICKNESS_EDIT = 300;
    // The as-given value is what the save converts, so it is set along with the shown one. 300
    // pixels at 300 per inch are 1.0 inch, and the bleed of 30 pixels below is 0.1 inch.
    record.thicknessAsGiven = 300;
    record.CANVAS_BLEED_CHECK = false;
    record.CANVAS_BLEED_EDIT = 30;
    record.bleedAsGiven = 30;
    record.REGISTRATION_MARK_CHECK = false;
    record.BACKGColorR = 0.25;
    record.BACKGColorG = 0.5;
    record.BACKGColorB = 0.75;
    record.ASPECT_RATIO = false;
    save(record, {900, 700});
    // The thickness and bleed come from the record, in the display unit.
    EXPECT_TRUE(oracleAgrees(R"({"PPLUGIN": "Zel SL-7000", "UNIT": 1, "CANVAS_LAYOUT": 6,
        "CANVAS_SIZE": 3, "CANVAS_SIZEV": 1772.0, "CANVAS_SIZEH": 1181.0, "CANVAS_THICKNESSSL": 2,
        "CANVAS_THICKNESS": 1.0, "CANVAS_BLEED_CHECK": 0.0, "CANVAS_BLEED": 0.1,
        "CANVAS_REGISTRATION_MARK": 0.0, "CANVAS_ColorR": 0.25, "CANVAS_ColorG": 0.5,
        "CANVAS_ColorB": 0.75, "CANVAS_ASPECT_RATIO": 0.0, "WINDOWSIZE_WIDTH": 900.0,
        "WINDOWSIZE_HEIGHT": 700.0})"))
        << fileText();

    // The second load turns the stored inches back into pixels at the unchanged resolution: 1.0
    // becomes 300 and 0.1 becomes 30.
    const UICanvasSettingsStr loaded = load();
    EXPECT_EQ(loaded.dev, 1);
    EXPECT_EQ(loaded.unit, kDisplayInches);
    EXPECT_EQ(loaded.SELECT_LAYOUT_LIST, kEdgeSolidColor);
    EXPECT_EQ(loaded.CANVAS_SIZE_LIST, 3);
    EXPECT_EQ(loaded.CANVAS_SIZEH_EDIT, 1181.0);
    EXPECT_EQ(loaded.CANVAS_SIZEV_EDIT, 1772.0);
    EXPECT_EQ(loaded.CANVAS_THICKNESS_LIST, kThicknessUserValue);
    EXPECT_EQ(loaded.CANVAS_THICKNESS_EDIT, 300.0);
    EXPECT_FALSE(loaded.CANVAS_BLEED_CHECK);
    EXPECT_EQ(loaded.CANVAS_BLEED_EDIT, 30.0);
    EXPECT_FALSE(loaded.REGISTRATION_MARK_CHECK);
    EXPECT_EQ(loaded.BACKGColorR, 0.25);
    EXPECT_EQ(loaded.BACKGColorG, 0.5);
    EXPECT_EQ(loaded.BACKGColorB, 0.75);
    EXPECT_FALSE(loaded.ASPECT_RATIO);
    EXPECT_EQ(window_.width, 900.0);
    EXPECT_EQ(window_.height, 700.0);
}

// The canvas-size index stays only while its entry gives the stored pixel sizes.
struct CanvasSizeCase {
    // The index is always saved at 300 pixels per inch with two user sizes; the resolution and
    // user count below apply only to the load that follows.
    const char* name;
    int32_t savedIndex;
    double loadResolution;
    int32_t userCountAtLoad;
    int32_t loadedIndex;
};

class CanvasSizeRepairTest : public LayoutSettingsFileTest,
                             public ::testing::WithParamInterface<CanvasSizeCase> {};

// The document and the list are changed between the save and the load, so the stored pixel sizes
// may no longer match what the stored index gives now.
TEST_P(CanvasSizeRepairTest, KeepsTheIndexOnlyWhileItsSizeIsTheSame) {
    UICanvasSettingsStr record = load();
    record.CANVAS_SIZE_LIST = GetParam().savedIndex;
    save(record);
    document_.Resolution = GetParam().loadResolution;
    lists_.CustomCanvasCount = GetParam().userCountAtLoad;
    const UICanvasSettingsStr loaded = load();
    EXPECT_EQ(loaded.CANVAS_SIZE_LIST, GetParam().loadedIndex);
    // Whether the index stayed or fell back to 0, the loaded width and height must be those the
    // menu gives for the loaded index, so index and size can't drift apart.
    double horizontal = -1;
    double vertical = -1;
    ASSERT_EQ(
        GetCanvasSizeFromList(lists_, document_, loaded.CANVAS_SIZE_LIST, horizontal, vertical), 0);
    EXPECT_EQ(loaded.CANVAS_SIZEH_EDIT, horizontal);
    EXPECT_EQ(loaded.CANVAS_SIZEV_EDIT, vertical);
}

// Entry 1 is saved as 2400 by 3000 pixels; at 240 per inch it gives 1920 by 2400, so the index
// falls back to 0. With one user size left the last valid index is 3, so a stored 4 falls back as
// well. Index 0 stays 0 at any resolution.
INSTANTIATE_TEST_SUITE_P(Cases, CanvasSizeRepairTest,
                         ::testing::Values(CanvasSizeCase{"ShippedSameResolution", 1, 300, 2, 1},
                                           CanvasSizeCase{"ShippedWrittenAt300ReadAt240", 1, 240, 2,
                                                          0},
                                           CanvasSizeCase{"UserSameResolution", 4, 300, 2, 4},
                                           CanvasSizeCase{"DeletedUserEntry", 4, 300, 1, 0},
                                           CanvasSizeCase{"ImageSize", 0, 240, 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Keys written by hand: each case gives the file and what the record must hold.
struct StoredValueCase {
    // A case lists just the keys it is about; the rest are absent from its file and take their
    // defaults.
    const char* name;
    cf::Value::Dictionary keys;
    std::function<void(const UICanvasSettingsStr&)> expect;
};

class StoredValueTest : public LayoutSettingsFileTest,
                        public ::testing::WithParamInterface<StoredValueCase> {};

// The locale is the fixture's German one and the document has 300 pixels per inch, so a length
// without a usable UNIT key is read as millimetres.
TEST_P(StoredValueTest, LoadsOrTakesTheDefault) {
    writeSettings(GetParam().keys);
    GetParam().expect(load());
}

void expectThickness(const UICanvasSettingsStr& record, int32_t item, double pixels) {
    EXPECT_EQ(record.CANVAS_THICKNESS_LIST, item);
    EXPECT_EQ(record.CANVAS_THICKNESS_EDIT, pixels);
}

// Exact comparison is meant: a colour part such as 0.2 has to come back from the file as the very
// same double.
void expectColour(const UICanvasSettingsStr& record, double red, double green, double blue) {
    EXPECT_EQ(record.BACKGColorR, red);
    EXPECT_EQ(record.BACKGColorG, green);
    EXPECT_EQ(record.BACKGColorB, blue);
}

using Keys = cf::Value::Dictionary;

// Thickness items run from 0 to 2: item 0 gives 225 pixels, item 1 gives 450, and item 2 takes the
// stored length, so 1.5 inches give 450 and an absent length gives 0. Edge types end at 6, and the
// text "4" is not turned into a number. The colour counts as one value: one part absent or above 1
// turns all three to white.
INSTANTIATE_TEST_SUITE_P(
    Keys, StoredValueTest,
    ::testing::Values(
        StoredValueCase{"ThicknessItemFive", Keys{{"CANVAS_THICKNESSSL", int32_t{5}}},
                        [](const auto& r) { expectThickness(r, 0, 225); }},
        StoredValueCase{"ThicknessItemNegative", Keys{{"CANVAS_THICKNESSSL", int32_t{-1}}},
                        [](const auto& r) { expectThickness(r, 0, 225); }},
        StoredValueCase{"ThicknessItemOne", Keys{{"CANVAS_THICKNESSSL", int32_t{1}}},
                        [](const auto& r) { expectThickness(r, 1, 450); }},
        StoredValueCase{"UserThicknessInInches",
                        Keys{{"CANVAS_THICKNESSSL", int32_t{2}},
                             {"CANVAS_THICKNESS", 1.5},
                             {"UNIT", int32_t{1}}},
                        [](const auto& r) { expectThickness(r, 2, 450); }},
        StoredValueCase{"UserThicknessMissing", Keys{{"CANVAS_THICKNESSSL", int32_t{2}}},
                        [](const auto& r) { expectThickness(r, 2, 0); }},
        StoredValueCase{"UnitPixels", Keys{{"UNIT", int32_t{2}}, {"CANVAS_BLEED", 20.0}},
                        [](const auto& r) {
                            // With pixels as the unit the stored bleed is taken as it is, without
                            // going through the resolution.
                            EXPECT_EQ(r.unit, kDisplayPixels);
                            EXPECT_EQ(r.CANVAS_BLEED_EDIT, 20.0);
                        }},
        StoredValueCase{"UnitThree", Keys{{"UNIT", int32_t{3}}, {"CANVAS_BLEED", 2.0}},
                        [](const auto& r) {
                            // The unknown unit has to be replaced before the length is converted:
                            // 2 mm at 300 pixels per inch are 23.6, shown as 24. Converting with
                            // the raw 3 would not give that.
                            EXPECT_EQ(r.unit, kDisplayMillimetres);
                            EXPECT_EQ(r.CANVAS_BLEED_EDIT, 24.0) << "2 mm, not 0 pixels";
                        }},
        StoredValueCase{"UnitNegative", Keys{{"UNIT", int32_t{-1}}},
                        [](const auto& r) { EXPECT_EQ(r.unit, kDisplayMillimetres); }},
        StoredValueCase{"EdgeTypeSix", Keys{{"CANVAS_LAYOUT", int32_t{6}}},
                        [](const auto& r) { EXPECT_EQ(r.SELECT_LAYOUT_LIST, 6); }},
        StoredValueCase{"EdgeTypeSeven", Keys{{"CANVAS_LAYOUT", int32_t{7}}},
                        [](const auto& r) { EXPECT_EQ(r.SELECT_LAYOUT_LIST, kEdgeMirrorWrap); }},
        StoredValueCase{"EdgeTypeNegative", Keys{{"CANVAS_LAYOUT", int32_t{-1}}},
                        [](const auto& r) { EXPECT_EQ(r.SELECT_LAYOUT_LIST, kEdgeMirrorWrap); }},
        StoredValueCase{"EdgeTypeAsText", Keys{{"CANVAS_LAYOUT", "4"}},
                        [](const auto& r) { EXPECT_EQ(r.SELECT_LAYOUT_LIST, kEdgeMirrorWrap); }},
        StoredValueCase{"FlagsOff",
                        Keys{{"CANVAS_BLEED_CHECK", 0.0},
                             {"CANVAS_REGISTRATION_MARK", 0.0},
                             {"CANVAS_ASPECT_RATIO", false}},
                        [](const auto& r) {
                            // All three flags are on by default, so being off proves that the keys
                            // were read. Two are stored as the real 0.0 and one as a boolean, and
                            // both forms must count as off.
                            EXPECT_FALSE(r.CANVAS_BLEED_CHECK);
                            EXPECT_FALSE(r.REGISTRATION_MARK_CHECK);
                            EXPECT_FALSE(r.ASPECT_RATIO);
                        }},
        StoredValueCase{
            "ColourWhole",
            Keys{{"CANVAS_ColorR", 0.2}, {"CANVAS_ColorG", 0.4}, {"CANVAS_ColorB", 0.6}},
            [](const auto& r) { expectColour(r, 0.2, 0.4, 0.6); }},
        StoredValueCase{"ColourMissingBlue", Keys{{"CANVAS_ColorR", 0.2}, {"CANVAS_ColorG", 0.4}},
                        [](const auto& r) { expectColour(r, 1, 1, 1); }},
        StoredValueCase{
            "ColourOutOfRange",
            Keys{{"CANVAS_ColorR", 2.0}, {"CANVAS_ColorG", 0.4}, {"CANVAS_ColorB", 0.6}},
            [](const auto& r) { expectColour(r, 1, 1, 1); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The print plug-in by its printer name, whatever the letter case; anything else is the first.
struct PrinterCase {
    // The stored value is a property-list value and not a string, so that a case can also put a
    // number under the key.
    const char* name;
    cf::Value stored;
    int32_t dev;
};

class PrinterNameTest : public LayoutSettingsFileTest,
                        public ::testing::WithParamInterface<PrinterCase> {};

TEST_P(PrinterNameTest, ChoosesThePrintPlugIn) {
    writeSettings(Keys{{"PPLUGIN", GetParam().stored}});
    // Index 0 is both the first plug-in and the fallback, so the cases that must match all name
    // the second one, whose index 1 can't come from a fallback.
    EXPECT_EQ(load().dev, GetParam().dev);
}

// The whole name has to match apart from letter case: "Zel SL-70000" begins with a known name and
// still falls back to 0.
INSTANTIATE_TEST_SUITE_P(Names, PrinterNameTest,
                         ::testing::Values(PrinterCase{"Same", cf::Value("Zel SL-7000"), 1},
                                           PrinterCase{"Lower", cf::Value("zel sl-7000"), 1},
                                           PrinterCase{"Upper", cf::Value("ZEL SL-7000"), 1},
                                           PrinterCase{"Unknown", cf::Value("Zel SL-9000"), 0},
                                           PrinterCase{"Longer", cf::Value("Zel SL-70000"), 0},
                                           PrinterCase{"NotText", cf::Value(int32_t{1}), 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The texts cover a file that is no property list, one whose root is an array, a binary header
// with nothing usable after it, and an empty file. None may make the load fail or change a single
// field from its default.
TEST_F(LayoutSettingsFileTest, UnreadableFilesLoadTheDefaults) {
    const UICanvasSettingsStr defaults = load();
    for (const std::string& text :
         {std::string("not a property list"), std::string("<plist><array/></plist>"),
          std::string("bplist00\x01\x02", 10), std::string()}) {
        ASSERT_TRUE(makeLayoutFolder());
        // The temporary stream is closed at the end of this statement, so the load below sees the
        // whole text.
        std::ofstream(file(), std::ios::binary | std::ios::trunc) << text;
        const UICanvasSettingsStr loaded = load();
        EXPECT_TRUE(fields(loaded) == fields(defaults)) << text;
    }
}

// A file that is there but cannot be read, or holds no dictionary, is set aside byte for byte: the
// defaults are loaded, the next save writes a fresh file beside it, and a later one goes beside
// both.
TEST_F(LayoutSettingsFileTest, UnreadableFilesAreSetAsideAndTheDefaultsSavedBesideThem) {
    // 64 << 20 is 67108864, so this is one byte past the limit, the smallest size that must be
    // refused.
    constexpr std::uintmax_t kOverTheSizeLimit = (64u << 20) + 1;  // property lists of 64 MiB
    // Two of these carry a setting that differs from the default, the second printer and edge type
    // 5, so a reader that used part of a refused file would fail the field comparison.
    const testsupport::DamagedFile damages[] = {
        {"a byte that is not UTF-8",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>PPLUGIN</key>"
         "<string>Zel SL-7000 \xff</string></dict></plist>"},
        {"cut short", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>PPLU"},
        {"over the size limit", "<?xml version=\"1.0\"?>", kOverTheSizeLimit},
        {"a root array",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><dict><key>CANVAS_LAYOUT</key>"
         "<integer>5</integer></dict></array></plist>"},
    };
    const UICanvasSettingsStr defaults = load();
    // The first kept file has no number and numbering begins at 2, so a second refused file must
    // get ".2" and leave the first one alone.
    const std::filesystem::path firstKept = file().string() + ".unreadable";
    const std::filesystem::path secondKept = file().string() + ".unreadable.2";
    for (const testsupport::DamagedFile& damage : damages) {
        SCOPED_TRACE(damage.name);
        // Each damage starts with no kept files and an empty report; names left by the previous
        // round would shift the numbering, and old reports would break the exact comparisons
        // below.
        std::filesystem::remove_all(layoutFolder());
        unreadableLayoutFiles().take();
        ASSERT_TRUE(makeLayoutFolder());

        damage.write(file());
        // The state to compare with is taken before the load, while the damaged file still has its
        // own name.
        const testsupport::KeptFile first = testsupport::keptFile(file(), damage);
        EXPECT_TRUE(fields(load()) == fields(defaults));
        EXPECT_TRUE(testsupport::isKept(firstKept, first));
        EXPECT_EQ(unreadableLayoutFiles().take(),
                  (std::vector<cf::SetAsideFile>{{file(), firstKept}}));

        // An edge type other than the default is saved, so the next load shows that it read the
        // fresh file and did not just fall back to defaults.
        UICanvasSettingsStr record = defaults;
        record.SELECT_LAYOUT_LIST = kEdgeBlack;
        save(record);
        EXPECT_EQ(load().SELECT_LAYOUT_LIST, kEdgeBlack) << "a fresh file";
        EXPECT_TRUE(testsupport::isKept(firstKept, first));
        // The report was emptied by the take above, and a readable file must add nothing to it.
        EXPECT_TRUE(unreadableLayoutFiles().take().empty());

        // The damage now replaces the fresh settings file, while the first kept file still
        // occupies the unnumbered name.
        damage.write(file());
        const testsupport::KeptFile second = testsupport::keptFile(file(), damage);
        load();
        EXPECT_TRUE(testsupport::isKept(secondKept, second));
        EXPECT_TRUE(testsupport::isKept(firstKept, first));
        EXPECT_EQ(unreadableLayoutFiles().take(),
                  (std::vector<cf::SetAsideFile>{{file(), secondKept}}));
    }
}

// A refused file that no free name can keep stays, is told, and no save replaces it.
TEST_F(LayoutSettingsFileTest, ARefusedFileWithNoFreeNameIsNotSavedOver) {
    // The plain ".unreadable" and the numbers 2 to 1000 make 1000 names, and all of them are
    // occupied before the refused file is loaded.
    constexpr unsigned kSetAsideNames = 1000;
    const UICanvasSettingsStr defaults = load();
    ASSERT_TRUE(makeLayoutFolder());
    std::ofstream(file().string() + ".unreadable") << "kept";
    for (unsigned n = 2; n <= kSetAsideNames; ++n) {
        std::ofstream(file().string() + ".unreadable." + std::to_string(n)) << "kept";
    }
    const testsupport::DamagedFile refused{"a root array",
                                           "<?xml version=\"1.0\"?><plist version=\"1.0\">"
                                           "<array/></plist>"};
    refused.write(file());
    const testsupport::KeptFile kept = testsupport::keptFile(file(), refused);
    // Reports are emptied just before the load, so the exact comparison below sees only what this
    // load adds.
    unreadableLayoutFiles().take();
    EXPECT_TRUE(fields(load()) == fields(defaults));
    // The empty second member says that the file was refused but could not be moved, so it still
    // stands under its own name.
    EXPECT_EQ(unreadableLayoutFiles().take(),
              (std::vector<cf::SetAsideFile>{{file(), std::nullopt}}));
    UICanvasSettingsStr record = defaults;
    record.SELECT_LAYOUT_LIST = kEdgeBlack;
    // The helper expects 0 here too, so the refusal to write shows only in the file itself, which
    // is checked next.
    save(record);
    EXPECT_TRUE(testsupport::isKept(file(), kept)) << "not saved over";
}

// Both stored values are valid and differ from the defaults (edge type 5 against 2, pixels against
// millimetres), so reading the file by mistake would show in the record.
TEST_F(LayoutSettingsFileTest, DefaultsIgnoreAndKeepTheFile) {
    writeSettings(Keys{{"CANVAS_LAYOUT", int32_t{5}}, {"UNIT", int32_t{2}}});
    const std::string before = fileText();
    UICanvasSettingsStr record{};
    ASSERT_EQ(SLInitDlgData(kSettingsDefaults, scope(), record, window_), 0);
    EXPECT_EQ(record.SELECT_LAYOUT_LIST, kEdgeMirrorWrap);
    EXPECT_EQ(record.unit, kDisplayMillimetres);
    EXPECT_EQ(fileText(), before);
}

TEST_F(LayoutSettingsFileTest, AFailedSaveLeavesTheEarlierFileWhole) {
    UICanvasSettingsStr record = load();
    record.SELECT_LAYOUT_LIST = kEdgeBlack;
    save(record);
    const std::string before = fileText();
    // The value differs from the one saved before, so a save that went through despite the limit
    // would change both the text and the loaded record.
    record.SELECT_LAYOUT_LIST = kEdgeWhite;
    {
        // Half the length of the earlier file is too little for a file of nearly the same content,
        // so the write breaks off part way. The block ends the limit before the checks below.
        const testsupport::FileSizeLimit limit(before.size() / 2);
        EXPECT_FALSE(saveLayoutSettings(scope(), record, window_));
        save(record);  // the controller's call answers 0 all the same
    }
    EXPECT_EQ(fileText(), before);
    EXPECT_EQ(load().SELECT_LAYOUT_LIST, kEdgeBlack);
    // Exactly one entry may be left in the folder, the settings file itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(layoutFolder()), {}), 1)
        << "no temporary file is left behind";
}

TEST_F(LayoutSettingsFileTest, NothingIsMadeWithoutTheSharedFolder) {
    // std::filesystem::remove takes away a folder only when it is empty, so this has to come
    // before anything is saved. Loading still works without the folder and gives the defaults.
    std::filesystem::remove(layoutSharedFolder());
    EXPECT_FALSE(saveLayoutSettings(scope(), load(), window_));
    EXPECT_FALSE(std::filesystem::exists(layoutSharedFolder()));
}

TEST_F(LayoutSettingsFileTest, RealsKeepTheirPointUnderACommaLocale) {
    // The locale's decimal comma stays in force for the save and the load alike, so both writing
    // and parsing of reals are put to the test.
    const layouttest::CommaNumericLocale comma;
    if (!comma.active()) {
        SKIP_OR_FAIL_IN_CI() << "localedef could not compile de_DE.UTF-8";
    }
    UICanvasSettingsStr record = load();
    record.BACKGColorR = 0.25;
    record.CANVAS_BLEED_EDIT = 30;
    record.bleedAsGiven = 30;
    save(record, {812.5, 600.25});
    // This search also finds "600,25", so it covers the window height as well as the colour.
    EXPECT_EQ(fileText().find("0,25"), std::string::npos) << fileText();
    const UICanvasSettingsStr loaded = load();
    // 0.25, 812.5 and 600.25 are exact in binary, so they can be compared without a tolerance; the
    // bleed of 30 pixels travels through the file as 2.54 mm.
    EXPECT_EQ(loaded.BACKGColorR, 0.25);
    EXPECT_EQ(loaded.CANVAS_BLEED_EDIT, 30.0);
    EXPECT_EQ(window_.width, 812.5);
    EXPECT_EQ(window_.height, 600.25);
}

// The thickness and the bleed are kept as typed or read: a document whose whole pixels cannot
// hold them shows and builds them rounded, and a save beside it keeps them, so that the next
// document of the first resolution shows them as typed. (Kept as the whole pixels of the 72
// pixels-per-inch document, a bleed of 5.0 mm came back as 4.9 mm at 300.)
TEST_F(LayoutSettingsFileTest, LengthsKeptAcrossDocumentsOfOtherResolutions) {
    // The metric and inch bleeds do not fit whole pixels at 72 per inch: 5 mm are 14.17 and 0.2
    // inch is 14.4, so both would be shown as 14. Going on from the rounded 14 would turn 5 mm
    // into 58 pixels at 300 instead of 59.
    const struct {
        uint32_t unit;
        double thickness;  // in the unit, as typed
        double bleed;
    } cases[] = {
        {kDisplayMillimetres, 25.0, 5.0},
        {kDisplayInches, 1.25, 0.2},
        {kDisplayPixels, 301.0, 59.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        document_.Resolution = kResolution;
        UICanvasSettingsStr record = load();
        record.unit = c.unit;
        record.CANVAS_THICKNESS_LIST = kThicknessUserValue;
        // The call is given both the shown field and the as-given field, because the first is
        // rounded to pixels while the second has to keep the typed length.
        keepGivenLength(record, unitnameUItoPS(c.unit), c.thickness, record.CANVAS_THICKNESS_EDIT,
                        record.thicknessAsGiven);
        keepGivenLength(record, unitnameUItoPS(c.unit), c.bleed, record.CANVAS_BLEED_EDIT,
                        record.bleedAsGiven);
        const UICanvasSettingsStr typed = record;
        save(record);

        document_.Resolution = 72;
        // This load shows the lengths at the coarse resolution, and saving its record unchanged
        // must write the as-given lengths and not the rounded ones.
        const UICanvasSettingsStr coarse = load();
        save(coarse);  // closed without an edit
        document_.Resolution = kResolution;
        const UICanvasSettingsStr back = load();
        EXPECT_EQ(back.CANVAS_THICKNESS_EDIT, typed.CANVAS_THICKNESS_EDIT);
        EXPECT_EQ(back.CANVAS_BLEED_EDIT, typed.CANVAS_BLEED_EDIT);
        // The shown fields above are compared exactly, but these went through unit conversions in
        // floating point, hence the tolerance. It is still far too small for a rounded value: 59
        // pixels are 4.9953 mm, not 5.
        EXPECT_NEAR(givenLengthInDisplayUnit(back, back.bleedAsGiven), c.bleed, 1e-9);
        EXPECT_NEAR(givenLengthInDisplayUnit(back, back.thicknessAsGiven), c.thickness, 1e-9);
    }
}

// The canvas size of each menu index, in pixels at the document's resolution.
TEST_F(LayoutSettingsFileTest, CanvasSizesOfTheMenu) {
    document_.sizeUnit = kUnitMillimetres;
    document_.Width = 254.0;
    document_.Height = 127.0;
    struct Row {
        int32_t index;
        int32_t result;
        double horizontal;
        double vertical;
    };
    // The document's 254 by 127 mm are 10 by 5 inches, so index 0 gives 3000 by 1500. Index 4 is
    // 500 by 200 mm, which is 5905.5 by 2362.2 and rounds to 5906 and 2362.
    for (const Row& row :
         {Row{-1, 0, 0, 0}, Row{0, 0, 3000, 1500}, Row{1, 0, 2400, 3000}, Row{2, 0, 3543, 3543},
          Row{3, 0, 1181, 1772}, Row{4, 0, 5906, 2362}, Row{5, 1, -7, -7}}) {
        // No valid row gives -7, so finding it afterwards in the row for index 5 proves that the
        // failed call wrote nothing.
        double horizontal = -7;
        double vertical = -7;
        EXPECT_EQ(GetCanvasSizeFromList(lists_, document_, row.index, horizontal, vertical),
                  row.result)
            << row.index;
        EXPECT_EQ(horizontal, row.horizontal) << row.index;
        EXPECT_EQ(vertical, row.vertical) << row.index;
    }
}

}  // namespace
}  // namespace layout
