// The detail lists of the history dialog over a settings model of a shipped printer with its
// media database: every text keyed so that the rows show their keys. The colour modes and what
// they leave invalid, the input depths, each print quality's text with and without fast mode
// shift, the rows each model's capabilities allow, the page rows of cut sheets, rolls and fitted
// images, margins cut in inches, roll widths of old favourite files, the tone curves' points and
// the black ink.
#include "subdialogs/print_history_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cf/property_list.h"
#include "dialogs/plugin_strings.h"
#include "helpers/kstat.h"
#include "model_test_support.h"
#include "scripted_port.h"
#include "setting_name.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"

namespace {

using dialogs_test::TableStrings;
using subdialogs::DetailContext;
using subdialogs::DetailRows;
using Strings = std::vector<std::string>;

// Stands in a row that is present but whose setting does not apply. A row that is left out
// altogether is a different result, which valueOf reports as nullopt.
constexpr char kInvalid[] = "STEXT_INVALID";
constexpr std::int32_t kAllCapabilities = 7440;  // every optional row, a disk that deletes
constexpr std::int32_t kLegacyModel = 2400;      // type 2: few optional rows, no disk
constexpr std::int32_t kDiskKeepsData = 5170;    // a disk that keeps received data
// Paper sources as stored in UISave::PaperSource. Rows about the roll, such as its width and
// cutting, turn invalid with kCutSheet.
constexpr std::int32_t kCutSheet = 128;
constexpr std::int32_t kRoll = 512;

// Returns a reference into the shared table. An ID the table lacks yields its first model instead
// of a failure, so a mistyped ID would run the test on another printer.
const modeltest::ShippedModel& shipped(std::int32_t printerID) {
    for (const auto& model : modeltest::kShippedModels) {
        if (model.printerID == printerID) {
            return model;
        }
    }
    return modeltest::kShippedModels[0];
}

/// The value of the first row named `name`, or none when the list lacks the row.
std::optional<std::string> valueOf(const DetailRows& rows, const std::string& name) {
    // Names and values are parallel lists joined by index. The search stops at the first match, so
    // later rows that share a name, such as the " " rows of margins and curve points, need a loop
    // or an index of their own.
    for (std::size_t i = 0; i < rows.names.size(); ++i) {
        if (rows.names[i] == name) {
            return rows.values[i];
        }
    }
    return std::nullopt;
}

// Holds one model at a time. A test calls model() before entry(), context() or the row shortcuts,
// because all of these dereference model_, which is null until then.
class HistoryRows : public testing::Test {
  protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test goes on to build a
    // model from an environment that is not ready.
    void SetUp() override { ASSERT_TRUE(env_.ready()); }

    /// A model of the shipped printer `printerID`.
    modeltest::Model& model(std::int32_t printerID = kAllCapabilities) {
        // The assignment destroys the previous model. A reference returned by an earlier call
        // dangles afterwards, so tests that change printers fetch everything again.
        model_ = modeltest::modelFor(shipped(printerID), env_);
        return *model_;
    }
    // Built anew for each list, so a change to strings_ or model_ between two calls takes effect
    // in the next one. The null pointer is the plug-in bundle, which the paper size test supplies
    // through a context of its own.
    DetailContext context() { return {strings_, nullptr, kStat::Get_RegionCode(), *model_}; }

    /// An entry on the model's first medium, colour mode 1, 300 ppi, 8 bits, on the roll.
    SetDataList entry() const {
        SetDataList e;
        e.NameString = "7";
        // The settings are optional and start out empty; they have to exist before the reference
        // below is bound to them.
        e.settings.emplace();
        UISave& s = *e.settings;
        // Comes from the loaded model, so an entry made before a change of printer would carry the
        // other printer's medium.
        s.MediaType = model_->getDefaultMediumID();
        s.MediaTypeName = "Photo Paper";
        s.ColorMode = 1;
        s.InputResolution = 1;
        s.PrintMode = 2;
        s.PaperSource = kRoll;
        s.PaperSize = 5;
        s.PaperSizeName = "A3";
        // Paper sizes are in tenths of a millimetre: 2970 by 4200 is shown as 297.0 by 420.0 mm.
        s.PaperSizeWidth = 2970;
        s.PaperSizeHeight = 4200;
        s.Copies = 3;
        return e;
    }

    DetailRows basic(const SetDataList& e) { return makeBasicSettingRows(context(), e); }
    DetailRows page(const SetDataList& e) { return makePageSettingRows(context(), e); }
    DetailRows color(const SetDataList& e) { return makeColorSettingRows(context(), e); }

    // Declared before model_, so that it is destroyed after the model that was built from it.
    modeltest::ModelEnvironment env_;
    std::unique_ptr<modeltest::Model> model_;
    // The decimal mark is the one text given a real value, so numbers read 297.0. The other keys
    // come back as themselves.
    TableStrings strings_{{"STEXT_PRIOD", "."}};
};

// The cases differ in colour mode, proof and engine while the remaining settings stay the same, so
// these three alone decide which rows turn invalid. Black point compensation is stored as 1
// throughout, for instance, yet shows STEXT_ON just in the first case, with a profile, a proof and
// engine 2.
TEST_F(HistoryRows, ColourModesShowTheirProfilesAndLeaveTheRestInvalid) {
    model();
    struct Case {
        const char* name;
        std::int32_t colorMode, proof, engine;
        Strings expected;  // output profile, proof, proof profile, matching, engine, black point,
                           // paper colour
    };
    const Case cases[] = {
        {"profile with proof",
         4,
         1,
         2,
         {"Glossy 24  [glossy.icc]", "STEXT_ON", "Proofer  [proof.icc]", "MENU_INTENT_LABO",
          "MENU_ADOBE_CMM", "STEXT_ON", "STEXT_OFF"}},
        {"profile without proof",
         4,
         0,
         1,
         {"Glossy 24  [glossy.icc]", "STEXT_OFF", kInvalid, "MENU_INTENT_LABO", "MENU_NORMAL_CMM",
          kInvalid, kInvalid}},
        {"automatic colour",
         1,
         1,
         2,
         {"MENU_AUTO_COLOR", kInvalid, kInvalid, "MENU_INTENT_LABO", kInvalid, kInvalid, kInvalid}},
        {"monochrome photo",
         2,
         0,
         2,
         {"MENU_AUTO_MONOPHOTO", kInvalid, kInvalid, kInvalid, kInvalid, kInvalid, kInvalid}},
        {"no correction",
         3,
         0,
         1,
         {"MENU_NO_CORRECTION", kInvalid, kInvalid, kInvalid, kInvalid, kInvalid, kInvalid}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetDataList e = entry();
        UISave& s = *e.settings;
        s.ColorMode = c.colorMode;
        s.Proof = c.proof;
        s.ConversionEngine = c.engine;
        // This is on and the paper colour below is off, so two rows with exchanged values would be
        // noticed.
        s.BlackPointCompensation = 1;
        s.SimulatePaperColor = 0;
        s.MatchingMethod = 1;
        s.OutputProfileName = "Glossy 24";
        // The folder is dropped for display: the profile's name is followed by two spaces and the
        // bare file name in brackets, as in "Glossy 24  [glossy.icc]".
        s.OutputProfilePath = "/profiles/printer/glossy.icc";
        s.ProofProfileName = "Proofer";
        s.ProofProfilePath = "/profiles/proof.icc";
        const DetailRows rows = basic(e);
        Strings shown;
        // The order has to match the expected lists, which are compared position by position.
        for (const char* item :
             {"HIST_ITEM_OUTPUTPROFILE", "HIST_ITEM_PROOF", "HIST_ITEM_PROOF_PROFILE",
              "HIST_ITEM_MATCHINGMETHOD", "HIST_ITEM_CONVERTENGINE", "HIST_ITEM_BLACK_CORECT",
              "HIST_ITEM_PAPERCOLOR_SIMULATION"}) {
            // The placeholder keeps the positions aligned when a row is missing and differs from
            // STEXT_INVALID, so an absent row cannot pass for an invalid one.
            shown.push_back(valueOf(rows, item).value_or("<no row>"));
        }
        EXPECT_EQ(shown, c.expected);
    }
}

TEST_F(HistoryRows, InputDepthsAndResolutions) {
    model();
    struct Case {
        std::int16_t resolution, bit;
        const char* resolutionText;
        const char* bitText;
    };
    // Bit values 1 and 2 both read as 16 bits. Values outside the known ones, 7 and 9 here, fall
    // back to 300 ppi and 8 bits instead of dropping the row.
    const Case cases[] = {
        {1, 0, "STEXT_INPUTRES_300PPI", "STEXT_INPUTBIT_8BIT"},
        {2, 1, "STEXT_INPUTRES_600PPI", "STEXT_INPUTBIT_16BIT"},
        {2, 2, "STEXT_INPUTRES_600PPI", "STEXT_INPUTBIT_16BIT"},
        {7, 9, "STEXT_INPUTRES_300PPI", "STEXT_INPUTBIT_8BIT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.resolution << " " << c.bit);
        SetDataList e = entry();
        e.settings->InputResolution = c.resolution;
        e.settings->InputBit = c.bit;
        const DetailRows rows = basic(e);
        // Comparing the optional with a text checks two things at once: a missing row is nullopt,
        // which equals no text, so it fails too.
        EXPECT_EQ(valueOf(rows, "STEXT_INPUTRES_TITLE"), c.resolutionText);
        EXPECT_EQ(valueOf(rows, "STEXT_INPUTBIT_TITLE"), c.bitText);
    }
}

TEST_F(HistoryRows, EachPrintQualityShowsItsOwnText) {
    struct Case {
        std::int32_t printMode;
        const char* withFastModeShift;  // the first model's texts
        const char* withoutIt;          // the legacy model's: its fastest quality is a draft
    };
    // Print modes are stored as powers of two, so mode 8 is the fourth quality and shows
    // QUAL4_KEY. The two models differ in mode 1 alone.
    const Case cases[] = {{1, "QUAL1_KEY", "QUAL1_DRAFT_KEY"},
                          {2, "QUAL2_KEY", "QUAL2_KEY"},
                          {4, "QUAL3_KEY", "QUAL3_KEY"},
                          {8, "QUAL4_KEY", "QUAL4_KEY"},
                          {16, "QUAL5_KEY", "QUAL5_KEY"}};
    for (const std::int32_t printer : {kAllCapabilities, kLegacyModel}) {
        // Has to come before entry(), which takes its medium from the model loaded here.
        model(printer);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << printer << " " << c.printMode);
            SetDataList e = entry();
            e.settings->PrintMode = c.printMode;
            EXPECT_EQ(valueOf(basic(e), "HIST_ITEM_PRINTMODE"),
                      printer == kAllCapabilities ? c.withFastModeShift : c.withoutIt);
        }
    }
}

// MediaType 0 stands for the default medium. Its name then comes from the database instead of the
// entry, and the stored 600 ppi at 16 bits is shown as the 300 ppi at 8 bits that the medium
// takes.
TEST_F(HistoryRows, TheDefaultMediumShowsTheInputItSupportsOnACopy) {
    // The shipped database takes only 300 ppi at 8 bits on the printer's first medium, Plain Paper.
    model();
    SetDataList e = entry();
    e.settings->MediaType = 0;
    e.settings->MediaTypeName = "stored name";  // not read for the default medium
    e.settings->InputResolution = 2;
    e.settings->InputBit = 2;
    // Taken after the last change to the entry, for the comparison at the end: the limits apply to
    // what the rows show, while the entry itself keeps its stored resolution and bit depth of 2.
    const SetDataList before = e;
    const DetailRows rows = basic(e);
    EXPECT_EQ(valueOf(rows, "STEXT_INPUTRES_TITLE"), "STEXT_INPUTRES_300PPI");
    EXPECT_EQ(valueOf(rows, "STEXT_INPUTBIT_TITLE"), "STEXT_INPUTBIT_8BIT");
    EXPECT_EQ(valueOf(rows, "HIST_ITEM_MEDIA"), "Plain Paper");
    EXPECT_EQ(e, before);
}

// Compares the complete list of names in order, so a row that is added, moved or dropped in the
// basic list has to be changed here as well.
TEST_F(HistoryRows, BasicRowsFollowTheModelsCapabilities) {
    struct Case {
        std::int32_t printer;
        std::int32_t outputMethod;
        Strings names;
    };
    // The rows that open the list on all three models tested; what a model's capabilities add
    // comes after them.
    const Strings head = {"HIST_ITEM_MEDIA", "STEXT_MEDIADETAIL_CAP", "HIST_ITEM_PAGEWAIT",
                          "HIST_ITEM_SCANWAIT", "HIST_ITEM_TIPSPACE"};
    // The rows that follow the optional ones on all three models. The disk's rows, where there is
    // a disk, come last.
    const Strings tail = {"STEXT_INPUTRES_TITLE",
                          "STEXT_INPUTBIT_TITLE",
                          "HIST_ITEM_PRINTMODE",
                          "HIST_ITEM_OUTPUTPROFILE",
                          "HIST_ITEM_PROOF",
                          "HIST_ITEM_PROOF_PROFILE",
                          "HIST_ITEM_MATCHINGMETHOD",
                          "STEXT_ICC_OPTION",
                          "HIST_ITEM_CONVERTENGINE",
                          "HIST_ITEM_BLACK_CORECT",
                          "HIST_ITEM_PAPERCOLOR_SIMULATION",
                          "HIST_ITEM_COPY",
                          "STEXT_ENVIRONMENT_CAP",
                          "HIST_ITEM_SHARPNESS",
                          "HIST_ITEM_EXPANDMETHOD",
                          "HIST_ITEM_BACKGROUNDPRINT",
                          "HIST_ITEM_PRINTAFTER_END"};
    // Puts a model's list together in display order: head, optional rows, tail, disk. For the
    // model with every optional row that makes 5 + 9 + 17 + 4 = 35 names, for the legacy model 5 +
    // 3 + 17 = 25.
    const auto join = [&](const Strings& middle, const Strings& disk) {
        Strings all = head;
        all.insert(all.end(), middle.begin(), middle.end());
        all.insert(all.end(), tail.begin(), tail.end());
        all.insert(all.end(), disk.begin(), disk.end());
        return all;
    };
    // Given in display order. The other two models show some of these rows in the same relative
    // order.
    const Strings everyDetail = {
        "HIST_ITEM_BACKENDSPACE", "HIST_ITEM_PAPERTHICK",  "HIST_ITEM_PAPERSUCTION",
        "HIST_ITEM_CUTSPEED",     "HIST_ITEM_CALIBRATION", "HIST_ITEM_MIRROR",
        "HIST_ITEM_ONEDIRECTION", "HIST_ITEM_INKIMPACT",   "HIST_ITEM_SSC"};
    // The two models with a disk share three of its rows and differ in the fourth:
    // HIST_ITEM_SAVE_PRINT where the disk deletes, HIST_ITEM_RECEVE_PRINT where it keeps the data.
    const Case cases[] = {
        {kAllCapabilities, 0,
         join(everyDetail, {"HIST_ITEM_OUTPUT_METHOD", "HIST_ITEM_BOXNUM", "HIST_ITEM_DATANAME",
                            "HIST_ITEM_SAVE_PRINT"})},
        {kLegacyModel, 0,
         join({"HIST_ITEM_CUTSPEED", "HIST_ITEM_MIRROR", "HIST_ITEM_ONEDIRECTION"}, {})},
        {kDiskKeepsData, 0,
         join({"HIST_ITEM_PAPERTHICK", "HIST_ITEM_CALIBRATION", "HIST_ITEM_MIRROR",
               "HIST_ITEM_ONEDIRECTION", "HIST_ITEM_INKIMPACT"},
              {"HIST_ITEM_OUTPUT_METHOD", "HIST_ITEM_BOXNUM", "HIST_ITEM_DATANAME",
               "HIST_ITEM_RECEVE_PRINT"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printer);
        model(c.printer);
        SetDataList e = entry();
        UISave& s = *e.settings;
        // Values every menu holds.
        s.DryingTime_BetweenPages = 1;
        // A value its menu does not list removes the row, as the page wait of 42 does in the next
        // test, and the list of names would then come up short.
        s.DryingTime_BetweenScans = 1;
        s.SafetyMargin_NearEndMargin = 1;
        s.SafetyMargin_FarEndMargin = 1;
        s.MediaThickness = 1;
        s.VacuumStrength = 1;
        s.CutSpeed = 1;
        s.PrintMode = 2;
        s.MatchingMethod = 0;
        s.NameOfDataToBeSaved = "stored";
        EXPECT_EQ(basic(e).names, c.names);
    }
}

// Takes one entry through three states: a job stored in a box, a job deleted after printing, and a
// stored job that has no name.
TEST_F(HistoryRows, DiskOutputAndMenuValuesOutsideTheirTables) {
    model(kAllCapabilities);
    SetDataList e = entry();
    // Refers into the entry's settings, so each change made through it shows in the next call of
    // basic(). It dangles once the settings are reset at the end of the test.
    UISave& s = *e.settings;
    s.OutputMethod = 2;
    s.InboxNo = 14;
    s.NameOfDataToBeSaved = "Poster run";
    // The switch decides whether the level counts. With 1 the row shows level 3; further down,
    // with 0, it shows STEXT_OFF although the adjustment is still 3.
    s.SSCCheck = 1;
    s.SSCAdjustment = 3;
    s.PrintMode = 3;                 // no print quality 3
    s.DryingTime_BetweenPages = 42;  // no such wait
    DetailRows rows = basic(e);
    EXPECT_EQ(valueOf(rows, "HIST_ITEM_OUTPUT_METHOD"), "STEXT_JOB_BOXSAVE");
    EXPECT_EQ(valueOf(rows, "HIST_ITEM_BOXNUM"), "14");
    EXPECT_EQ(valueOf(rows, "HIST_ITEM_DATANAME"), "Poster run");
    EXPECT_EQ(valueOf(rows, "HIST_ITEM_SSC"), "STEXT_SSCLEVEL3");
    EXPECT_EQ(valueOf(rows, "HIST_ITEM_COPY"), "3");
    // A value without a menu entry takes its row away instead of showing STEXT_INVALID, hence the
    // comparison with nullopt here and for the page wait.
    EXPECT_EQ(valueOf(rows, "HIST_ITEM_PRINTMODE"), std::nullopt);
    EXPECT_EQ(valueOf(rows, "HIST_ITEM_PAGEWAIT"), std::nullopt);

    // A job that is deleted after printing belongs to no box, so the box number turns invalid even
    // though InboxNo still holds 14.
    s.OutputMethod = 1;
    s.NameOfDataToBeSaved.reset();
    s.SSCCheck = 0;
    rows = basic(e);
    EXPECT_EQ(valueOf(rows, "HIST_ITEM_OUTPUT_METHOD"), "STEXT_JOB_PRINT_AUTO_DELETE");
    EXPECT_EQ(valueOf(rows, "HIST_ITEM_BOXNUM"), kInvalid);
    EXPECT_EQ(valueOf(rows, "HIST_ITEM_DATANAME"), kInvalid);
    EXPECT_EQ(valueOf(rows, "HIST_ITEM_SSC"), "STEXT_OFF");

    // A stored job without its name shows no name row.
    s.OutputMethod = 2;
    // The missing name has another effect here than above: with output method 1 the row stays and
    // reads STEXT_INVALID, with method 2 it is gone.
    EXPECT_EQ(valueOf(basic(e), "HIST_ITEM_DATANAME"), std::nullopt);
    // Without settings there is nothing to show.
    e.settings.reset();
    EXPECT_TRUE(basic(e).names.empty());
}

// All cases store the same layout, roll width, cutting and scale, so the source, borderless,
// enlarged and method columns alone decide which of the stored values are shown and which give way
// to STEXT_INVALID.
TEST_F(HistoryRows, PageRowsOfCutSheetsRollsAndFits) {
    model(kAllCapabilities);
    // The expected lists below follow this order.
    const Strings items = {"STEXT_NOFRAME_PRINT",    "STEXT_EXPANTION_REDUCTION",
                           "HIST_ITEM_OUTPUT_PAPER", "HIST_ITEM_PRINTLAYOUT",
                           "HIST_ITEM_ROLLLAYOUT",   "HIST_ITEM_ROLLWIDTH",
                           "HIST_ITEM_AUTOCUT",      "HIST_ITEM_NOPRINT_WS"};
    struct Case {
        const char* name;
        // With enlarged at 1, method selects the way of scaling: 0 fits to the output paper, 1 to
        // the roll's width, and 2 magnifies by ScalingValue.
        std::int32_t source, borderless, enlarged, method;
        Strings expected;
    };
    // The paper of entry(), in millimetres. The unit and the multiplication sign appear as keys
    // because strings_ has no text for them.
    const std::string a3 = "A3 (297.0STEXT_UNIT_MM STEXT_X 420.0STEXT_UNIT_MM)";
    // Borderless printing on a roll leaves just the roll's width, cutting and paper saving beside
    // its own row. Fitting to a roll's width on a cut sheet leaves none of the eight rows valid.
    const Case cases[] = {
        {"cut sheet",
         kCutSheet,
         0,
         0,
         0,
         {kInvalid, "STEXT_OFF", a3, "MENU_PRINTLAYOUT_CENTER", kInvalid, kInvalid, kInvalid,
          kInvalid}},
        {"roll",
         kRoll,
         0,
         0,
         0,
         {"STEXT_OFF", "STEXT_OFF", a3, "MENU_PRINTLAYOUT_CENTER", "MENU_ROLLLAYOUT_CENTER",
          "17 in (432 mm)", "MENU_AUTOCUT_NONE", "STEXT_ON"}},
        {"borderless roll",
         kRoll,
         1,
         0,
         0,
         {"STEXT_ON", kInvalid, kInvalid, kInvalid, kInvalid, "17 in (432 mm)", "MENU_AUTOCUT_NONE",
          "STEXT_ON"}},
        {"fit to the roll's width",
         kRoll,
         0,
         1,
         1,
         {"STEXT_OFF", "STEXT_FIT_POLLPAPER", kInvalid, kInvalid, kInvalid, "17 in (432 mm)",
          "MENU_AUTOCUT_NONE", "STEXT_ON"}},
        {"fit to the roll's width on a cut sheet",
         kCutSheet,
         0,
         1,
         1,
         {kInvalid, kInvalid, kInvalid, kInvalid, kInvalid, kInvalid, kInvalid, kInvalid}},
        {"fit to the output paper",
         kCutSheet,
         0,
         1,
         0,
         {kInvalid, "STEXT_FIT_OUTPUTPAPER", a3, kInvalid, kInvalid, kInvalid, kInvalid, kInvalid}},
        {"magnified",
         kRoll,
         0,
         1,
         2,
         {"STEXT_OFF", "HIST_ITEM_MAGNIFICATION 80.00STEXT_PERCENT", a3, "MENU_PRINTLAYOUT_CENTER",
          "MENU_ROLLLAYOUT_CENTER", "17 in (432 mm)", "MENU_AUTOCUT_NONE", "STEXT_ON"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetDataList e = entry();
        UISave& s = *e.settings;
        s.PaperSource = c.source;
        s.BorderlessPrinting = c.borderless;
        s.Enlarged_ReducedPrinting = c.enlarged;
        s.Enlarged_ReducedMethod = c.method;
        // In hundredths of a percent: 8000 is shown as 80.00.
        s.ScalingValue = 8000;
        s.Layout = 1;
        s.RoolPaperLayout = 1;
        // The ID of a width, shown as 17 in (432 mm), and not a position in the model's list as in
        // converted old files.
        s.RollPaperWidth = 103;
        s.AutomaticCutting = 2;
        s.ConservePaper = 1;
        const DetailRows rows = page(e);
        Strings shown;
        for (const std::string& item : items) {
            shown.push_back(valueOf(rows, item).value_or("<no row>"));
        }
        EXPECT_EQ(shown, c.expected);
    }
}

/// A plug-in bundle whose strings table is Japanese.
std::unique_ptr<cf::Bundle> japaneseBundle(const std::filesystem::path& folder) {
    cf::Value info = cf::Value::emptyDictionary();
    info.set("CFBundleIdentifier", cf::Value("com.stratoline.test.history.ja"));
    // Creates the bundle's folder and Resources on the way, so it has to come before the two files
    // are written.
    std::filesystem::create_directories(folder / "Resources/ja.lproj");
    cf::writePropertyListFile(folder / "Info.plist", info);
    // An empty table is enough: it gives the bundle a Japanese localization, while the texts of
    // the rows still come from strings_.
    cf::writePropertyListFile(folder / "Resources/ja.lproj/Localizable.strings",
                              cf::Value::emptyDictionary());
    return cf::Bundle::open(folder);
}

// With the Japanese bundle in the context, the words for width and height stand before the two
// numbers; without it the numbers stand alone.
TEST_F(HistoryRows, ThePaperWithItsSizeInTheModelsUnit) {
    model(kAllCapabilities);
    // Declared before the bundle opened from it, so the folder outlives the bundle.
    testsupport::TemporaryFolder folder;
    const auto japanese = japaneseBundle(folder / "ja.bundle");
    ASSERT_NE(japanese, nullptr);
    struct Case {
        // 2 is millimetres, shown with one decimal, and 4 is inches, shown with two.
        std::uint16_t unit;
        bool inJapanese;
        std::int32_t paperSize;  // 0: the model's default paper, A4
        const char* text;
    };
    // Paper sizes are rounded, unlike margins: 420 mm are 16.535 inches and show as 16.54. In the
    // last case paper size 0 overrides the name and measures stored in the entry, so A4 appears
    // although entry() holds A3.
    const Case cases[] = {
        {2, false, 5, "A3 (297.0STEXT_UNIT_MM STEXT_X 420.0STEXT_UNIT_MM)"},
        // 2970 and 4200 tenths of a millimetre are 1169.3 and 1653.5 hundredths of an inch.
        {4, false, 5, "A3 (11.69STEXT_UNIT_INCH STEXT_X 16.54STEXT_UNIT_INCH)"},
        {2, true, 5, "A3 (STEXT_WIDTH297.0STEXT_UNIT_MM STEXT_X STEXT_HEIGHT420.0STEXT_UNIT_MM)"},
        {2, false, 0, "A4 (210.0STEXT_UNIT_MM STEXT_X 297.0STEXT_UNIT_MM)"},
    };
    // Stays set until the test ends. It is in force for the cases without the bundle as well, and
    // these show no width and height words, so the variable alone does not bring them in.
    const testsupport::ScopedVariable language("LANGUAGE", "ja");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        model_->setUnit(c.unit);
        SetDataList e = entry();
        e.settings->PaperSize = c.paperSize;
        // The fixture's context() passes no bundle, so this one is put together by hand, after
        // setUnit has given the model the unit of the case.
        const DetailContext japaneseContext{strings_, c.inJapanese ? japanese.get() : nullptr,
                                            kStat::Get_RegionCode(), *model_};
        EXPECT_EQ(valueOf(makePageSettingRows(japaneseContext, e), "HIST_ITEM_OUTPUT_PAPER"),
                  c.text);
    }
}

// Surplus digits are dropped, not rounded. 2599 hundredths of a millimetre become 259 tenths and
// read 25.9, where rounding would give 26.0, and 5 hundredths become 0,0.
TEST_F(HistoryRows, MarginsAreCutInTheModelsUnit) {
    model(kAllCapabilities);
    struct Case {
        std::uint16_t unit;
        const char* mark;
        std::int32_t top, left;
        const char* topText;
        const char* leftText;
    };
    const Case cases[] = {
        // 1234 hundredths of a millimetre are 123 tenths, 48 hundredths of an inch.
        {4, ".", 1234, 2540, "HIST_ITEM_TOPLAYOUT  0.48STEXT_UNIT_INCH",
         "HIST_ITEM_LEFTLAYOUT  1.00STEXT_UNIT_INCH"},
        {2, ".", 1234, 2599, "HIST_ITEM_TOPLAYOUT  12.3STEXT_UNIT_MM",
         "HIST_ITEM_LEFTLAYOUT  25.9STEXT_UNIT_MM"},
        {2, ",", 1234, 5, "HIST_ITEM_TOPLAYOUT  12,3STEXT_UNIT_MM",
         "HIST_ITEM_LEFTLAYOUT  0,0STEXT_UNIT_MM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topText);
        // Replaces the table in place; page() builds its context afterwards and so writes the
        // numbers with this decimal mark.
        strings_ = TableStrings{{"STEXT_PRIOD", c.mark}};
        model_->setUnit(c.unit);
        SetDataList e = entry();
        // With this layout the margin rows carry numbers.
        e.settings->Layout = 2;
        e.settings->FromTopMargin = c.top;
        e.settings->FromLeftMargin = c.left;
        const DetailRows rows = page(e);
        Strings margins;
        // Both margin rows have the name " ", so valueOf would find just the first. Collecting
        // them all also checks that there are exactly two, the top one before the left one.
        for (std::size_t i = 0; i < rows.names.size(); ++i) {
            if (rows.names[i] == " ") {
                margins.push_back(rows.values[i]);
            }
        }
        EXPECT_EQ(margins, (Strings{c.topText, c.leftText}));
    }
    // A fixed layout has no margins.
    model_->setUnit(2);
    SetDataList e = entry();
    // Borderless printing fixes the layout. The margin rows remain, each with its label, but
    // STEXT_INVALID takes the place of the number; the check below reads the first of them, the
    // top margin.
    e.settings->BorderlessPrinting = 1;
    const DetailRows rows = page(e);
    EXPECT_EQ(valueOf(rows, " "), "HIST_ITEM_TOPLAYOUT  STEXT_INVALID");
}

// With ConvertOldVersion at 1 the stored width is a position in the model's list, counted from 1;
// at 0 it is the ID of a width. Position 2 thus names the same 17 inch roll that ID 103 names in
// the page rows test. Position 0 and positions past the seventh give the model's default.
TEST_F(HistoryRows, RollWidthsOfOldFavouriteFilesArePositions) {
    model(kAllCapabilities);
    struct Case {
        std::int32_t convertedOld, rollWidth;
        const char* name;
    };
    const Case cases[] = {
        {1, 2, "17 in (432 mm)"},                               // the second of the model's widths
        {1, 1, "14 in (356 mm)"},   {1, 7, "44 in (1118 mm)"},  // the last
        {1, 8, "44 in (1118 mm)"},                              // out of range: the default width
        {1, 0, "44 in (1118 mm)"},  {0, 0, "44 in (1118 mm)"},  // the model's default
        {0, 106, "24 in (610 mm)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.convertedOld << " " << c.rollWidth);
        SetDataList e = entry();
        e.settings->ConvertOldVersion = c.convertedOld;
        e.settings->RollPaperWidth = c.rollWidth;
        EXPECT_EQ(valueOf(page(e), "HIST_ITEM_ROLLWIDTH"), c.name);
    }
}

// Goes through three lists from one entry: a colour image, the same settings over a grey image,
// and the monochrome list, which has rows of its own.
TEST_F(HistoryRows, ColourListsAndTheirCurves) {
    model();
    SetDataList e = entry();
    UISave& s = *e.settings;
    s.Cyan = -5;
    s.Saturation = 12;
    // Says how many of the coordinates below belong to the curve; each point becomes one row.
    s.Curves_RGB_PointNum = 3;
    s.Curves_RGB_X = {0, 128, 255};
    s.Curves_RGB_Y = {0, 140, 255};
    s.Curves_R_PointNum = 40;  // more than a curve holds
    // A negative count is taken as no points, so the green curve adds no row.
    s.Curves_G_PointNum = -1;
    DetailRows rows = color(e);
    EXPECT_EQ(valueOf(rows, "HIST_ITEM_CYAN"), "-5");
    EXPECT_EQ(valueOf(rows, "HIST_ITEM_VIVID"), "12");
    // The first point shares the row that names the curve; the points after it follow in rows
    // named " ".
    EXPECT_EQ(valueOf(rows, "HIST_ITEM_TONECURVE_RGB"), "(0,0)");
    // The position of the curve's first row, from which its other points are reached by offset,
    // since their shared name does not tell them apart.
    const auto curveStart =
        std::find(rows.names.begin(), rows.names.end(), std::string("HIST_ITEM_TONECURVE_RGB")) -
        rows.names.begin();
    EXPECT_EQ(rows.names[curveStart + 1], " ");
    EXPECT_EQ(rows.values[curveStart + 1], "(128,140)");
    EXPECT_EQ(rows.values[curveStart + 2], "(255,255)");
    // The RGB curve takes up three rows, so the next curve starts at offset 3.
    EXPECT_EQ(rows.names[curveStart + 3], "HIST_ITEM_TONECURVE_R");
    // The red curve's count of 40 is held to 16 points, which gives 7 + 3 + 16 = 26 rows.
    EXPECT_EQ(rows.names.size(), 7u + 3u + 16u);  // seven adjustments, RGB and red curves

    // Over a grey image the saturation row stays but turns invalid, although the entry still holds
    // 12.
    model_->setExportImageMode(10);  // a 16-bit grey image
    EXPECT_EQ(valueOf(color(e), "HIST_ITEM_VIVID"), kInvalid);

    // Monochrome replaces the colour adjustments and their curves with the grey list, so the
    // values set above no longer appear.
    s.ColorMode = 2;
    // The preset and the gradation below become part of a text key: 2 gives STEXT_MPH_PRESET_MENU2
    // and 5 gives STEXT_MPH_TONE_MENU5.
    s.ColorBalance = 2;
    s.Gradation = 5;
    s.Mono_WhiteFog = 4;
    // Two points make two rows, the curve's name and one " ", which is why the list ends with " "
    // and its last value is the second point, (245,255).
    s.Curves_Gray_PointNum = 2;
    s.Curves_Gray_X = {10, 245};
    s.Curves_Gray_Y = {0, 255};
    rows = color(e);
    EXPECT_EQ(rows.names, (Strings{"HIST_ITEM_GRAY_PRESET", "HIST_ITEM_GRAY_X", "HIST_ITEM_GRAY_Y",
                                   "HIST_ITEM_GRADATION_TONE", "HIST_ITEM_GAMMA",
                                   "HIST_ITEM_CONTRAST", "HIST_ITEM_HIGHLIGHT", "HIST_ITEM_SHADOW",
                                   "HIST_ITEM_WHITEFOG", "HIST_ITEM_TONECURVE_GRAY", " "}));
    EXPECT_EQ(valueOf(rows, "HIST_ITEM_GRAY_PRESET"), "STEXT_MPH_PRESET_MENU2");
    EXPECT_EQ(valueOf(rows, "HIST_ITEM_GRADATION_TONE"), "STEXT_MPH_TONE_MENU5");
    EXPECT_EQ(rows.values.back(), "(245,255)");
}

TEST_F(HistoryRows, TheBlackInkOfTheMaintenanceList) {
    model(kLegacyModel);
    // Ink system 0 shows the same photo black as 1; of the three values tested, 3 alone gives
    // matte black.
    for (const auto& [inkSystem, ink] :
         {std::pair{3, "MENU_INK_MATBLACK"}, std::pair{1, "MENU_INK_PHOTOBLACK"},
          std::pair{0, "MENU_INK_PHOTOBLACK"}}) {
        SetDataList e = entry();
        e.settings->InkSystem = inkSystem;
        const DetailRows rows = makeMaintenanceRows(context(), e);
        // Compares whole lists, so the ink has to be the single row of the maintenance list.
        EXPECT_EQ(rows.names, Strings{"HIST_ITEM_INKKIND"});
        EXPECT_EQ(rows.values, Strings{ink});
    }
}

// Each setting is named in the details as the print dialog labels it, in the plug-in's own texts:
// the label without its colon; the grey tone's X and Y after the grey tone's label.
TEST_F(HistoryRows, EachSettingIsNamedAsTheDialogLabelsIt) {
    // Uses the texts of the dialog resources instead of the fixture's keys, because the test
    // compares the wording of two places.
    const dialogs::PlugInStrings texts(cf::Bundle::open(DIALOG_RESOURCES));
    const auto label = [&texts](const char* key) { return dialogs_test::settingName(texts, key); };
    // The rows of every list, of an entry in colour and one in monochrome, on the model with
    // every optional row and its disk that deletes and on the one whose disk keeps the data.
    std::set<std::string> basic;
    // These sets hide the fixture's basic() and page(), so the lists below are made by calling the
    // row functions directly. As sets they ignore order and repeated names, which do not matter
    // for looking up a label.
    std::set<std::string> page;
    std::set<std::string> colour;
    std::set<std::string> mono;
    std::set<std::string> maintenance;
    std::vector<std::string> pageValues;
    const auto take = [](const DetailRows& rows, std::set<std::string>& names) {
        names.insert(rows.names.begin(), rows.names.end());
    };
    // Neither model has all the rows: HIST_ITEM_CUTSPEED is missing on the one whose disk keeps
    // data, HIST_ITEM_RECEVE_PRINT on the other. The names of both are therefore merged before the
    // labels are checked.
    for (const std::int32_t printer : {kAllCapabilities, kDiskKeepsData}) {
        model(printer);
        // Made inside the loop because model() has just replaced the model it refers to.
        const DetailContext shown{texts, nullptr, kStat::Get_RegionCode(), *model_};
        SetDataList e = entry();
        UISave& settings = *e.settings;
        // Menu values each menu lists: the printer's own settings.
        settings.AutomaticCutting = 1;
        settings.MediaThickness = 1;
        settings.VacuumStrength = 1;
        settings.CutSpeed = 1;
        take(makeBasicSettingRows(shown, e), basic);
        const DetailRows pageRows = makePageSettingRows(shown, e);
        take(pageRows, page);
        // The page values are kept besides the names because the margins have no name but " ";
        // their labels stand in the values.
        pageValues.insert(pageValues.end(), pageRows.values.begin(), pageRows.values.end());
        take(makeColorSettingRows(shown, e), colour);
        take(makeMaintenanceRows(shown, e), maintenance);
        // Changed after the other lists have been made, so these still describe an entry in
        // colour. The next printer starts from a fresh entry.
        settings.ColorMode = 2;
        settings.ColorBalance = 2;
        settings.Gradation = 5;
        take(makeColorSettingRows(shown, e), mono);
    }

    struct Case {
        // Refers to one of the sets above, so the cases see the names gathered from both printers
        // without copying them.
        const std::set<std::string>& list;
        std::vector<const char*> labels;
    };
    const Case cases[] = {
        {basic,
         {"STEXT_MEDIAPOP_TITLE",
          "STEXT_DT_CUTSPEED_TITLE",
          "STEXT_DT_CALIBRATION_TITLE",
          "STEXT_DT_PAPERTHICK_TITLE",
          "STEXT_DT_PAPER_SUCTION_TITLE",
          "STEXT_DT_MIRROR",
          "STEXT_DT_FORCE_ONEDIRECTION",
          "STEXT_DT_INKIMPACT",
          "STEXT_DT_SSC_CHKBOX_TEXT",
          "STEXT_INPUTRES_TITLE",
          "STEXT_INPUTBIT_TITLE",
          "STEXT_PRINTMODE_TITLE",
          "STEXT_OUTPUT_PROFILE_TITLE",
          "STEXT_PROOF_CHECKBOX",
          "STEXT_INTENT_TITLE",
          "STEXT_CONVERTENGINE_TITLE",
          "STEXT_BLACK_CORECT",
          "STEXT_PAPERCOLOR_SIMULATION",
          "STEXT_COPY_TITLE",
          "STEXT_SHARPNESS_TITLE",
          "STEXT_EXPANDMETHOD_TITLE",
          "STEXT_BACKGROUNDPRINT",
          "STEXT_PRINTAFTER_END",
          "STEXT_OUTPUT_METHOD",
          "STEXT_BOXNUM_TITLE",
          "STEXT_SAVE_DATANAME_TITLE",
          "STEXT_ALLDATA_RECEVE_PRINT"}},
        {page,
         {"STEXT_NOFRAME_PRINT", "STEXT_EXPANTION_REDUCTION", "STEXT_OUTPUT_PAPER_SIZE",
          "STEXT_PRINT_DIRECTION", "STEXT_PRINTLAYOUT_TITLE", "STEXT_ROLLLAYOUT_TITLE",
          "STEXT_PAPERSOURCE_TITLE", "STEXT_ROLLWIDTH_TITLE", "STEXT_AUTOCUT_TITLE",
          "STEXT_NOPRINT_WS"}},
        {colour,
         {"STEXT_CYAN", "STEXT_MAGENTA", "STEXT_YELLOW", "STEXT_GRAY", "STEXT_BLIGHTNESS",
          "STEXT_CONTRAST", "STEXT_VIVID"}},
        {mono,
         {"STEXT_MPH_GRAY_PRESET", "STEXT_MPH_GRADATION_TONE", "STEXT_MPH_BLIGHTNESS",
          "STEXT_MPH_CONTRAST", "STEXT_MPH_HIGHLIGHT", "STEXT_MPH_SHADOW", "STEXT_MPH_WHITEFOG"}},
        {maintenance, {"STEXT_INKKIND_TITLE"}},
    };
    for (const Case& c : cases) {
        for (const char* key : c.labels) {
            // Prints the key as well as the text, so a failure shows which label has no row of the
            // same name.
            EXPECT_TRUE(c.list.contains(label(key))) << key << ": " << label(key);
        }
    }
    // The positions are rows of their own under the layout's, named in their values.
    for (const char* position : {"STEXT_TOPLAYOUT_TITLE", "STEXT_LEFTLAYOUT_TITLE"}) {
        // A margin's value is its label, two spaces and the measure. Matching the beginning leaves
        // the measure itself out of the check.
        const std::string named = label(position) + "  ";
        EXPECT_TRUE(std::any_of(pageValues.begin(), pageValues.end(),
                                [&](const std::string& value) { return value.starts_with(named); }))
            << named;
    }
    for (const char* axis : {"STEXT_MPH_GRAY_X", "STEXT_MPH_GRAY_Y"}) {
        // The X and Y rows carry the preset's label, a space and the axis label, so they are put
        // together here instead of being looked up like the other monochrome labels.
        const std::string name = label("STEXT_MPH_GRAY_PRESET") + " " + label(axis);
        EXPECT_TRUE(mono.contains(name)) << name;
    }
}

}  // namespace
