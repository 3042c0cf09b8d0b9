// The canonical dump: one descriptor of every kind, codes, numbers and texts as the golden
// dumps of the plug-in's actions expect them.
#include "layouthost/dump_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace layouthost {
namespace {

TEST(DumpWriter, DescriptorOfEveryKindNestsAndKeepsPutOrder) {
    StringIDRegistry registry;
    // The identifier has to come from the registry that the writer gets. Another registry would
    // not know it by that name, and the dump would not show "bounds".
    const HostTypeID bounds = registry.typeID("bounds");
    Descriptor style;
    style.putUnitFloat(fourCC("Sz  "), fourCC("#Pnt"), 12.5).putFloat(fourCC("HrzS"), 100.0);
    // Items of a list have no key. In the dump they start with their kind, one level below the
    // line that gives their number, here "'Txtt' list 2".
    List ranges;
    ranges.putObject(fourCC("Txtt"), Descriptor().putInteger(fourCC("From"), 0));
    ranges.putReference(Reference().putClass(fourCC("Lyr ")));
    Descriptor model;
    model
        .putReference(fourCC("null"),
                      Reference()
                          .putProperty(fourCC("Clr "), fourCC("FrgC"))
                          .putEnumerated(fourCC("Lyr "), fourCC("Ordn"), fourCC("Trgt"))
                          .putName(fourCC("Lyr "), "Layer \"1\"")
                          .putIndex(fourCC("Lyr "), 3)
                          .putIdentifier(fourCC("Dcmn"), 17))
        .putObject(fourCC("Usng"), fourCC("TxLr"), style)
        .putList(fourCC("Txtt"), ranges)
        .putList(fourCC("SSLt"), List())
        .putInteger(fourCC("Cnt "), -3)
        .putInteger64(fourCC("comp"), 1LL << 40)
        .putString(bounds, "tab\there\\なし")
        .putBoolean(fourCC("MkVs"), false)
        .putEnumerated(fourCC("Fl  "), fourCC("Fl  "), fourCC("Wht "))
        .putClass(fourCC("Md  "), fourCC("RGBM"))
        .putGlobalClass(fourCC("GlbC"), fourCC("Dcmn"))
        .putGlobalObject(fourCC("GlbO"), fourCC("Dcmn"), Descriptor())
        .putAlias(fourCC("In  "), "/tmp/a.jpg");
    std::string out;
    // Each nested level adds two spaces, so 'From' stands six deep: the play's keys at two, the
    // list's items at four and the object's own keys at six.
    DumpWriter(registry).play(fourCC("Mk  "), &model, HOST_DIALOG_SILENT, out);
    EXPECT_EQ(out,
              "play 'Mk  ' dialog 2\n"
              "  'null' reference\n"
              "    property 'Clr ' 'FrgC'\n"
              "    enumerated 'Lyr ' 'Ordn' 'Trgt'\n"
              "    name 'Lyr ' \"Layer \\\"1\\\"\"\n"
              "    index 'Lyr ' 3\n"
              "    identifier 'Dcmn' 17\n"
              "  'Usng' object 'TxLr'\n"
              "    'Sz  ' unitfloat '#Pnt' 12.5\n"
              "    'HrzS' float 100\n"
              "  'Txtt' list 2\n"
              "    object 'Txtt'\n"
              "      'From' integer 0\n"
              "    reference\n"
              "      class 'Lyr '\n"
              "  'SSLt' list 0\n"
              "  'Cnt ' integer -3\n"
              "  'comp' integer64 1099511627776\n"
              "  \"bounds\" string \"tab\\x09here\\\\なし\"\n"
              "  'MkVs' boolean false\n"
              "  'Fl  ' enumerated 'Fl  ' 'Wht '\n"
              "  'Md  ' class 'RGBM'\n"
              "  'GlbC' globalclass 'Dcmn'\n"
              "  'GlbO' globalobject 'Dcmn'\n"
              "  'In  ' alias \"/tmp/a.jpg\"\n");
}

TEST(DumpWriter, PlayWithoutDescriptorGetAndFailureLines) {
    StringIDRegistry registry;
    const DumpWriter writer(registry);
    // The writer appends to the text it is given. The calls below fill this one string, so their
    // order is the order of the lines.
    std::string out;
    writer.play(fourCC("FltI"), nullptr, HOST_DIALOG_SILENT, out);
    writer.play(fourCC("Mrg2"), nullptr, HOST_DIALOG_DISPLAY, out);
    // The failure belongs to the event written just before it, here 'Mrg2', and has to follow at
    // once. The line does not name the event.
    writer.failure(-25010, out);
    writer.get(Reference().putEnumerated(fourCC("capp"), fourCC("Ordn"), fourCC("Trgt")), out);
    // An empty descriptor is not the same as none: 'Crop' gets a plain line, while the two plays
    // with nullptr say "without descriptor".
    Descriptor empty;
    writer.play(fourCC("Crop"), &empty, HOST_DIALOG_SILENT, out);
    EXPECT_EQ(out,
              "play 'FltI' dialog 2 without descriptor\n"
              "play 'Mrg2' dialog 1 without descriptor\n"
              "  => -25010\n"
              "get\n"
              "  enumerated 'capp' 'Ordn' 'Trgt'\n"
              "play 'Crop' dialog 2\n");
}

TEST(DumpWriter, CodesAreSpelledNamedOrHex) {
    StringIDRegistry registry;
    const HostTypeID named = registry.typeID("scaleStyles");
    const DumpWriter writer(registry);
    struct Case {
        HostTypeID id;
        std::string text;
    };
    // A code is written in single quotes only if that can be read without doubt. In the sixth case
    // the second byte is a quote, 0x27, and in the last one a byte is 0x7F, which does not print,
    // so both are written whole as hex. The fourth shows that the first identifier of a new
    // registry is 0x01000000.
    const std::vector<Case> cases{
        {fourCC("T   "), "'T   '"},
        {fourCC("#Pxl"), "'#Pxl'"},
        {named, "\"scaleStyles\""},
        {named + 1, "0x01000001"},  // not given by the registry
        {0, "0x00000000"},
        {HOST_FOUR_CHAR('a', '\'', 'b', 'c'), "0x61276263"},
        {HOST_FOUR_CHAR('a', 'b', 'c', 0x7F), "0x6162637F"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(writer.code(c.id), c.text);
    }
}

TEST(DumpWriter, NumbersAreTheShortestTextThatReadsBack) {
    StringIDRegistry registry;
    const DumpWriter writer(registry);
    struct Case {
        double value;
        std::string text;
    };
    // One third needs 16 digits before it reads back as the same double, while 0.713259 needs just
    // the six it was written with. More digits would make the golden dumps longer, fewer would
    // lose the value.
    const std::vector<Case> cases{
        {1.0, "1"},
        {0.713259, "0.713259"},
        {-25.4, "-25.4"},
        {20.8333, "20.8333"},
        {1.0 / 3.0, "0.3333333333333333"},
        {1e21, "1e+21"},
        {-0.0, "-0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(writer.number(c.value), c.text);
        // This shows that the text loses nothing. For -0.0 it cannot see the sign, because -0.0 ==
        // 0.0 holds, so there the comparison of the text above is the one that counts.
        EXPECT_EQ(std::stod(c.text), c.value);
    }
}

TEST(StringIDRegistry, GivesOneIdentifierPerStringAndItsNameBack) {
    StringIDRegistry registry;
    const HostTypeID first = registry.typeID("bounds");
    const HostTypeID second = registry.typeID("interfacePrefs");
    EXPECT_NE(first, second);
    // Asking again must give the same identifier. Otherwise a key put under one identifier could
    // not be found under the other.
    EXPECT_EQ(registry.typeID("bounds"), first);
    EXPECT_EQ(registry.name(second), "interfacePrefs");
    // A four-character code is not in the registry, and the missing name lets a caller tell it
    // from a string identifier.
    EXPECT_EQ(registry.name(fourCC("Nm  ")), std::nullopt);
    // No identifier spells a four-character code: its first byte is below the printable range.
    EXPECT_LT(first >> 24, 0x20u);
}

}  // namespace
}  // namespace layouthost
