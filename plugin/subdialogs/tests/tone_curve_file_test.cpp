// Tone-curve files in temporary folders: the saved bytes of both modes, what the loader takes and
// refuses, the first MiB it reads, every saved file loading back unchanged, and saves that fail
// without touching the user's file.
#include "subdialogs/tone_curve_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

#include "plugin_error_codes.h"
#include "support/bounded_call.h"
#include "support/file_size_limit.h"
#include "support/temporary_folder.h"
#include "tone_curve_fixture.h"

namespace {

using subdialogs::parseToneCurveText;
using subdialogs::readToneCurveFile;
using subdialogs::saveToneCurveFile;
using subdialogs_test::contents;
using subdialogs_test::kGrey;
using subdialogs_test::pointsOf;

/// Far longer than reading a short file takes: a reader still running then waits for a writer.
constexpr std::chrono::milliseconds kReadLimit{5000};

// Also serves as valid loader input. Each line ends in CR LF, the only line end the loader takes:
// the same four lines with bare LF are among the refused texts below.
constexpr char kIdentityColour[] =
    "ToneCurveMaster=0,0 255,255\r\n"
    "ToneCurveRed=0,0 255,255\r\n"
    "ToneCurveGreen=0,0 255,255\r\n"
    "ToneCurveBlue=0,0 255,255\r\n";

// Overwrites the count and the first entries only; later entries keep what they held, so curves
// are compared through pointsOf, which stops at the count. The size is not checked: pass no more
// points than a channel's arrays hold.
void setPoints(ToneCurveValues& values, int c, std::vector<std::pair<int, int>> points) {
    values.pointCount[c] = static_cast<std::int32_t>(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        values.x[c][i] = points[i].first;
        values.y[c][i] = points[i].second;
    }
}

// All five channels, the grey one included, run straight from (0,0) to (255,255). The shown
// channel and the selected points keep the defaults of ToneCurveValues.
ToneCurveValues identities() {
    ToneCurveValues values;
    for (int c = 0; c < kModelCurveChannels; ++c) {
        setPoints(values, c, {{0, 0}, {255, 255}});
    }
    return values;
}

// The stream is a temporary, so it is flushed and closed when the statement ends and the caller
// can read the file at once. Binary mode keeps each CR LF as it was given; an earlier file at the
// path is truncated.
void write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Curves the loader must be able to take back: from two points up to the channel's maximum, with
// distinct ascending inputs and outputs anywhere in 0 to 255, so the curves may rise and fall.
ToneCurveValues randomCurves(std::mt19937& random) {
    ToneCurveValues values;
    std::uniform_int_distribution<int> countOf(2, kModelCurvePoints);
    std::uniform_int_distribution<int> value(0, 255);
    for (int c = 0; c < kModelCurveChannels; ++c) {
        std::set<int> inputs;
        const int count = countOf(random);
        // The set drops repeated inputs and keeps the rest sorted, so drawing goes on until enough
        // different ones are in. This ends only while kModelCurvePoints is no more than the 256
        // values there are to draw.
        while (static_cast<int>(inputs.size()) < count) {
            inputs.insert(value(random));
        }
        std::vector<std::pair<int, int>> points;
        for (int x : inputs) {
            points.emplace_back(x, value(random));
        }
        setPoints(values, c, points);
        // The last point, and channel 3 below, mostly differ from what the round-trip test puts in
        // the loaded values, so a mix-up of the two would show.
        values.selectedPoint[c] = count - 1;
    }
    values.channel = 3;
    return values;
}

TEST(ToneCurveFile, IdentityCurvesInColourAreTheFourKeyedLinesOf110Bytes) {
    testsupport::TemporaryFolder folder;
    const auto path = folder / "curves.txt";
    ASSERT_EQ(saveToneCurveFile(path, identities(), false), 0);
    const std::string saved = contents(path);
    EXPECT_EQ(saved, kIdentityColour);
    // The lines take 29, 26, 28 and 27 bytes: for the master, 16 for the key and equals sign, 11
    // for "0,0 255,255" and 2 for the line end. The number pins the size apart from the constant.
    EXPECT_EQ(saved.size(), 110u);
}

TEST(ToneCurveFile, MonochromeWritesTheGreyPointsAndFixedIdentityLines) {
    testsupport::TemporaryFolder folder;
    const auto path = folder / "grey.txt";
    ToneCurveValues values = identities();
    // Four points unlike the identity on the grey channel, while the master keeps the identity.
    // The expected first line can therefore only come from the grey channel, although its key
    // names the master.
    setPoints(values, kGrey, {{0, 10}, {64, 80}, {200, 190}, {255, 240}});
    setPoints(values, 1, {{0, 0}, {100, 30}, {255, 255}});  // not written in the monochrome mode
    ASSERT_EQ(saveToneCurveFile(path, values, true), 0);
    EXPECT_EQ(contents(path),
              "ToneCurveMaster=0,10 64,80 200,190 255,240\r\n"
              "ToneCurveRed=0,0 255,255\r\n"
              "ToneCurveGreen=0,0 255,255\r\n"
              "ToneCurveBlue=0,0 255,255\r\n");

    // Loaded in a colour mode: the master takes the grey points, red, green and blue the identity.
    ToneCurveValues colour;
    // Green starts with three points, so the check below proves that loading replaced it with the
    // file's two and did not merely leave an identity in place.
    setPoints(colour, 2, {{0, 0}, {50, 90}, {255, 255}});
    // The file was saved in monochrome and is read in colour here, which moves the grey points
    // into channel 0.
    ASSERT_TRUE(parseToneCurveText(contents(path), false, colour));
    EXPECT_EQ(pointsOf(colour, 0), pointsOf(values, kGrey));
    for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(pointsOf(colour, c), (std::vector<std::pair<int, int>>{{0, 0}, {255, 255}}));
    }
}

TEST(ToneCurveFile, EveryFileTheSaverWritesLoadsBackUnchanged) {
    testsupport::TemporaryFolder folder;
    // A fixed seed draws the same curves on each run, so a round that fails can be repeated;
    // SCOPED_TRACE names the round.
    std::mt19937 random(1107);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // Even rounds save and load in colour, odd ones in monochrome: ten of each.
        const bool monochrome = round % 2 == 1;
        const ToneCurveValues saved = randomCurves(random);
        const auto path = folder / ("curves" + std::to_string(round));
        ASSERT_EQ(saveToneCurveFile(path, saved, monochrome), 0);
        const auto text = readToneCurveFile(path);
        ASSERT_TRUE(text.has_value());

        // Starting from identities makes it visible which channels the loader wrote: those outside
        // the mode must still hold two points after loading.
        ToneCurveValues loaded = identities();
        loaded.channel = 1;
        loaded.selectedPoint[0] = 1;
        ASSERT_TRUE(parseToneCurveText(*text, monochrome, loaded));
        // Colour covers channels 0 to 3, monochrome channel 4 alone. In a monochrome round the
        // random curves of channels 0 to 3 are lost on saving, and the loaded values keep their
        // identities there.
        const int first = monochrome ? kGrey : 0;
        const int last = monochrome ? kGrey : 3;
        for (int c = 0; c < kModelCurveChannels; ++c) {
            const bool read = c >= first && c <= last;
            EXPECT_EQ(pointsOf(loaded, c), read ? pointsOf(saved, c) : pointsOf(identities(), c))
                << "channel " << c;
        }
        // The channel and the selected points are the dialog's, not the file's.
        EXPECT_EQ(loaded.channel, 1);
        EXPECT_EQ(loaded.selectedPoint[0], 1);
    }
}

// Apart from the LF, line-count and empty texts, each case spoils one thing in otherwise good
// text, so the refusal can be laid to that rule. A new rule of the loader needs its own case here.
TEST(ToneCurveFile, TextsThatAreNotToneCurvesAsAWholeAreRefusedAndChangeNothing) {
    const std::string red = "ToneCurveRed=0,0 255,255\r\n";
    const std::string green = "ToneCurveGreen=0,0 255,255\r\n";
    const std::string blue = "ToneCurveBlue=0,0 255,255\r\n";
    const std::string rest = red + green + blue;
    std::string seventeen = "ToneCurveMaster=";
    for (int i = 0; i < 17; ++i) {
        // The points run from 0,0 to 240,240 in steps of 15, all in range, and no blank follows
        // the last. That leaves their number as the only ground for refusal.
        seventeen += std::to_string(i * 15) + "," + std::to_string(i * 15) + (i < 16 ? " " : "");
    }
    struct Case {
        const char* what;
        std::string text;
        bool monochrome;
    };
    // Three cases guard less obvious rules. The 256 on the blue line comes after three good lines,
    // so nothing may be stored before the whole text has passed. The overlong number is 255, in
    // range, and is refused for its digits alone. In the monochrome case with three lines the
    // first is good, yet the missing fourth still refuses the text.
    const Case cases[] = {
        {"LF line ends",
         "ToneCurveMaster=0,0 255,255\nToneCurveRed=0,0 255,255\n"
         "ToneCurveGreen=0,0 255,255\nToneCurveBlue=0,0 255,255\n",
         false},
        {"three lines", "ToneCurveMaster=0,0 255,255\r\n" + red + green, false},
        {"three lines, monochrome", "ToneCurveMaster=0,0 255,255\r\n" + red + green, true},
        {"an input of 256", "ToneCurveMaster=0,0 256,255\r\n" + rest, false},
        {"an output of 256", "ToneCurveMaster=0,0 255,256\r\n" + rest, false},
        {"256 on the blue line",
         "ToneCurveMaster=0,0 255,255\r\n" + red + green + "ToneCurveBlue=0,0 128,256 255,255\r\n",
         false},
        {"a line longer than its buffer",
         "ToneCurveMaster=0,0 " + std::string(1100, ' ') + "255,255\r\n" + rest, false},
        {"seventeen points", seventeen + "\r\n" + rest, false},
        {"a number longer than the parser's",
         "ToneCurveMaster=0,0 0000000000000000255,255\r\n" + rest, false},
        {"one point", "ToneCurveMaster=0,0\r\n" + rest, false},
        {"an output before any input", "ToneCurveMaster= 0,0 255,255\r\n" + rest, false},
        {"a wrong key",
         "ToneCurveMaster=0,0 255,255\r\nToneCurveRad=0,0 255,255\r\n" + green + blue, false},
        {"keys out of order", "ToneCurveMaster=0,0 255,255\r\n" + green + red + blue, false},
        {"a grey line that is no curve", "ToneCurveMaster=12\r\n" + rest, true},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToneCurveValues values = identities();
        // Both the master and the grey channel get a curve that none of the texts contains,
        // because the colour mode writes the first and the monochrome mode the second. A partial
        // load in either mode would then differ from the copy taken below.
        setPoints(values, 0, {{0, 5}, {128, 140}, {255, 250}});
        setPoints(values, kGrey, {{0, 5}, {128, 140}, {255, 250}});
        const ToneCurveValues before = values;
        EXPECT_FALSE(parseToneCurveText(c.text, c.monochrome, values));
        EXPECT_EQ(values, before);
    }
}

TEST(ToneCurveFile, TheLoaderTakesWhatItsRulesAllow) {
    const std::string rest =
        "ToneCurveRed=0,0 255,255\r\nToneCurveGreen=0,0 255,255\r\n"
        "ToneCurveBlue=0,0 255,255\r\n";
    using Points = std::vector<std::pair<int, int>>;
    struct Case {
        const char* what;
        std::string firstLine;
        Points master;
    };
    // The character after a number decides which half of a pair it is. In these cases a comma,
    // minus, semicolon or byte above 0x7F ends an input; a blank, tab, exclamation mark or the
    // line's end ends an output. So in "0,0 7 255,255" the 0 before the comma is an input, the
    // next 0 its output, and the 7 before a blank replaces that output, giving (0,7). A trailing
    // blank likewise makes the line's end close an empty output, which turns (255,250) into
    // (255,0).
    const Case cases[] = {
        {"a blank after the last pair ends an empty output: 0",
         "0,0 128,90 255,250 ",
         {{0, 0}, {128, 90}, {255, 0}}},
        {"a number after a pair's output is that pair's output",
         "0,0 7 255,255",
         {{0, 7}, {255, 255}}},
        {"inputs descending are taken as they stand",
         "0,0 200,10 100,20 255,255",
         {{0, 0}, {200, 10}, {100, 20}, {255, 255}}},
        {"an input repeated is taken as it stands",
         "0,0 100,10 100,20 255,255",
         {{0, 0}, {100, 10}, {100, 20}, {255, 255}}},
        {"a minus ends an input", "0-3 255-250", {{0, 3}, {255, 250}}},
        {"tabs and other separators", "0;3\t100,90!255,250", {{0, 3}, {100, 90}, {255, 250}}},
        {"inputs need not reach the ends", "10,20 200,180", {{10, 20}, {200, 180}}},
        {"an empty output reads 0", "0, 255,255", {{0, 0}, {255, 255}}},
        {"a byte above 0x7F ends an input",
         "0,0 128\xe9"
         "90 255,255",
         {{0, 0}, {128, 90}, {255, 255}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToneCurveValues values = identities();
        // The other three lines stay valid, as the colour mode reads them too; only the master's
        // text varies.
        ASSERT_TRUE(
            parseToneCurveText("ToneCurveMaster=" + c.firstLine + "\r\n" + rest, false, values));
        EXPECT_EQ(pointsOf(values, 0), c.master);
    }

    // The monochrome mode needs the four keyed lines but reads only the first.
    ToneCurveValues grey = identities();
    // The red, green and blue lines hold no usable points, which the colour mode would refuse;
    // here their keys and line ends are enough. Text after the fourth line is ignored.
    ASSERT_TRUE(
        parseToneCurveText("ToneCurveMaster=0,9 255,99\r\nToneCurveRed=junk 999\r\n"
                           "ToneCurveGreen=\r\nToneCurveBlue=-\r\ntrailing text",
                           true, grey));
    EXPECT_EQ(pointsOf(grey, kGrey), (Points{{0, 9}, {255, 99}}));
    // The line is keyed as the master, but in monochrome its points go to the grey channel and
    // channel 0 stays as it was.
    EXPECT_EQ(pointsOf(grey, 0), pointsOf(identities(), 0));
}

TEST(ToneCurveFile, OnlyTheFirstMiBIsRead) {
    testsupport::TemporaryFolder folder;
    const auto path = folder / "large.txt";
    // With twice the limit as filler the file is longer than the limit whatever its value, so the
    // size read must equal the limit exactly.
    const std::string filler(2 * subdialogs::kToneCurveFileReadLimit, 'x');
    write(path, kIdentityColour + filler);
    const auto text = readToneCurveFile(path);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->size(), subdialogs::kToneCurveFileReadLimit);
    EXPECT_TRUE(text->starts_with(kIdentityColour));
    ToneCurveValues values = identities();
    // Two points, as many as the identity has, so loading overwrites both and no third entry is
    // left behind to upset the comparison with identities().
    setPoints(values, 0, {{0, 5}, {255, 250}});
    EXPECT_TRUE(parseToneCurveText(*text, false, values));
    EXPECT_EQ(values, identities());
}

TEST(ToneCurveFile, FilesThatCannotBeReadGiveNothing) {
    testsupport::TemporaryFolder folder;
    write(folder / "empty.txt", "");
    write(folder / "unreadable.txt", kIdentityColour);
    // The content is a good curve, so only the missing read permission can make the loader give
    // nothing. This needs a test user bound by permission bits; root would read the file.
    std::filesystem::permissions(folder / "unreadable.txt", std::filesystem::perms::owner_write);
    const std::string longName(200, 'n');
    std::filesystem::path deep = folder.path();
    // Five folders of 200 characters add 1005 to the path with their separators. Each name stays
    // below the usual limit of 255, so the path's length alone is at issue.
    for (int i = 0; i < 5; ++i) {
        deep /= longName;
    }
    std::filesystem::create_directories(deep);
    write(deep / "curves.txt", kIdentityColour);
    // The file exists and is a good curve, so the refusal counts only if its path really is over
    // the limit. Should the limit be raised, this says why the test no longer holds.
    ASSERT_GT((deep / "curves.txt").string().size(), subdialogs::kToneCurvePathLimit);

    for (const auto& path : {folder / "empty.txt", folder / "unreadable.txt",
                             folder / "missing.txt", deep / "curves.txt"}) {
        SCOPED_TRACE(path.filename().string());
        EXPECT_FALSE(readToneCurveFile(path).has_value());
    }
}

TEST(ToneCurveFile, APipeADeviceOrAFolderAtTheNameGivesNothingAtOnce) {
    testsupport::TemporaryFolder folder;
    // The pipe has no writer, and an ordinary open for reading would wait for one without end.
    ASSERT_EQ(::mkfifo((folder / "pipe.txt").c_str(), 0600), 0);
    std::filesystem::create_directory(folder / "folder.txt");
    for (const auto& path :
         {folder / "pipe.txt", std::filesystem::path("/dev/zero"), folder / "folder.txt"}) {
        SCOPED_TRACE(path.string());
        // Run under a time limit so that a hanging reader fails the test instead of stopping the
        // whole run. Only kTrue passes: the reader came back in time and with nothing. /dev/zero
        // would otherwise supply bytes without end.
        EXPECT_EQ(testsupport::runBounded([&path] { return !readToneCurveFile(path).has_value(); },
                                          kReadLimit),
                  testsupport::BoundedOutcome::kTrue);
    }
}

TEST(ToneCurveFile, AFailedSaveAnswersItsCodeAndLeavesTheUsersFileAsItWas) {
    namespace fs = std::filesystem;
    using namespace plugin_error_codes;
    testsupport::TemporaryFolder folder;
    const std::string previous = "the user's earlier curves\r\n";

    // A file the owner may not write, and a new file in a folder the owner may not write.
    write(folder / "locked.txt", previous);
    // Still readable, so the content can be compared after the refused save. As with the
    // unreadable file above, root would not be held back by these bits.
    fs::permissions(folder / "locked.txt", fs::perms::owner_read);
    EXPECT_EQ(saveToneCurveFile(folder / "locked.txt", identities(), false), kErrTargetFileLocked);
    EXPECT_EQ(contents(folder / "locked.txt"), previous);
    fs::create_directory(folder / "closed");
    // Search permission stays on, so the check below can look inside the folder; only creating an
    // entry is forbidden.
    fs::permissions(folder / "closed", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(saveToneCurveFile(folder / "closed" / "new.txt", identities(), false),
              kErrTargetFileLocked);
    EXPECT_FALSE(fs::exists(folder / "closed" / "new.txt"));

    // A folder that is not there, and a path longer than the limit, which is refused, not cut.
    EXPECT_EQ(saveToneCurveFile(folder / "absent" / "new.txt", identities(), false),
              kErrWriteSettingsFile);
    fs::path deep = folder.path();
    for (int i = 0; i < 5; ++i) {
        deep /= std::string(200, 'd');
    }
    fs::create_directories(deep);
    // The 60 characters come on top of more than 1000 for the folders. Had the path been cut, a
    // file with a shorter name could have appeared in the folder, which the next check rules out.
    EXPECT_EQ(saveToneCurveFile(deep / std::string(60, 'f'), identities(), false),
              kErrWriteSettingsFile);
    EXPECT_TRUE(fs::is_empty(deep));

    // A write that fails part of the way, as on a full disk.
    fs::create_directory(folder / "full");
    write(folder / "full" / "curves.txt", previous);
    {
        // 50 bytes let the write begin but not finish, since the identity curves take 110. The
        // block ends the limit before the checks that follow.
        testsupport::FileSizeLimit limit(50);
        EXPECT_EQ(saveToneCurveFile(folder / "full" / "curves.txt", identities(), false),
                  kErrWriteSettingsFile);
    }
    EXPECT_EQ(contents(folder / "full" / "curves.txt"), previous);
    // One entry means that the failed save left no partly written file beside the user's.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "full"), fs::directory_iterator()), 1);
}

TEST(ToneCurveFile, ASaveReplacesTheFileKeepingItsPermissions) {
    namespace fs = std::filesystem;
    testsupport::TemporaryFolder folder;
    const auto path = folder / "curves.txt";
    // Longer than the 110 new bytes, so an overwrite that did not drop the old end would leave a
    // tail and fail the comparison.
    write(path,
          "older curves that were longer than the new ones ...........................\r\n"
          "..............................................................................\r\n");
    // Group read is set so that a replacement file made with owner-only permissions would be
    // noticed.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(saveToneCurveFile(path, identities(), false), 0);
    EXPECT_EQ(contents(path), kIdentityColour);
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);

    // Saved through a link, the file it leads to is replaced and the link stays.
    fs::create_directory(folder / "elsewhere");
    write(folder / "elsewhere" / "real.txt", "older");
    // An absolute link into another folder: the save has to follow it to the real file, as
    // replacing the name itself would turn the link into a plain file.
    fs::create_symlink(folder / "elsewhere" / "real.txt", folder / "link.txt");
    ASSERT_EQ(saveToneCurveFile(folder / "link.txt", identities(), false), 0);
    EXPECT_TRUE(fs::is_symlink(folder / "link.txt"));
    EXPECT_EQ(contents(folder / "elsewhere" / "real.txt"), kIdentityColour);
}

}  // namespace
