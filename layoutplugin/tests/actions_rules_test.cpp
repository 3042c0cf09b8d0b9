// The host actions' rules beyond their events: what they read back, the foreground colour around
// a line or fill, the history's trimming, the text fields' limits and the failures they answer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "actions/host_actions.h"
#include "host_objects_fixture.h"
#include "layouthost/host_codes.h"

namespace layout {
namespace {

using layouthost::Descriptor;

// ---- the foreground colour around a line or a fill ----

using ForegroundColourTest = HostObjectsTest;

// The colour the last 'setd' of the foreground colour in a dump sets, as "r g b".
std::string lastColourSet(const std::string& dump) {
    // The last match counts because a line or fill sets the colour twice: first its own, then the
    // user's again.
    const std::size_t at = dump.rfind("property 'Clr ' 'FrgC'");
    if (at == std::string::npos) {
        return "none";
    }
    int red = 0;
    int green = 0;
    int blue = 0;
    // The three searches start at that match, so a component of an earlier event cannot be taken.
    const std::size_t redAt = dump.find("'Rd  ' integer ", at);
    const std::size_t greenAt = dump.find("'Grn ' integer ", at);
    const std::size_t blueAt = dump.find("'Bl  ' integer ", at);
    std::sscanf(dump.c_str() + redAt, "'Rd  ' integer %d", &red);
    std::sscanf(dump.c_str() + greenAt, "'Grn ' integer %d", &green);
    std::sscanf(dump.c_str() + blueAt, "'Bl  ' integer %d", &blue);
    return std::to_string(red) + " " + std::to_string(green) + " " + std::to_string(blue);
}

// Written in the form that lastColourSet answers, red, green and blue with single spaces, so the
// two compare as strings.
const std::string kUserColour =
    std::to_string(kUserRed) + " " + std::to_string(kUserGreen) + " " + std::to_string(kUserBlue);

const PELineToolStr kMark{0.0, 10.0, 20.0, 10.0, 2, 0, 0, 0};

PEFillToolInfoStr edgeFill() {
    PEFillToolInfoStr fill{};
    fill.mode = kFillInRectangle;
    fill.rectangle = {0, 0, 100, 200, kUnitPixels};
    fill.red = 30;
    fill.green = 120;
    fill.blue = 200;
    fill.opacity = 100.0;
    return fill;
}

TEST_F(ForegroundColourTest, IsPutBackAfterAFailedLineOrFill) {
    host.failEvent("Mk  "_id, kOutOfMemory);
    EXPECT_EQ(PELineTool(kMark), kOutOfMemory);
    EXPECT_EQ(lastColourSet(host.dump()), kUserColour);
    // One event sets the line's colour and one puts the user's back, although making the layer
    // between them failed.
    EXPECT_EQ(countLines(host.dump(), "play 'setd'"), 2);

    host.clearDump();
    host.failEvent("Fl  "_id, kOutOfMemory);
    EXPECT_EQ(PEFillTool(edgeFill()), kOutOfMemory);
    EXPECT_EQ(lastColourSet(host.dump()), kUserColour);
    // The rectangle stays selected after a failed fill.
    EXPECT_EQ(countLines(host.dump(), "enumerated 'Ordn' 'None'"), 0);
}

TEST_F(ForegroundColourTest, IsLeftAloneWhenItCannotBeRead) {
    struct Case {
        const char* name;
        Descriptor colour;
    };
    Descriptor withoutBlue;
    withoutBlue.putInteger("Rd  "_id, 1).putInteger("Grn "_id, 2);
    // The empty descriptor stands for an application without a foreground colour, the other for a
    // colour whose blue is missing.
    const Case cases[] = {{"no colour", Descriptor()}, {"no blue", withoutBlue}};
    for (const Case& c : cases) {
        Descriptor app = application();
        // The colour is taken out of the fixture's application first and put in again just for the
        // case that has a partial one.
        app.erase("FrgC"_id);
        if (!c.colour.empty()) {
            app.putObject("FrgC"_id, "RGBC"_id, c.colour);
        }
        host.setObject("capp"_id, app);
        host.clearDump();
        EXPECT_EQ(PELineTool(kMark), layouthost::kHostErrorNoSuchKey) << c.name;
        EXPECT_EQ(PEFillTool(edgeFill()), layouthost::kHostErrorNoSuchKey) << c.name;
        // A colour that cannot be read could not be put back later, so both actions have to stop
        // before they set a colour, make a layer or fill.
        EXPECT_EQ(countLines(host.dump(), "property 'Clr ' 'FrgC'"), 0) << c.name;
        EXPECT_EQ(countLines(host.dump(), "play 'Mk  '"), 0) << c.name;
        EXPECT_EQ(countLines(host.dump(), "play 'Fl  '"), 0) << c.name;
    }
}

TEST_F(ForegroundColourTest, AReadFillsTheColoursReadBeforeAFailure) {
    Descriptor withoutBlue;
    withoutBlue.putInteger("Rd  "_id, 1).putInteger("Grn "_id, 2);
    Descriptor app = application();
    app.putObject("FrgC"_id, "RGBC"_id, withoutBlue);
    host.setObject("capp"_id, app);
    // The value -1 marks an output as unwritten. Red and green are stored before the missing blue
    // is met, so blue alone keeps it.
    int32_t red = -1;
    int32_t green = -1;
    int32_t blue = -1;
    EXPECT_EQ(PEPaletteColorGet(&red, &green, &blue, "FrgC"_id), layouthost::kHostErrorNoSuchKey);
    EXPECT_EQ(red, 1);
    EXPECT_EQ(green, 2);
    EXPECT_EQ(blue, -1);
}

// ---- history ----

using HistoryTest = HostObjectsTest;

TEST_F(HistoryTest, DeletingAllStatesKeepsOne) {
    struct Case {
        int32_t states;
        int deletions;
    };
    // One state is kept, so 5 states take 4 deletions and 1 state takes none; the select is played
    // either way.
    for (const Case c : {Case{1, 0}, Case{5, 4}}) {
        host.setObject("HstS"_id, historyState(c.states));
        host.clearDump();
        EXPECT_EQ(PEHistroyAllDelete(), 0);
        EXPECT_EQ(countLines(host.dump(), "play 'slct'"), 1) << c.states;
        EXPECT_EQ(countLines(host.dump(), "play 'Dlt '"), c.deletions) << c.states;
    }
}

TEST_F(HistoryTest, DeletingAllStatesStopsAtAFailedReadOrSelect) {
    // The first step is the read of the history, so nothing has been played when it fails.
    host.failAt(1, kOutOfMemory);
    EXPECT_EQ(PEHistroyAllDelete(), kOutOfMemory);
    EXPECT_EQ(countLines(host.dump(), "play"), 0);

    host.clearDump();
    host.failEvent("slct"_id, kOutOfMemory);
    EXPECT_EQ(PEHistroyAllDelete(), kOutOfMemory);
    EXPECT_EQ(countLines(host.dump(), "play 'Dlt '"), 0);

    // The deletions' own failures do not change the answer.
    host.clearDump();
    host.failEvent("Dlt "_id, kOutOfMemory);
    EXPECT_EQ(PEHistroyAllDelete(), 0);
    // A second deletion is still tried after a failed one.
    EXPECT_EQ(countLines(host.dump(), "play 'Dlt '"), 2);
}

// ---- the current document ----

using GettingDocumentTest = HostObjectsTest;

TEST_F(GettingDocumentTest, ReadsModeProfileAndTheOtherProperties) {
    struct Case {
        const char* name;
        HostTypeID modeType;
        HostTypeID mode;
        HostTypeID manage;
        uint32_t colorSpace;
        const char* profile;
    };
    // A managed document answers its own profile. An unmanaged one answers the working space of
    // its mode, with different profiles for RGBC, ECMY and Gryc. Lab gets an empty profile, and a
    // mode enumerated under a type other than ClrS counts as unknown, which gives null as the
    // colour space and an empty profile.
    const Case cases[] = {
        {"managed", "ClrS"_id, "RGBC"_id, "Mngd"_id, "RGBC"_id, "Adobe RGB (1998)"},
        {"rgb working space", "ClrS"_id, "RGBC"_id, "None"_id, "RGBC"_id, "sRGB IEC61966-2.1"},
        {"cmyk working space", "ClrS"_id, "ECMY"_id, "None"_id, "ECMY"_id, "Coated FOGRA39"},
        {"grey working space", "ClrS"_id, "Gryc"_id, "None"_id, "Gryc"_id, "Dot Gain 20%"},
        {"lab has none", "ClrS"_id, "LbCl"_id, "None"_id, "LbCl"_id, ""},
        {"mode of another type", "BlnM"_id, "RGBC"_id, "None"_id, "null"_id, ""},
    };
    for (const Case& c : cases) {
        Descriptor doc = document();
        doc.putEnumerated("Md  "_id, c.modeType, c.mode);
        doc.putEnumerated(id("manage"), id("manage"), c.manage);
        host.setObject("Dcmn"_id, doc);
        PEGettingDocumentInfoStr info{};
        // The old text shows whether the rows without a profile really empty the field instead of
        // leaving it.
        std::strcpy(info.ProfileDesc, "stale");
        ASSERT_EQ(PEGettingDocument(&info), 0) << c.name;
        EXPECT_EQ(info.ColorSpace, c.colorSpace) << c.name;
        EXPECT_STREQ(info.ProfileDesc, c.profile) << c.name;
        EXPECT_EQ(info.sizeUnit, kUnitRulerPoints) << c.name;
        // These are points: 288 is 4 inches, or 1200 pixels at 300 per inch, and 216 is 3 inches,
        // or 900 pixels.
        EXPECT_EQ(info.Width, 288.0) << c.name;
        EXPECT_EQ(info.Height, 216.0) << c.name;
        EXPECT_EQ(info.Resolution, 300.0) << c.name;
        EXPECT_STREQ(info.Title, "Beach.tif") << c.name;
        EXPECT_EQ(info.NumberOfChannels, 3) << c.name;
        EXPECT_EQ(info.NumberOfLayers, 2) << c.name;
        EXPECT_EQ(info.Depth, 8) << c.name;
        EXPECT_EQ(info.DocumentID, 1234) << c.name;
    }
}

TEST_F(GettingDocumentTest, AResolutionInAnotherUnitAnswersOne) {
    Descriptor doc = document();
    doc.putUnitFloat("Rslt"_id, "#Pxl"_id, 300.0);
    host.setObject("Dcmn"_id, doc);
    PEGettingDocumentInfoStr info{};
    EXPECT_EQ(PEGettingDocument(&info), kLayoutResolutionUnitNotRsl);
    // The title is still empty, so the action gave up on the unit before it stored a title.
    EXPECT_EQ(info.Title[0], '\0');
}

TEST_F(GettingDocumentTest, ALongTitleIsCutWholeCharactersFirstAndStaysTerminated) {
    const std::string kanji = "\xE6\x97\xA5\xE6\x9C\xAC";  // two characters of three bytes
    struct Case {
        const char* name;
        std::string title;
        std::string expected;
    };
    // The title keeps at most 254 bytes. After 253 letters a three-byte character would need 256,
    // so it is dropped whole and 253 bytes remain. After 251 letters it ends exactly at 254 and
    // stays, while what follows is cut.
    const Case cases[] = {
        {"ascii", std::string(300, 'a'), std::string(254, 'a')},
        {"character across the cut", std::string(253, 'a') + kanji + std::string(41, 'b'),
         std::string(253, 'a')},
        {"character ending at the cut", std::string(251, 'a') + kanji + "cc",
         std::string(251, 'a') + kanji.substr(0, 3)},
        {"fits", "Beach " + kanji, "Beach " + kanji},
    };
    for (const Case& c : cases) {
        Descriptor doc = document();
        doc.putString("Ttl "_id, c.title);
        host.setObject("Dcmn"_id, doc);
        PEGettingDocumentInfoStr info;
        // Filling the record with x removes the zero bytes that would hide a missing terminator.
        // The search for one below has to succeed before the title is read as a string, or that
        // read would run past the field.
        std::memset(&info, 'x', sizeof info);
        ASSERT_EQ(PEGettingDocument(&info), 0) << c.name;
        ASSERT_NE(std::memchr(info.Title, '\0', sizeof info.Title), nullptr) << c.name;
        EXPECT_EQ(std::string(info.Title), c.expected) << c.name;
    }
}

// ---- the current layer ----

using LayerInfoTest = HostObjectsTest;

TEST_F(LayerInfoTest, TheBackgroundKeepsItsPreserveTransparency) {
    // 7 is neither 0 nor 1, so it tells a field left unwritten, as for the background, from either
    // real answer.
    constexpr uint8_t kUnread = 7;
    for (const bool background : {true, false}) {
        host.setObject("Lyr "_id, layer(background));
        PEGetLayerInfoInfoStr info{};
        info.preserveTransparency = kUnread;
        ASSERT_EQ(PEGetLayerInfo(&info), 0);
        EXPECT_EQ(info.background, background ? 1 : 0);
        EXPECT_EQ(info.preserveTransparency, background ? kUnread : 1);
        EXPECT_STREQ(info.name, "Front");
        EXPECT_EQ(info.visible, 1);
        EXPECT_EQ(info.blendMode, "Nrml"_id);
        EXPECT_EQ(info.opacity, 255);
        EXPECT_EQ(info.layerID, 7);
        EXPECT_EQ(info.layerEffectsVisible, 1);
        EXPECT_EQ(info.globalAngle, 120);
        EXPECT_EQ(info.fillOpacity, 204);
        EXPECT_EQ(info.boundsUnit, kUnitPixels);
        EXPECT_EQ(info.bounds.top, 10.0);
        EXPECT_EQ(info.bounds.right, 620.0);
    }
}

TEST_F(LayerInfoTest, ABlendModeOfAnotherTypeIsNull) {
    Descriptor lyr = layer();
    // The mode is stored under a type that is not the one for blend modes; the action then reports
    // null for it and still succeeds.
    lyr.putEnumerated("Md  "_id, "Ornt"_id, "Nrml"_id);
    host.setObject("Lyr "_id, lyr);
    PEGetLayerInfoInfoStr info{};
    ASSERT_EQ(PEGetLayerInfo(&info), 0);
    EXPECT_EQ(info.blendMode, "null"_id);
}

using ImgLangeTest = HostObjectsTest;

TEST_F(ImgLangeTest, ReadsTheBoundsInTheHostsUnitAndNeverFreesTheCallersLayer) {
    Descriptor box = bounds(1, 2, 3, 4);
    // The record has one unit for its four edges, and the unit expected below is the one given to
    // the right edge here.
    box.putUnitFloat("Rght"_id, "#Rlt"_id, 4);
    Descriptor lyr;
    lyr.putObject(id("bounds"), id("bounds"), box);
    HostActionDescriptor given = host.makeDescriptor(lyr);
    PEGetImgLangeStr read{};
    // Millimetres are asked for, yet the numbers are expected as stored and the unit as the
    // descriptor has it: nothing is converted.
    EXPECT_EQ(PEGetImgLange(given, &read, kUnitMillimetres), 0);
    EXPECT_EQ(read.top, 1.0);
    EXPECT_EQ(read.left, 2.0);
    EXPECT_EQ(read.bottom, 3.0);
    EXPECT_EQ(read.right, 4.0);
    EXPECT_EQ(read.unit, kUnitRulerPoints);
    // The empty dump shows that the bounds came from the given descriptor, without a read of the
    // host's layer.
    EXPECT_EQ(host.dump(), "");
    // The descriptor is still alive because it belongs to the caller, who frees it on the next
    // line.
    ASSERT_NE(host.descriptorOf(given), nullptr);
    sPSActionDescriptor->Free(given);
}

TEST_F(ImgLangeTest, BoundsThatCannotBeReadZeroTheRecordAndAnswerTheError) {
    // One layer lacks its bounds altogether, the other lacks one edge; in the second case the
    // edges that could be read must come back as zero too.
    Descriptor withoutBottom = bounds(1, 2, 3, 4);
    withoutBottom.erase("Btom"_id);
    Descriptor noBounds = layer();
    noBounds.erase(id("bounds"));
    Descriptor partial = layer();
    partial.putObject(id("bounds"), id("bounds"), withoutBottom);
    for (const Descriptor& lyr : {noBounds, partial}) {
        host.setObject("Lyr "_id, lyr);
        // The nines make sure that the zeros below were written by the call.
        PEGetImgLangeStr read{9, 9, 9, 9, "#Pxl"_id};
        EXPECT_EQ(PEGetImgLange(nullptr, &read, kUnitPixels), layouthost::kHostErrorNoSuchKey);
        EXPECT_EQ(read.top, 0.0);
        EXPECT_EQ(read.left, 0.0);
        EXPECT_EQ(read.bottom, 0.0);
        EXPECT_EQ(read.right, 0.0);
        EXPECT_EQ(read.unit, 0u);
    }
    // Without a current layer the record is left as it was.
    host.clearDump();
    host.failAt(1, kOutOfMemory);
    PEGetImgLangeStr untouched{9, 9, 9, 9, "#Pxl"_id};
    EXPECT_EQ(PEGetImgLange(nullptr, &untouched, kUnitPixels), kOutOfMemory);
    EXPECT_EQ(untouched.top, 9.0);
}

// ---- the host's version, folders and preference ----

using HostReadersTest = HostObjectsTest;

TEST_F(HostReadersTest, TheVersionAsTextAndAsANumberBelowTheNextMajor) {
    struct Case {
        int32_t major;
        int32_t minor;
        const char* text;
        double number;
    };
    // The minor number is written behind the point as digits, so 11 and 10 give the text 11.10 and
    // the number 11.1. For 12 and 1 the number is 12.0, the same as for 12 and 0, so the text
    // alone tells these two apart.
    const Case cases[] = {
        {12, 1, "12.1", 12.0}, {11, 5, "11.5", 11.5},   {12, 0, "12.0", 12.0},
        {11, 9, "11.9", 11.9}, {11, 10, "11.10", 11.1}, {11, 25, "11.25", 11.25},
    };
    for (const Case& c : cases) {
        Descriptor version;
        version.putInteger("VrsM"_id, c.major).putInteger("VrsN"_id, c.minor);
        Descriptor app = application();
        app.putObject("HstV"_id, "HstV"_id, version);
        host.setObject("capp"_id, app);
        char text[kHostVersionTextSize];
        double number = -1;
        ASSERT_EQ(PEGetHostVersion(text, &number), 0);
        EXPECT_STREQ(text, c.text);
        EXPECT_DOUBLE_EQ(number, c.number) << c.text;
        EXPECT_LT(number, c.major + 1.0) << c.text;
    }
    // Null is accepted for both outputs at once.
    EXPECT_EQ(PEGetHostVersion(nullptr, nullptr), 0);
}

TEST_F(HostReadersTest, FoldersComeBackAsFullPaths) {
    char path[64] = "garbage";
    EXPECT_EQ(PEGetAdditionalPluginPath(path, sizeof path), 0);
    EXPECT_STREQ(path, "/usr/lib");
    EXPECT_EQ(PEGetPreferencesFolderPath(path, sizeof path), 0);
    EXPECT_STREQ(path, "/etc");
    EXPECT_EQ(PEGetPhotoshopPath(path, sizeof path), 0);
    EXPECT_STREQ(path, "/usr/bin");
    EXPECT_EQ(PEGetAdditionalPluginPath(nullptr, 0), static_cast<int32_t>(kLayoutParm));
}

TEST_F(HostReadersTest, NoAdditionalPluginsFolderAnswersOne) {
    Descriptor plugins;
    // With this flag off, the action answers its own code in place of a path and leaves the buffer
    // as it was.
    plugins.putBoolean("AdPl"_id, false);
    Descriptor app = application();
    app.putObject("PlgP"_id, "PlgP"_id, plugins);
    host.setObject("capp"_id, app);
    char path[64] = "kept";
    EXPECT_EQ(PEGetAdditionalPluginPath(path, sizeof path), kLayoutNoAdditionalPlugins);
    EXPECT_STREQ(path, "kept");
}

TEST_F(HostReadersTest, TheTabsPreference) {
    uint8_t tabs = 0;
    EXPECT_EQ(PEGetPrefDocsAsTabs(&tabs), 0);
    EXPECT_EQ(tabs, 1);
    host.clearDump();
    host.failAt(1, kOutOfMemory);
    // 9 is not an answer the preference gives, so it shows that a failed read leaves the output
    // alone.
    tabs = 9;
    EXPECT_EQ(PEGetPrefDocsAsTabs(&tabs), kOutOfMemory);
    EXPECT_EQ(tabs, 9);
}

// ---- selection ----

using SelectionTest = HostObjectsTest;

TEST_F(SelectionTest, AFailedSelectionSkipsTheCropAndTheFill) {
    const PEGetImgLangeStr rectangle{0, 0, 10, 10, kUnitPixels};
    // The rectangle is selected by a setd event, which is why failing setd stops the crop before
    // it is played.
    host.failEvent("setd"_id, kOutOfMemory);
    EXPECT_EQ(PESelectAreaCrop(&rectangle), kOutOfMemory);
    EXPECT_EQ(countLines(host.dump(), "play 'Crop'"), 0);

    host.clearDump();
    host.failEvent("setd"_id, kOutOfMemory);
    EXPECT_EQ(PEFillTool(edgeFill()), kOutOfMemory);
    // The failed setd is the whole of it: no fill follows, and no event to deselect.
    EXPECT_EQ(countLines(host.dump(), "play"), 1);

    // A failed crop keeps the selection.
    host.clearDump();
    host.failEvent("Crop"_id, kOutOfMemory);
    EXPECT_EQ(PESelectAreaCrop(&rectangle), kOutOfMemory);
    EXPECT_EQ(countLines(host.dump(), "enumerated 'Ordn' 'None'"), 0);
}

TEST_F(SelectionTest, ARectangleFillAtTheOriginStartsOnePixelIn) {
    PEFillToolInfoStr fill = edgeFill();
    fill.rectangle = {0, 0, 50, 80, kUnitPixels};
    EXPECT_EQ(PEFillTool(fill), 0);
    // The rectangle's corner at 0, 0 becomes a fill position of 1, 1, one pixel inside on both
    // axes.
    EXPECT_EQ(countLines(host.dump(), "'Hrzn' unitfloat '#Pxl' 1"), 1);
    EXPECT_EQ(countLines(host.dump(), "'Vrtc' unitfloat '#Pxl' 1"), 1);
}

// ---- text layer and web export ----

using TextAndExportTest = HostObjectsTest;

TEST_F(TextAndExportTest, TextRangesSpanTheTextsBytes) {
    struct Case {
        const char* text;
        int bytes;
    };
    // Bytes count, not characters: the second text has three characters of 3 bytes, so its ranges
    // end at 9. The empty text gives ranges from 0 to 0.
    const Case cases[] = {{"ABCDEFGHIJ", 10}, {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 9}, {"", 0}};
    for (const Case& c : cases) {
        host.clearDump();
        const PEMakeTextLayerInfoStr info{c.text, 0, 0, "Left"_id, 12, 0, 0, 0, "DejaVuSans"};
        EXPECT_EQ(PEMakeTextLayer(&info), 0);
        const std::string to = "'T   ' integer " + std::to_string(c.bytes) + "\n";
        // The line break is cut off again because the text is looked for within a line. Two
        // matches are expected, as two ranges in the played event run from 0 to the end of the
        // text.
        EXPECT_EQ(countLines(host.dump(), to.substr(0, to.size() - 1)), 2) << c.text;
        EXPECT_EQ(countLines(host.dump(), "'From' integer 0"), 2) << c.text;
    }
}

TEST_F(TextAndExportTest, NoExportWithoutAnAliasOfThePath) {
    // The folder does not exist, so no alias can be made, and the error comes back before an event
    // is played.
    const PESaveForWebInfoStr info{"/no/such/folder/preview.jpg", 55};
    EXPECT_EQ(PESaveForWeb(&info), layouthost::kHostErrorFileNotFound);
    EXPECT_EQ(host.dump(), "");
}

}  // namespace
}  // namespace layout
