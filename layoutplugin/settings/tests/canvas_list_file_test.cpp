// The canvas-size list files: what is written passes xmllint and reads back equal, bad files are
// refused without touching the caller's list, names survive XML and are cut at a character, the
// capacity is never passed, and numbers keep their "." under any numeric locale.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "settings/canvas_list_codes.h"
#include "settings/canvas_list_file.h"
#include "settings/device_description_file.h"
#include "settings_test_support.h"
#include "support/bounded_call.h"
#include "support/file_size_limit.h"
#include "support/missing_environment.h"
#include "support/temporary_folder.h"

namespace layout {

// Names are compared as text through textFieldView and the two measures exactly, with no
// tolerance, so a value used in a round trip must survive being written with five decimals. The
// operator stands in layout, outside the unnamed namespace, so that EXPECT_EQ and the comparison
// of two vectors find it by argument-dependent lookup.
bool operator==(const PaperSizeDataStr& a, const PaperSizeDataStr& b) {
    return a.ID == b.ID && textFieldView(a.Name) == textFieldView(b.Name) &&
           a.Horizontal == b.Horizontal && a.Vertical == b.Vertical;
}

// GoogleTest prints a record through this when a comparison fails; without it the message would
// show raw bytes.
std::ostream& operator<<(std::ostream& out, const PaperSizeDataStr& size) {
    return out << "{" << size.ID << ", \"" << textFieldView(size.Name) << "\", " << size.Horizontal
               << ", " << size.Vertical << "}";
}

namespace {

using layouttest::paperSize;
using layouttest::runCommand;
using layouttest::shellQuoted;

// GoogleTest builds a new fixture object for each test, so each starts with its own folder. The
// helpers work on one fixed path in it: a test writes a file there, by hand or through the code
// under test, and then loads it or queries it with xmllint.
class CanvasListFileTest : public ::testing::Test {
  protected:
    std::filesystem::path file() const { return folder_.path() / kCanvasListFileName; }

    // The stream is a temporary, so it is flushed and closed when the statement ends and a load
    // right after sees the whole text. Opening it truncates the file, which lets one test write
    // several documents in turn.
    void writeText(const std::string& text) const { std::ofstream(file()) << text; }

    std::string readText() const {
        std::ostringstream text;
        text << std::ifstream(file()).rdbuf();
        return text.str();
    }

    // The text an XPath expression gives on the written file, through xmllint.
    std::string xpath(const std::string& expression) const {
        std::string text =
            runCommand("xmllint --xpath " + shellQuoted(expression) + " " + shellQuoted(file()))
                .output;
        // Checked for empty first, because back() on an empty string is undefined.
        if (!text.empty() && text.back() == '\n') {
            text.pop_back();  // the line end xmllint adds
        }
        return text;
    }

    // With --noout xmllint just parses, and its exit status tells whether the document is well
    // formed. The element names and their nesting are not judged here; the xpath checks do that.
    bool wellFormed() const {
        return runCommand("xmllint --noout " + shellQuoted(file()) + " 2>&1").status == 0;
    }

    // The defaults read without a limit on the number of sizes and require both width and height
    // to count a size.
    int32_t load(std::vector<PaperSizeDataStr>& list, int32_t& count, uint32_t capacity = 0,
                 bool widthOnly = false) const {
        return loadPaperSizeFromXML(file(), list, count, capacity, widthOnly);
    }

    // Writes `sizes` and reads them back with `capacity`, expecting success.
    std::vector<PaperSizeDataStr> roundTrip(const std::vector<PaperSizeDataStr>& sizes,
                                            uint32_t capacity = 0) const {
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and does not
        // compile in a function that returns one.
        EXPECT_EQ(createPaperSizeFromXML(file(), sizes, static_cast<int32_t>(sizes.size())),
                  kCanvasListOk);
        std::vector<PaperSizeDataStr> list;
        // A failed load leaves the count alone, so it stays at -1. The max below then makes it 0
        // and the result is an empty list, where converting -1 to size_t would ask for an enormous
        // one.
        int32_t count = -1;
        EXPECT_EQ(load(list, count, capacity), kCanvasListOk);
        // Loading leaves zeroed records behind the sizes when there is more room than sizes, so
        // the list is cut to the count before it is compared. With 60 sizes and a capacity of 70,
        // the last 10 records go.
        list.resize(static_cast<std::size_t>(std::max(count, 0)));
        return list;
    }

    // The parts are pasted in unescaped and as strings. That lets tests put references such as
    // "&x;" into a name and text such as "nan" or " 300.5" where a number belongs.
    static std::string paperXml(const std::string& id, const std::string& name,
                                const std::string& horizontal, const std::string& vertical) {
        return "<Paper><ID>" + id + "</ID><Name>" + name + "</Name><Horizontal>" + horizontal +
               "</Horizontal><Vertical>" + vertical + "</Vertical></Paper>";
    }

    testsupport::TemporaryFolder folder_;
};

// The values sit at edges of the format: the largest 32-bit ID, an ID of 0, a name with a
// character outside ASCII, and 12.34568, which uses all five decimals that are written. A sixth
// decimal would be lost and break the exact comparison.
const std::vector<PaperSizeDataStr> kThreeSizes = {
    paperSize(7, "STR_CANVAS_10X12", 254.0, 304.8),
    paperSize(0, "Gallery 50 × 70", 500.0, 700.0),
    paperSize(4294967295u, "Thin", 12.34568, 0.5),
};

TEST_F(CanvasListFileTest, ThreeSizesPassXmllintAndReadBackEqual) {
    EXPECT_EQ(roundTrip(kThreeSizes), kThreeSizes);
    EXPECT_TRUE(wellFormed());
    EXPECT_EQ(xpath("string(/OrvaneLayoutPlugIn/PaperSize/Paper[1]/Horizontal)"), "254.00000");
    EXPECT_EQ(xpath("string(/OrvaneLayoutPlugIn/PaperSize/Paper[3]/Vertical)"), "0.50000");
    // 4294967295 has all 32 bits set, which as a signed number is -1. The equal round trip above
    // shows that reading turns it back into the unsigned ID.
    EXPECT_EQ(xpath("string(/OrvaneLayoutPlugIn/PaperSize/Paper[3]/ID)"), "-1");  // "%d"
    EXPECT_EQ(xpath("count(/OrvaneLayoutPlugIn/PaperSize/Paper)"), "3");
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means the
    // text starts with the declaration.
    EXPECT_EQ(readText().rfind(R"(<?xml version="1.0" encoding="UTF-8" standalone="no"?>)", 0), 0u)
        << readText();
}

TEST_F(CanvasListFileTest, ZeroSizesAreDroppedAndTheRestKeepTheirOrder) {
    // B has a height of 0 and is the one to be dropped; the space before 300.5 must not keep C
    // from being read as a number.
    writeText("<OrvaneLayoutPlugIn><PaperSize>" + paperXml("1", "A", "100", "200") +
              paperXml("2", "B", "150", "0") + paperXml("3", "C", " 300.5", "400") +
              "</PaperSize></OrvaneLayoutPlugIn>");
    std::vector<PaperSizeDataStr> list;
    int32_t count = 0;
    ASSERT_EQ(load(list, count), kCanvasListOk);
    EXPECT_EQ(count, 2);
    // The list has a record for each of the three Paper elements while the count is 2. Callers
    // must go by the count, as the list's size includes the zeroed rest.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], paperSize(1, "A", 100, 200));
    EXPECT_EQ(list[1], paperSize(3, "C", 300.5, 400));
    EXPECT_EQ(list[2], PaperSizeDataStr{}) << "the dropped size leaves nothing behind";

    // The same list is passed again without clearing it. B now takes the second place that C held,
    // so a load replaces what was there and does not append.
    ASSERT_EQ(load(list, count, 0, true), kCanvasListOk);
    EXPECT_EQ(count, 3) << "only the width counts when the height is not read";
    EXPECT_EQ(list[1], paperSize(2, "B", 150, 0));
}

// Files that are not lists: the result, and the caller's list and count left as they were.
struct BadListCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    const char* text;  // null: no file at all
    int32_t result;
};

// WithParamInterface is added to the existing fixture because TestWithParam brings its own
// ::testing::Test base, which would then be inherited twice.
class CanvasListBadFileTest : public CanvasListFileTest,
                              public ::testing::WithParamInterface<BadListCase> {};

TEST_P(CanvasListBadFileTest, IsRefusedAndLeavesTheListAlone) {
    if (GetParam().text != nullptr) {
        writeText(GetParam().text);
    }
    // A recognisable record that no case's file contains, so any write to the list shows up.
    std::vector<PaperSizeDataStr> list = {paperSize(9, "kept", 1, 2)};
    int32_t count = 1;
    // The capacity is far larger than the one record in the list. A load that made room before
    // checking the file would change the list's size and fail the check below, even if the record
    // itself survived.
    EXPECT_EQ(load(list, count, kUserCanvasCapacity), GetParam().result);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], paperSize(9, "kept", 1, 2));
}

constexpr const char* kPaper =
    "<Paper><ID>1</ID><Name>A</Name><Horizontal>10</Horizontal>"
    "<Vertical>20</Vertical></Paper>";

// The cases fall into two groups. A file that is missing or does not parse gives
// kCanvasListNotXml; one that parses but has another root, not exactly one PaperSize, or no usable
// size gives kCanvasListBadForm. A width of "abc" or "nan" makes its size unusable just as 0 does.
INSTANTIATE_TEST_SUITE_P(
    Files, CanvasListBadFileTest,
    ::testing::Values(
        BadListCase{"Missing", nullptr, kCanvasListNotXml},
        BadListCase{"NotXml", "OrvaneLayoutPlugIn PaperSize", kCanvasListNotXml},
        BadListCase{"CutShort", "<OrvaneLayoutPlugIn><PaperSize><Paper>", kCanvasListNotXml},
        BadListCase{"WrongRoot", "<OtherPlugIn><PaperSize>...</PaperSize></OtherPlugIn>",
                    kCanvasListBadForm},
        BadListCase{"NoPaperSize", "<OrvaneLayoutPlugIn/>", kCanvasListBadForm},
        BadListCase{"TwoPaperSizes",
                    "<OrvaneLayoutPlugIn><PaperSize/><PaperSize/></OrvaneLayoutPlugIn>",
                    kCanvasListBadForm},
        BadListCase{"NoPaper", "<OrvaneLayoutPlugIn><PaperSize/></OrvaneLayoutPlugIn>",
                    kCanvasListBadForm},
        BadListCase{"OnlyZeroSizes",
                    "<OrvaneLayoutPlugIn><PaperSize><Paper><Name>z</Name><Horizontal>0"
                    "</Horizontal><Vertical>5</Vertical></Paper><Paper><Horizontal>abc"
                    "</Horizontal><Vertical>5</Vertical></Paper></PaperSize></OrvaneLayoutPlugIn>",
                    kCanvasListBadForm},
        BadListCase{"NotANumber",
                    "<OrvaneLayoutPlugIn><PaperSize><Paper><Horizontal>nan</Horizontal>"
                    "<Vertical>inf</Vertical></Paper></PaperSize></OrvaneLayoutPlugIn>",
                    kCanvasListBadForm}),
    [](const auto& info) { return std::string(info.param.name); });

// A document type, and the text that stands for a name in the document that follows it.
struct EntityCase {
    std::string name;
    // Stands before the root element. It must name OrvaneLayoutPlugIn, the root both kinds of file
    // share, since the cases serve the list and the device description alike.
    std::string documentType;
    // Goes into the document unescaped, so that references in it stay references.
    std::string nameText;
    int32_t result;
    std::string nameRead;  // when read
};

std::string repeated(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

// Documents declaring entities are refused, whatever the entities hold, before any reference is
// expanded: one entity referred to many thousand times would give gigabytes of text. A file named
// by an external entity or document type is never read. Document types declaring no entity read.
std::vector<EntityCase> entityCases(const std::filesystem::path& folder) {
    // The named files really exist and hold text. A parser that followed the names would bring
    // that text into the result, whereas a missing file could hide the attempt.
    const std::filesystem::path secret = folder / "secret.txt";
    std::ofstream(secret) << "do not read";
    const std::filesystem::path secretTypes = folder / "secret.dtd";
    std::ofstream(secretTypes) << "<!ENTITY s \"do not read\">";
    const std::string head = "<!DOCTYPE OrvaneLayoutPlugIn ";
    // l0 holds 12 characters and each further level refers ten times to the one before. l9
    // therefore stands for 10 to the 9th copies of l0, about 12 billion characters, from a
    // document type of a few hundred bytes.
    std::string tenLevelsOfTen = head + "[<!ENTITY l0 \"lollollollol\">";
    for (int level = 1; level < 10; ++level) {
        tenLevelsOfTen += "<!ENTITY l" + std::to_string(level) + " \"" +
                          repeated("&l" + std::to_string(level - 1) + ";", 10) + "\">";
    }
    // The long cases stay below the megabyte a list file may have, so the size limit is not what
    // refuses them: 200000 references of 3 bytes take 600000 bytes but stand for 4 billion
    // characters, and the nested case stands for 2 billion. In the external document type case the
    // entity s is declared only in the file that is not read, so its reference adds nothing and
    // "A&s;" reads as "A".
    return {
        {"an external entity naming a file",
         head + "[<!ENTITY x SYSTEM \"file://" + secret.string() + "\">]>", "&x;",
         kCanvasListNotXml, ""},
        {"one entity referred to 200000 times",
         head + "[<!ENTITY e \"" + std::string(20000, 'x') + "\">]>", repeated("&e;", 200000),
         kCanvasListNotXml, ""},
        {"nested entities",
         head + "[<!ENTITY l0 \"" + std::string(2000, 'x') + "\"><!ENTITY l1 \"" +
             repeated("&l0;", 10) + "\">]>",
         repeated("&l1;", 100000), kCanvasListNotXml, ""},
        {"ten levels of ten", tenLevelsOfTen + "]>", "&l9;", kCanvasListNotXml, ""},
        {"a parameter entity declaring another", head + "[<!ENTITY % p \"<!ENTITY e 'x'>\"> %p;]>",
         "&e;", kCanvasListNotXml, ""},
        {"an external document type naming a file",
         head + "SYSTEM \"file://" + secretTypes.string() + "\">", "A&s;", kCanvasListOk, "A"},
        {"a document type declaring only elements", head + "[<!ELEMENT Name (#PCDATA)>]>",
         "A &amp; B", kCanvasListOk, "A & B"},
    };
}

// Refusing takes a parse of the declarations; expanding the references took many seconds.
constexpr std::chrono::seconds kEntityReadTime{5};

TEST_F(CanvasListFileTest, EntitiesNeitherReadFilesNorGrowWithoutBound) {
    for (const EntityCase& c : entityCases(folder_.path())) {
        writeText(c.documentType + "<OrvaneLayoutPlugIn><PaperSize>" +
                  paperXml("1", c.nameText, "10", "20") + "</PaperSize></OrvaneLayoutPlugIn>");
        // All checks are folded into one bool, because the bounded call reports an outcome and not
        // the values. Running past the time does not give kTrue, so a document that is expanded
        // fails the test instead of stalling it.
        const auto outcome = testsupport::runBounded(
            [&] {
                std::vector<PaperSizeDataStr> list = {paperSize(9, "kept", 1, 2)};
                int32_t count = 1;
                const int32_t result = load(list, count);
                // The expectation follows the actual result: the document's size after a success,
                // the seeded record after a refusal. The count is 1 either way, as the document
                // holds a single size.
                const PaperSizeDataStr expected = result == kCanvasListOk
                                                      ? paperSize(1, c.nameRead, 10, 20)
                                                      : paperSize(9, "kept", 1, 2);
                return result == c.result && count == 1 && list.size() == 1 && list[0] == expected;
            },
            kEntityReadTime);
        EXPECT_EQ(outcome, testsupport::BoundedOutcome::kTrue) << c.name;
    }
}

TEST_F(CanvasListFileTest, AFileOverAMegabyteIsNotRead) {
    const std::string list = "<OrvaneLayoutPlugIn><PaperSize>" + paperXml("1", "A", "10", "20") +
                             "</PaperSize></OrvaneLayoutPlugIn>";
    std::vector<PaperSizeDataStr> read;
    int32_t count = 0;
    // The comment's marks take 4 + 3 = 7 bytes, so the padding brings the file to exactly 1048576
    // bytes. Taking away 6 in the second text makes it one byte longer, the first size to be
    // refused. A comment after the root is valid XML, so nothing but the length differs.
    writeText(list + "<!--" + std::string(1024 * 1024 - list.size() - 7, ' ') + "-->");
    EXPECT_EQ(load(read, count), kCanvasListOk) << "a megabyte is read";
    writeText(list + "<!--" + std::string(1024 * 1024 - list.size() - 6, ' ') + "-->");
    EXPECT_EQ(load(read, count), kCanvasListNotXml);
}

TEST_F(CanvasListFileTest, AnEmptyListIsWrittenAsAnEmptyPaperSizeAndReadsAsBadForm) {
    // Writing no sizes succeeds, yet the file it makes is refused on reading, so a caller that
    // saves an empty list must expect kCanvasListBadForm when loading it.
    ASSERT_EQ(createPaperSizeFromXML(file(), {}, 0), kCanvasListOk);
    EXPECT_TRUE(wellFormed());
    EXPECT_EQ(xpath("count(/OrvaneLayoutPlugIn/PaperSize)"), "1");
    EXPECT_EQ(xpath("count(//Paper)"), "0");
    std::vector<PaperSizeDataStr> list;
    int32_t count = 0;
    EXPECT_EQ(load(list, count), kCanvasListBadForm);
}

TEST_F(CanvasListFileTest, LongNamesAreCutAtACharacterBoundary) {
    // Names keep at most 127 bytes, so three of these 130 are lost.
    const std::string ascii(130, 'n');
    // The bytes of é are 126 and 127, and a plain cut after 127 bytes would keep its first byte
    // alone, which is not valid UTF-8. The name must end before it, at 126 bytes. The "bb" is a
    // separate literal because b is a hex digit and would be taken into the escape.
    const std::string splitE = std::string(126, 'a') + "\xC3\xA9" + "bb";  // é at bytes 126-127
    // Here 127 bytes would hold two of the sign's three, so the cut has to step back two bytes, to
    // 125.
    const std::string splitSign = std::string(125, 'a') + "\xE2\x82\xAC" + "b";  // € at 125-127
    writeText("<OrvaneLayoutPlugIn><PaperSize>" + paperXml("1", ascii, "1", "1") +
              paperXml("2", splitE, "1", "1") + paperXml("3", splitSign, "1", "1") +
              "</PaperSize></OrvaneLayoutPlugIn>");
    std::vector<PaperSizeDataStr> list;
    int32_t count = 0;
    ASSERT_EQ(load(list, count), kCanvasListOk);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(textFieldView(list[0].Name), ascii.substr(0, 127));
    EXPECT_EQ(textFieldView(list[1].Name), std::string(126, 'a'));
    EXPECT_EQ(textFieldView(list[2].Name), std::string(125, 'a'));
}

TEST_F(CanvasListFileTest, NamesSurviveXmlWhateverTheyHold) {
    // The names hold what could be mistaken for markup: a CDATA section and an "&amp;" that are
    // meant literally, the "]]>" that may not stand bare in XML text, and outer spaces and a tab
    // that a trimming reader would lose.
    const std::vector<PaperSizeDataStr> sizes = {
        paperSize(0, "Tom & Jerry <30\"x40\"> 'x' ]]>", 762, 1016),
        paperSize(0, "  spaced\tout  ", 100, 100),
        paperSize(0, "<![CDATA[x]]>&amp;", 100, 100),
    };
    EXPECT_EQ(roundTrip(sizes), sizes);
    EXPECT_TRUE(wellFormed());
    // xmllint decodes the name independently. The round trip alone would also pass if writer and
    // reader shared the same wrong escaping.
    EXPECT_EQ(xpath("string(//Paper[1]/Name)"), "Tom & Jerry <30\"x40\"> 'x' ]]>");
}

TEST_F(CanvasListFileTest, CharactersXmlCannotHoldAreMarkedInNames) {
    // A control character, a stray continuation byte and a cut-off character in a record's name:
    // the control character reads as its picture, each byte that is not UTF-8 as U+FFFD.
    const std::vector<PaperSizeDataStr> sizes = {
        paperSize(0, std::string("bell\x07") + "\x80" + "ok\xE2\x82", 100, 100)};
    // The result is not compared with the sizes written, since the marking changes the name for
    // good. The byte 07 becomes U+2407, that is 2400 + 7 in hex, and the two bytes of the cut-off
    // character give two marks, not one.
    const std::vector<PaperSizeDataStr> read = roundTrip(sizes);
    EXPECT_TRUE(wellFormed());
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(textFieldView(read[0].Name),
              "bell\u2407\uFFFD"
              "ok\uFFFD\uFFFD");
}

TEST_F(CanvasListFileTest, ReadingStopsAtTheCapacity) {
    std::vector<PaperSizeDataStr> sizes;
    for (uint32_t i = 1; i <= 60; ++i) {
        // The first sizes are as small as 10 by 20. The plain load takes them; the limits of the
        // custom size dialog are applied by loadUserCanvasList alone.
        sizes.push_back(paperSize(i, "size " + std::to_string(i), i * 10.0, i * 20.0));
    }
    std::vector<PaperSizeDataStr> all = roundTrip(sizes);
    EXPECT_EQ(all, sizes) << "capacity 0 takes every size";

    std::vector<PaperSizeDataStr> user;
    int32_t count = 0;
    ASSERT_EQ(load(user, count, kUserCanvasCapacity), kCanvasListOk);
    EXPECT_EQ(count, 50);
    // Equality of the whole vectors also shows that the list has exactly 50 records and that they
    // are the first 50 of the file, in order.
    EXPECT_EQ(user, std::vector<PaperSizeDataStr>(sizes.begin(), sizes.begin() + 50));

    ASSERT_EQ(load(user, count, 70), kCanvasListOk);
    EXPECT_EQ(count, 60);
    ASSERT_EQ(user.size(), 70u) << "a larger capacity keeps zeroed room behind the sizes";
    EXPECT_EQ(user[60], PaperSizeDataStr{});
}

TEST_F(CanvasListFileTest, TheUsersListKeepsOnlySizesTheCustomSizeDialogTakes) {
    struct Entry {
        // Also written as the size's name, so a failed comparison prints which entry was wrongly
        // kept or dropped.
        const char* name;
        const char* width;
        const char* height;
        bool kept;
    };
    // Both ends of each range belong to it: widths from 100 to 1270 and heights up to 2540 are
    // kept. The near misses lie 0.00001 outside, the smallest step that five decimals can show, so
    // a comparison with a tolerance would be noticed.
    const Entry entries[] = {
        {"negative width", "-300", "400", false},
        {"negative height", "300", "-400", false},
        {"zero width", "0", "400", false},
        {"not a number", "nan", "400", false},
        {"endless", "300", "inf", false},
        {"huge", "1e300", "400", false},
        {"just too narrow", "99.99999", "400", false},
        {"just too wide", "1270.00001", "400", false},
        {"just too long", "300", "2540.00001", false},
        {"smallest", "100", "100", true},
        {"largest", "1270", "2540", true},
        {"ordinary", "300.5", "400", true},
    };
    std::string xml = "<OrvaneLayoutPlugIn><PaperSize>";
    std::vector<PaperSizeDataStr> expected;
    for (const Entry& entry : entries) {
        xml += paperXml("0", entry.name, entry.width, entry.height);
        if (entry.kept) {
            // Converted from the same text that goes into the file, so the exact comparison holds.
            // Dropped entries such as "nan" never get this far.
            expected.push_back(
                paperSize(0, entry.name, std::stod(entry.width), std::stod(entry.height)));
        }
    }
    writeText(xml + "</PaperSize></OrvaneLayoutPlugIn>");
    std::vector<PaperSizeDataStr> list;
    int32_t count = 0;
    UserListLoss loss = UserListLoss::nothing;
    ASSERT_EQ(loadUserCanvasList(file(), list, count, loss), kCanvasListOk);
    EXPECT_EQ(loss, UserListLoss::someSizes);
    // The user's list comes back with room for its full capacity although three sizes were kept,
    // so it is cut to the count before the comparison.
    ASSERT_EQ(list.size(), kUserCanvasCapacity);
    list.resize(static_cast<std::size_t>(count));
    EXPECT_EQ(list, expected);

    // Only sizes within the limits: nothing is dropped. None within them: none is kept.
    writeText("<OrvaneLayoutPlugIn><PaperSize>" + paperXml("0", "A", "200", "300") +
              "</PaperSize></OrvaneLayoutPlugIn>");
    ASSERT_EQ(loadUserCanvasList(file(), list, count, loss), kCanvasListOk);
    EXPECT_EQ(loss, UserListLoss::nothing);
    EXPECT_EQ(count, 1);
    writeText("<OrvaneLayoutPlugIn><PaperSize>" + paperXml("0", "A", "-200", "300") +
              "</PaperSize></OrvaneLayoutPlugIn>");
    // The file has the right form but its one size is outside the limits. The result is
    // kCanvasListBadForm, as for an empty list, and only the loss tells that a size was left out.
    EXPECT_EQ(loadUserCanvasList(file(), list, count, loss), kCanvasListBadForm);
    EXPECT_EQ(loss, UserListLoss::someSizes);
    EXPECT_EQ(count, 1) << "a failed read leaves the list alone";
}

// What a read of the user's list leaves out of its file: sizes past its room too, the whole file
// when it is not of the list's form, nothing for a list of no size.
TEST_F(CanvasListFileTest, UserListReadsTellWhatTheyLeaveOut) {
    std::string sixty;
    for (int i = 1; i <= 60; ++i) {
        // 300 by 400 lies within the dialog's limits, so the ten sizes left out are lost to the
        // room alone.
        sixty += paperXml("0", "Size " + std::to_string(i), "300", "400");
    }
    struct Case {
        const char* name;
        std::string xml;
        int32_t result;
        int32_t count;
        UserListLoss loss;
    };
    // The loss cannot be worked out from the result: kCanvasListBadForm comes with nothing lost
    // for an empty PaperSize and with the whole file for another root or two lists. A count of -1
    // is the seeded value, meaning that the failed read did not touch it.
    const Case cases[] = {
        {"sizes past the room",
         "<OrvaneLayoutPlugIn><PaperSize>" + sixty + "</PaperSize></OrvaneLayoutPlugIn>",
         kCanvasListOk, 50, UserListLoss::someSizes},
        {"no size", "<OrvaneLayoutPlugIn><PaperSize/></OrvaneLayoutPlugIn>", kCanvasListBadForm, -1,
         UserListLoss::nothing},
        {"another root",
         "<Layout><PaperSize>" + paperXml("0", "A", "200", "300") + "</PaperSize></Layout>",
         kCanvasListBadForm, -1, UserListLoss::wholeFile},
        {"two lists",
         "<OrvaneLayoutPlugIn><PaperSize>" + paperXml("0", "A", "200", "300") +
             "</PaperSize><PaperSize>" + paperXml("0", "B", "200", "300") +
             "</PaperSize></OrvaneLayoutPlugIn>",
         kCanvasListBadForm, -1, UserListLoss::wholeFile},
        {"not XML", "<OrvaneLayoutPlugIn><PaperSize>", kCanvasListNotXml, -1,
         UserListLoss::wholeFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(c.xml);
        std::vector<PaperSizeDataStr> list;
        int32_t count = -1;
        UserListLoss loss = UserListLoss::nothing;
        EXPECT_EQ(loadUserCanvasList(file(), list, count, loss), c.result);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(loss, c.loss);
    }
    std::filesystem::remove(file());
    std::vector<PaperSizeDataStr> list;
    int32_t count = 0;
    UserListLoss loss = UserListLoss::nothing;
    EXPECT_EQ(loadUserCanvasList(file(), list, count, loss), kCanvasListNotXml);
    EXPECT_EQ(loss, UserListLoss::wholeFile) << "missing: nothing read, nothing to keep";
}

TEST_F(CanvasListFileTest, NumbersKeepTheirPointUnderACommaLocale) {
    const layouttest::CommaNumericLocale comma;
    // Without the locale the test would pass while showing nothing, so it does not go on.
    if (!comma.active()) {
        SKIP_OR_FAIL_IN_CI() << "localedef could not compile de_DE.UTF-8";
    }
    // Writing and reading both run under the comma locale. If both used a comma the round trip
    // would still be equal, which is why the text in the file is checked as well: it must be
    // 254.00000 and not 254,00000.
    EXPECT_EQ(roundTrip(kThreeSizes), kThreeSizes);
    EXPECT_EQ(xpath("string(/OrvaneLayoutPlugIn/PaperSize/Paper[1]/Horizontal)"), "254.00000");
    EXPECT_EQ(xpath("string(/OrvaneLayoutPlugIn/PaperSize/Paper[3]/Horizontal)"), "12.34568");
}

TEST_F(CanvasListFileTest, AFailedWriteLeavesTheEarlierListWhole) {
    ASSERT_EQ(createPaperSizeFromXML(file(), kThreeSizes, 3), kCanvasListOk);
    const std::string before = readText();
    // Forty names of 100 bytes alone take 4000 bytes, far more than the three short records, so
    // this list cannot fit within the limit set below.
    std::vector<PaperSizeDataStr> many(40, paperSize(1, std::string(100, 'x'), 1, 1));
    {
        // The limit is the earlier file's size, so the write fails partway and not at its first
        // byte. That is the case in which writing straight into the file would have destroyed the
        // earlier list.
        const testsupport::FileSizeLimit limit(before.size());
        EXPECT_EQ(createPaperSizeFromXML(file(), many, 40), kCanvasListWriteFailed);
    }
    EXPECT_EQ(readText(), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 1)
        << "no temporary file is left behind";
}

TEST_F(CanvasListFileTest, TheFolderIsMadeWhenItsParentExists) {
    // One folder is missing here and is made. Below, both "a" and "b" are missing, and the write
    // fails because no more than the last folder of the path is made.
    const std::filesystem::path nested = folder_.path() / "Layout" / kCanvasListFileName;
    EXPECT_EQ(createPaperSizeFromXML(nested, kThreeSizes, 3), kCanvasListOk);
    EXPECT_TRUE(std::filesystem::is_regular_file(nested));
    const std::filesystem::path orphan = folder_.path() / "a" / "b" / kCanvasListFileName;
    EXPECT_EQ(createPaperSizeFromXML(orphan, kThreeSizes, 3), kCanvasListWriteFailed);
}

// The list shipped beside the bundle reads whole: no size of it is dropped or cut.
TEST(ShippedCanvasList, ReadsWhole) {
    std::vector<PaperSizeDataStr> list;
    int32_t count = 0;
    ASSERT_EQ(loadPaperSizeFromXML(SHIPPED_CANVAS_LIST, list, count, 0, false), kCanvasListOk);
    // With capacity 0 the list gets a record for each Paper element while the count covers the
    // usable ones, so the two are equal only when no size was dropped.
    EXPECT_EQ(static_cast<std::size_t>(count), list.size());
    for (const PaperSizeDataStr& size : list) {
        EXPECT_FALSE(textFieldView(size.Name).empty()) << size;
        // Shipped sizes are upright: the width is never more than the height.
        EXPECT_LE(size.Horizontal, size.Vertical) << size;
    }
    EXPECT_NE(std::find_if(list.begin(), list.end(),
                           [](const auto& size) {
                               // Lengths are in millimetres: 20 x 25.4 = 508 and 30 x 25.4 = 762.
                               // Whole numbers like these are held exactly, so == is enough.
                               return size.Horizontal == 508.0 && size.Vertical == 762.0;
                           }),
              list.end())
        << "20 x 30 in";
}

// The device description: names, margins and limits, with "Casette" optional.
class DeviceDescriptionTest : public CanvasListFileTest {
  protected:
    // Gives each tag its position, a point and the first letter of the name: for "Cut" the margins
    // become 1.C, 2.C, 3.C and 4.C. A checked value thus tells which tag it came from, and the
    // letter shows that reading stops where the number ends.
    static std::string rect(const char* name, const std::vector<std::string>& tags) {
        std::string text = std::string("<") + name + ">";
        for (std::size_t i = 0; i < tags.size(); ++i) {
            text +=
                "<" + tags[i] + ">" + std::to_string(i + 1) + "." + name[0] + "</" + tags[i] + ">";
        }
        return text + "</" + name + ">";
    }
    // Margins and limits are separate arguments so that a test can leave a part out of one and
    // keep it in the other.
    static std::string description(const std::string& margins, const std::string& limits) {
        return "<OrvaneLayoutPlugIn><PrinterName>Zel SL-7000</PrinterName><PrintPlugin>Zel "
               "Print</PrintPlugin><PrintPlginFile>zel.so</PrintPlginFile><Margin>" +
               margins + "</Margin><Limit>" + limits + "</Limit></OrvaneLayoutPlugIn>";
    }
    const std::vector<std::string> margin_ = {"Left", "Top", "Right", "Bottom"};
    // The order fixes the numbers in the tests: MaxW is 1, MaxH is 2 and MinH is 3. In the record
    // they arrive as left, top and, for MinH, both right and bottom.
    const std::vector<std::string> limit_ = {"MaxW", "MaxH", "MinH"};
};

TEST_F(DeviceDescriptionTest, ReadsNamesMarginsAndLimits) {
    // Casette is given among the limits but not among the margins: the two are optional
    // independently of each other.
    writeText(description(rect("Roll", margin_) + rect("Cut", margin_),
                          rect("Roll", limit_) + rect("Cut", limit_) + rect("Casette", limit_)));
    XMLDATADeviceStr device{};
    ASSERT_EQ(loadDeviceDataFromXML(file(), device), kCanvasListOk);
    EXPECT_EQ(textFieldView(device.PrinterName), "Zel SL-7000");
    EXPECT_EQ(textFieldView(device.PrintPlugin), "Zel Print");
    EXPECT_EQ(textFieldView(device.PrintPlginFile), "zel.so");
    EXPECT_EQ(device.CutMargin.left, 1.0);  // "1.C": the number before the letter
    EXPECT_EQ(device.CutMargin.bottom, 4.0);
    EXPECT_EQ(device.CasetteMargin.left, 0.0) << "no Casette margin: zeros";
    EXPECT_EQ(device.CasetteLimit.left, 1.0);
    EXPECT_EQ(device.RollLimit.top, 2.0);
    EXPECT_EQ(device.RollLimit.right, 3.0) << "the minimum width comes from MinH";
    EXPECT_EQ(device.RollLimit.bottom, 3.0);
}

TEST_F(DeviceDescriptionTest, EntitiesNeitherReadFilesNorGrowWithoutBound) {
    const std::string text = description(rect("Roll", margin_) + rect("Cut", margin_),
                                         rect("Roll", limit_) + rect("Cut", limit_));
    const std::string printerName = "Zel SL-7000";
    for (const EntityCase& c : entityCases(folder_.path())) {
        std::string document = c.documentType + text;
        // Only the text of the PrinterName element is replaced. "Zel SL-7000" occurs once in the
        // document; the print plug-in's name shares just its first word.
        document.replace(document.find(printerName), printerName.size(), c.nameText);
        writeText(document);
        const auto outcome = testsupport::runBounded(
            [&] {
                XMLDATADeviceStr device{};
                // A refused document must leave this name in place; one that reads must replace it
                // with the case's text.
                copyTextField("kept", device.PrinterName);
                const int32_t result = loadDeviceDataFromXML(file(), device);
                return result == c.result && textFieldView(device.PrinterName) ==
                                                 (result == kCanvasListOk ? c.nameRead : "kept");
            },
            kEntityReadTime);
        EXPECT_EQ(outcome, testsupport::BoundedOutcome::kTrue) << c.name;
    }
}

// Each flag damages one part of an otherwise complete description, so a refusal can be traced to
// that part. When writeFile is false the other flags have no effect.
struct BadDescriptionCase {
    const char* name;
    bool writeFile;
    bool cutMarginComplete;
    bool casetteLimitComplete;
    bool duplicateName;
    int32_t result;
};

class DeviceDescriptionBadTest : public DeviceDescriptionTest,
                                 public ::testing::WithParamInterface<BadDescriptionCase> {};

TEST_P(DeviceDescriptionBadTest, IsRefusedAndLeavesTheRecordAlone) {
    const BadDescriptionCase& bad = GetParam();
    if (bad.writeFile) {
        std::vector<std::string> cut = margin_;
        if (!bad.cutMarginComplete) {
            // Drops Bottom, so the Cut margin is there but lacks one side.
            cut.pop_back();
        }
        std::vector<std::string> casette = limit_;
        if (!bad.casetteLimitComplete) {
            // Drops MaxW. Casette may be left out altogether, but once present it must be
            // complete.
            casette.erase(casette.begin());
        }
        std::string text =
            description(rect("Roll", margin_) + rect("Cut", cut),
                        rect("Roll", limit_) + rect("Cut", limit_) + rect("Casette", casette));
        if (bad.duplicateName) {
            // Puts a second PrinterName beside the first; a name that occurs twice is refused
            // instead of one of them being chosen.
            text.insert(text.find("<Margin>"), "<PrinterName>again</PrinterName>");
        }
        writeText(text);
    }
    XMLDATADeviceStr device{};
    copyTextField("kept", device.PrinterName);
    EXPECT_EQ(loadDeviceDataFromXML(file(), device), bad.result);
    // In the damaged files a PrinterName stands before the faulty margin or limit. The name
    // staying "kept" means the record may be filled only after the whole description has been
    // checked.
    EXPECT_EQ(textFieldView(device.PrinterName), "kept");
}

INSTANTIATE_TEST_SUITE_P(
    Files, DeviceDescriptionBadTest,
    ::testing::Values(
        BadDescriptionCase{"Missing", false, true, true, false, kCanvasListNotXml},
        BadDescriptionCase{"IncompleteCutMargin", true, false, true, false, kCanvasListBadForm},
        BadDescriptionCase{"IncompleteCasetteLimit", true, true, false, false, kCanvasListBadForm},
        BadDescriptionCase{"TwoPrinterNames", true, true, true, true, kCanvasListBadForm}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace layout
