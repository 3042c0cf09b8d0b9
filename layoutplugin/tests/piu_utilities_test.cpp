// Reading host objects and descriptor values, and alias records, on the recording host.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "layouthost/host_codes.h"
#include "recording_host_fixture.h"
#include "suites/alias_path.h"
#include "suites/four_char_code.h"
#include "suites/piu_actions.h"
#include "suites/piu_get_info.h"
#include "suites/piu_units.h"
#include "support/temporary_folder.h"

namespace layout {
namespace {

using namespace layout::literals;
using layouthost::Descriptor;

using PIUGetInfoTest = RecordingHostTest;

// Runs the descriptor readers, the recorded-action calls and the alias functions against a
// recording host, and compares both what they answer and what the host was asked. A host test
// stores an object or makes a descriptor, calls the function, then looks at the value, the dump
// and the error code. failAt makes one counted host step answer an error, so a loop over the steps
// reaches each way out of a function. The fixture's TearDown wants no object left alive, so a test
// that is handed one must free it before it ends.
Descriptor documentDescriptor() {
    Descriptor document;
    document.putInteger("DocI"_id, 42).putString("Ttl "_id, "Beach");
    return document;
}

TEST_F(PIUGetInfoTest, ReadsAKeyOfTheTargetObjectAndFreesWhatItMade) {
    host.setObject("Dcmn"_id, documentDescriptor());
    int32_t id = 0;
    EXPECT_EQ(PIUGetInfo("Dcmn"_id, "DocI"_id, &id, nullptr), 0);
    EXPECT_EQ(id, 42);
    // One get only: the reference names the property first and the object holding it after, from
    // the inside out.
    EXPECT_EQ(host.dump(),
              "get\n"
              "  property 'Prpr' 'DocI'\n"
              "  enumerated 'Dcmn' 'Ordn' 'Trgt'\n");
}

TEST_F(PIUGetInfoTest, WithoutAKeyHandsTheWholeDescriptorToTheCaller) {
    host.setObject("Dcmn"_id, documentDescriptor());
    HostActionDescriptor document = nullptr;
    // A key of 0 asks for the object itself, so data receives a descriptor handle instead of a
    // value. That handle now belongs to the caller, which is why exactly one object is alive below
    // until it is freed.
    ASSERT_EQ(PIUGetInfo("Dcmn"_id, 0, &document, nullptr), 0);
    ASSERT_NE(host.descriptorOf(document), nullptr);
    EXPECT_EQ(*host.descriptorOf(document), documentDescriptor());
    EXPECT_EQ(host.liveObjects(), 1u);
    sPSActionDescriptor->Free(document);
}

TEST_F(PIUGetInfoTest, FailuresAnswerTheirCodeAndLeaveNothingAlive) {
    int32_t id = 0;
    // No object is stored yet, and still the answer is kLayoutParm and not the host's
    // missing-object error: a null data pointer takes precedence over what the host holds.
    EXPECT_EQ(PIUGetInfo("Dcmn"_id, "DocI"_id, nullptr, nullptr),
              static_cast<int32_t>(kLayoutParm));
    EXPECT_EQ(PIUGetInfo("Dcmn"_id, "DocI"_id, &id, nullptr), layouthost::kHostErrorNoSuchObject);
    host.setObject("Dcmn"_id, documentDescriptor());
    // Four steps make up this read: making the reference, its two puts and the get. The count
    // starts afresh in each round, so step 1 hits the making of the reference and step 4 the get.
    // What was made before the failing step must still be freed, which TearDown checks.
    for (std::size_t step = 1; step <= 4; ++step) {
        host.clearDump();
        host.failAt(step, -25010);
        EXPECT_EQ(PIUGetInfo("Dcmn"_id, "DocI"_id, &id, nullptr), -25010) << "step " << step;
    }
}

// Every way of naming the object puts its own elements after the property, reads the key and
// frees what it made; a host error at any step is the answer.
struct NamedReadCase {
    const char* name;
    // Binds class, key and position, leaving only data open, so that the same read can be run with
    // a real buffer, with null and under each failing step.
    std::function<int32_t(void* data)> read;
    const char* elements;
    std::size_t steps;  // the reference's puts and the get
};

class PIUGetInfoNamedTest : public RecordingHostTest,
                            public ::testing::WithParamInterface<NamedReadCase> {};

TEST_P(PIUGetInfoNamedTest, PutsItsElementsAfterThePropertyAndReadsTheKey) {
    const NamedReadCase& read = GetParam();
    host.setObject("Dcmn"_id, documentDescriptor());
    int32_t id = 0;
    EXPECT_EQ(read.read(&id), 0);
    EXPECT_EQ(id, 42);
    // Compared before the reads below, because the dump grows with each get.
    EXPECT_EQ(host.dump(), std::string("get\n  property 'Prpr' 'DocI'\n") + read.elements);
    EXPECT_EQ(read.read(nullptr), static_cast<int32_t>(kLayoutParm));
    for (std::size_t step = 1; step <= read.steps; ++step) {
        host.clearDump();
        host.failAt(step, kOutOfMemory);
        EXPECT_EQ(read.read(&id), kOutOfMemory) << "step " << step;
    }
}

// steps is one for making the reference, one for each put and one for the get. ByIndex puts a
// property and an index, so 1 + 2 + 1 = 4; ByIndexIndex puts one index more and has 5. A new row
// needs its own count, or its last steps go untested.
const NamedReadCase kNamedReads[] = {
    {"ByIndex",
     [](void* data) { return PIUGetInfoByIndex("Dcmn"_id, "DocI"_id, 3, data, nullptr); },
     "  index 'Dcmn' 3\n", 4},
    {"ByIndexIndex",
     [](void* data) {
         // Both classes come first, then the key, then the positions in the order of the classes:
         // 3 belongs to 'Dcmn' and 1 to 'capp', as the expected elements show.
         return PIUGetInfoByIndexIndex("Dcmn"_id, "capp"_id, "DocI"_id, 3, 1, data, nullptr);
     },
     "  index 'Dcmn' 3\n  index 'capp' 1\n", 5},
    {"ByID", [](void* data) { return PIUGetInfoByID("Dcmn"_id, "DocI"_id, 77, data, nullptr); },
     "  identifier 'Dcmn' 77\n", 4},
    {"ByIDID",
     [](void* data) {
         return PIUGetInfoByIDID("Dcmn"_id, "capp"_id, "DocI"_id, 77, 5, data, nullptr);
     },
     "  identifier 'Dcmn' 77\n  identifier 'capp' 5\n", 5},
    {"Background", [](void* data) { return PIUGetBackgroundInfo("DocI"_id, data, nullptr); },
     "  property 'Lyr ' 'BckL'\n  enumerated 'Dcmn' 'Ordn' 'Trgt'\n", 5},
};

// The row's name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Forms, PIUGetInfoNamedTest, ::testing::ValuesIn(kNamedReads),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- recorded actions and play results ----

using PIUActionsTest = RecordingHostTest;

TEST_F(PIUActionsTest, PlaysAnActionBySetAndNameSilentlyAndFreesWhatItMade) {
    // The set is passed first and the action second, while the reference lists the action first
    // and the set that contains it after.
    EXPECT_EQ(PIUActionsPlayByName("Canvas", "Wrap"), 0);
    EXPECT_EQ(host.dump(),
              "play 'Ply ' dialog 2\n"
              "  'null' reference\n"
              "    name 'Actn' \"Wrap\"\n"
              "    name 'ASet' \"Canvas\"\n");
    // Make, two names, the descriptor, its reference and the play: each failure is the answer,
    // and the play's failed result is freed too.
    for (std::size_t step = 1; step <= 6; ++step) {
        host.clearDump();
        host.failAt(step, kOutOfMemory);
        EXPECT_EQ(PIUActionsPlayByName("Canvas", "Wrap"), kOutOfMemory) << "step " << step;
    }
}

TEST_F(PIUActionsTest, APlayResultWithAMessageOrNoneHasFailed) {
    // Success is a descriptor without 'Msge'. A null result counts as failed, so a play that
    // returned nothing is not taken for a good one.
    EXPECT_EQ(PIUCheckPlayResult(nullptr), -1);
    HostActionDescriptor empty = host.makeDescriptor(Descriptor());
    EXPECT_EQ(PIUCheckPlayResult(empty), 0);
    Descriptor failed;
    failed.putString("Msge"_id, "The object is not available.");
    HostActionDescriptor message = host.makeDescriptor(failed);
    EXPECT_EQ(PIUCheckPlayResult(message), -1);

    // Filled beforehand, so that an empty text afterwards proves that the function wrote the
    // terminator itself. A descriptor without a message is no error: it answers 0 and an empty
    // text.
    char text[64] = "garbage";
    EXPECT_EQ(PIUGetErrorStringFromDescriptor(message, text, sizeof text), 0);
    EXPECT_STREQ(text, "The object is not available.");
    std::strcpy(text, "garbage");
    EXPECT_EQ(PIUGetErrorStringFromDescriptor(empty, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    // The message has 28 characters and needs 29 bytes with its terminator. With 8 bytes the call
    // answers kLayoutParm and leaves an empty text, not the first seven characters.
    char tight[8];
    EXPECT_EQ(PIUGetErrorStringFromDescriptor(message, tight, sizeof tight),
              static_cast<int32_t>(kLayoutParm));
    EXPECT_STREQ(tight, "");
    EXPECT_EQ(PIUGetErrorStringFromDescriptor(nullptr, text, sizeof text),
              static_cast<int32_t>(kLayoutParm));
    EXPECT_EQ(PIUGetErrorStringFromDescriptor(message, nullptr, 0),
              static_cast<int32_t>(kLayoutParm));
    sPSActionDescriptor->Free(empty);
    sPSActionDescriptor->Free(message);
}

TEST_F(PIUActionsTest, ReadsTheNameOfAnActionOrSetByIndexOrByName) {
    Descriptor set;
    set.putString("Nm  "_id, "Canvas Wrap");
    host.setObject("ASet"_id, set);
    char name[32] = {};
    // The type of the second argument chooses between index and name. Both reads receive the one
    // object stored for 'ASet', so the name read cannot tell the two forms apart; the dump below
    // does.
    EXPECT_EQ(PIUActionsGetName("ASet"_id, uint32_t{2}, name, sizeof name), 0);
    EXPECT_STREQ(name, "Canvas Wrap");
    EXPECT_EQ(PIUActionsGetName("ASet"_id, "canvas wrap", name, sizeof name), 0);
    EXPECT_EQ(host.dump(),
              "get\n  property 'Prpr' 'Nm  '\n  index 'ASet' 2\n"
              "get\n  property 'Prpr' 'Nm  '\n  name 'ASet' \"canvas wrap\"\n");
    // "Canvas Wrap" needs 12 bytes. The old "abc" must be gone, so a caller that ignores the error
    // code does not go on with a stale name.
    char tight[4] = "abc";
    EXPECT_EQ(PIUActionsGetName("ASet"_id, uint32_t{2}, tight, sizeof tight),
              static_cast<int32_t>(kLayoutParm));
    EXPECT_STREQ(tight, "");
}

TEST_F(PIUActionsTest, TheDumpOfADescriptorAsksTheHostNothing) {
    HostActionDescriptor document = host.makeDescriptor(documentDescriptor());
    host.clearDump();
    PIUDumpDescriptor("Dcmn"_id, document, "dump.txt");
    EXPECT_EQ(host.steps(), 0u);
    EXPECT_EQ(*host.descriptorOf(document), documentDescriptor());
    sPSActionDescriptor->Free(document);
}

// ---- host units and pixels ----

TEST(PIUUnits, PointsScaleByTheResolutionAndOtherUnitsAsTheirRulesSay) {
    // Each row feeds the same value to both functions; pixels and units are two separate answers,
    // not a round trip.
    struct Case {
        HostTypeID unit;
        double value;
        double resolution;
        double pixels;  // UnitsToPixels
        double units;   // PixelsToUnits
    };
    // 72 points at 300 give 72 × 300 / 72 = 300 pixels, and 72 pixels give 72 × 72 / 300 = 17.28
    // points. A resolution of 0 gives 0 both ways. Pixels pass unrounded, as 118.5 shows. The
    // other units go through UnitsToPixels unchanged, even 25.4 millimetres, and PixelsToUnits
    // answers 0 for them.
    const Case cases[] = {
        {"#Rlt"_id, 72.0, 300.0, 300.0, 17.28},  {"#Rlt"_id, 36.0, 0.0, 0.0, 0.0},
        {"#Pxl"_id, 118.5, 300.0, 118.5, 118.5}, {"#Ang"_id, 45.0, 300.0, 45.0, 0.0},
        {"#Nne"_id, 3.0, 300.0, 3.0, 0.0},       {"#Prc"_id, 50.0, 300.0, 50.0, 0.0},
        {"#Mlm"_id, 25.4, 300.0, 25.4, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_DOUBLE_EQ(UnitsToPixels(c.value, c.unit, c.resolution), c.pixels);
        EXPECT_DOUBLE_EQ(PixelsToUnits(c.value, c.unit, c.resolution), c.units);
    }
}

// ---- one value of a descriptor by its type ----

using Bytes = const unsigned char*;

// One read of the descriptor made by everyType. The key also tells the type of the value, and
// check runs after failed reads too, to see what they left in the buffers.
struct ItemCase {
    const char* name;
    HostTypeID key;
    // Some types have a second value, such as the unit of a number or the class of an object, and
    // some reads are refused without a place for it.
    bool giveExtra;
    int32_t expectedResult;
    // Checks what was read, given the data and extra buffers. The checks below name their
    // parameters' type: in a generic lambda at namespace scope clang 14 does not evaluate a code's
    // _id and leaves the call to the linker.
    std::function<void(Bytes data, Bytes extra)> check;
};

class PIUGetSingleItemTest : public RecordingHostTest,
                             public ::testing::WithParamInterface<ItemCase> {};

// Holds one value of each type under a key spelled like the type's own code, so the test can
// compare a key directly with the HOST_TYPE constants. The 64-bit value is 2 to the power of 40:
// cut to 32 bits it would read as 0.
Descriptor everyType() {
    Descriptor inner;
    inner.putInteger("Rd  "_id, 3);
    layouthost::List list;
    list.putObject("Pnt "_id, inner);
    layouthost::Reference reference;
    reference.putClass("Lyr "_id);
    Descriptor all;
    all.putInteger("long"_id, -7)
        .putFloat("doub"_id, 2.5)
        .putUnitFloat("UntF"_id, "#Pxl"_id, 118.0)
        .putString("TEXT"_id, "Front")
        .putBoolean("bool"_id, true)
        .putEnumerated("enum"_id, "ClrS"_id, "RGBC"_id)
        .putObject("Objc"_id, "RGBC"_id, inner)
        .putGlobalObject("GlbO"_id, "capp"_id, inner)
        .putGlobalClass("GlbC"_id, "Dcmn"_id)
        .putClass("type"_id, "Lyr "_id)
        .putReference("obj "_id, reference)
        .putList("VlLs"_id, list)
        .putAlias("alis"_id, "/tmp/a.jpg")
        .putInteger64("comp"_id, int64_t{1} << 40);
    return all;
}

template <typename T>
T as(const unsigned char* bytes) {
    // Copied byte by byte because the buffer holds no object of type T; T must therefore be
    // trivially copyable.
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// A descriptor, reference, list or handle read out: freed here, and proven alive until then.
void expectObjectAndFree(layouthost::Host& host, HostTypeID type, const unsigned char* data) {
    void* object = as<void*>(data);
    // A failed ASSERT leaves only this helper; the calling test goes on and still frees its
    // descriptor.
    ASSERT_NE(object, nullptr);
    // Each kind goes back through its own suite. The last branch takes both plain and global
    // objects, which are descriptors.
    if (type == HOST_TYPE_LIST) {
        sPSActionList->Free(static_cast<HostActionList>(object));
    } else if (type == HOST_TYPE_REFERENCE) {
        sPSActionReference->Free(static_cast<HostActionReference>(object));
    } else if (type == HOST_TYPE_ALIAS) {
        sPSHandle->Dispose(static_cast<HostHandle>(object));
    } else {
        ASSERT_NE(host.descriptorOf(static_cast<HostActionDescriptor>(object)), nullptr);
        sPSActionDescriptor->Free(static_cast<HostActionDescriptor>(object));
    }
}

// "Front" takes 6 of these bytes, and the 32-byte data buffer has room for the full size
// announced.
constexpr uint32_t kRoomyText = 16;
constexpr uint32_t kTightText = 5;  // "Front" needs 6 with its terminator

TEST_P(PIUGetSingleItemTest, ReadsTheValueByItsType) {
    const ItemCase& item = GetParam();
    HostActionDescriptor descriptor = host.makeDescriptor(everyType());
    // Aligned for the widest values read into it: doubles, 64-bit integers and handles.
    alignas(8) unsigned char data[32];
    alignas(8) unsigned char extra[8];
    // A pattern that no expected first byte equals, so untouched can tell that nothing was
    // written.
    std::memset(data, 0xAB, sizeof data);
    std::memset(extra, 0, sizeof extra);
    // For text, extra carries the buffer's size into the call. For a unit, an enumeration or an
    // object it is where the second value comes out, and the number placed here is overwritten.
    const uint32_t textSize =
        item.key == "TEXT"_id && item.expectedResult == 0 ? kRoomyText : kTightText;
    std::memcpy(extra, &textSize, sizeof textSize);

    EXPECT_EQ(PIUGetSingleItemFromDescriptor(descriptor, item.key, data,
                                             item.giveExtra ? extra : nullptr),
              item.expectedResult);
    item.check(data, extra);
    // Only a successful read leaves a handle in data. After a refused one the buffer still holds
    // the 0xAB pattern, which must not be freed as if it were an object.
    if (item.expectedResult == 0 && item.key != "none"_id) {
        const std::vector<HostTypeID> objects = {HOST_TYPE_OBJECT, HOST_TYPE_GLOBAL_OBJECT,
                                                 HOST_TYPE_REFERENCE, HOST_TYPE_LIST,
                                                 HOST_TYPE_ALIAS};
        if (std::find(objects.begin(), objects.end(), item.key) != objects.end()) {
            expectObjectAndFree(host, item.key, data);
        }
    }
    sPSActionDescriptor->Free(descriptor);
}

// For references, lists and aliases, whose handle is checked and freed by the test itself.
void nothing(Bytes, Bytes) {}

void untouched(Bytes data, Bytes) {
    EXPECT_EQ(data[0], 0xAB);
}

// Three outcomes differ. A missing key answers 0 and writes nothing, so callers must set data
// beforehand. A missing extra answers kLayoutParm and also writes nothing. A text buffer that is
// too small answers kLayoutParm but empties the text.
const ItemCase kItems[] = {
    {"Integer", "long"_id, false, 0, [](Bytes data, Bytes) { EXPECT_EQ(as<int32_t>(data), -7); }},
    {"Float", "doub"_id, false, 0, [](Bytes data, Bytes) { EXPECT_EQ(as<double>(data), 2.5); }},
    {"UnitFloat", "UntF"_id, true, 0,
     [](Bytes data, Bytes extra) {
         EXPECT_EQ(as<double>(data), 118.0);
         EXPECT_EQ(as<HostTypeID>(extra), "#Pxl"_id);
     }},
    {"Text", "TEXT"_id, true, 0,
     [](Bytes data, Bytes) { EXPECT_STREQ(reinterpret_cast<const char*>(data), "Front"); }},
    {"TextBufferTooSmall", "TEXT"_id, true, static_cast<int32_t>(kLayoutParm),
     [](Bytes data, Bytes) { EXPECT_EQ(data[0], 0); }},
    {"Boolean", "bool"_id, false, 0, [](Bytes data, Bytes) { EXPECT_EQ(data[0], 1); }},
    {"Enumerated", "enum"_id, true, 0,
     [](Bytes data, Bytes extra) {
         EXPECT_EQ(as<HostTypeID>(data), "RGBC"_id);
         EXPECT_EQ(as<HostTypeID>(extra), "ClrS"_id);
     }},
    {"Object", "Objc"_id, true, 0,
     [](Bytes, Bytes extra) { EXPECT_EQ(as<HostTypeID>(extra), "RGBC"_id); }},
    {"GlobalObject", "GlbO"_id, true, 0,
     [](Bytes, Bytes extra) { EXPECT_EQ(as<HostTypeID>(extra), "capp"_id); }},
    {"GlobalClass", "GlbC"_id, false, 0,
     [](Bytes data, Bytes) { EXPECT_EQ(as<HostTypeID>(data), "Dcmn"_id); }},
    {"Class", "type"_id, false, 0,
     [](Bytes data, Bytes) { EXPECT_EQ(as<HostTypeID>(data), "Lyr "_id); }},
    {"Reference", "obj "_id, false, 0, nothing},
    {"List", "VlLs"_id, false, 0, nothing},
    {"Alias", "alis"_id, false, 0, nothing},
    {"Integer64", "comp"_id, false, 0,
     [](Bytes data, Bytes) { EXPECT_EQ(as<int64_t>(data), int64_t{1} << 40); }},
    {"MissingKeyReadsNothing", "none"_id, false, 0, untouched},
    {"UnitFloatWithoutExtra", "UntF"_id, false, static_cast<int32_t>(kLayoutParm), untouched},
    {"TextWithoutExtra", "TEXT"_id, false, static_cast<int32_t>(kLayoutParm), untouched},
    {"EnumeratedWithoutExtra", "enum"_id, false, static_cast<int32_t>(kLayoutParm), untouched},
    {"ObjectWithoutExtra", "Objc"_id, false, static_cast<int32_t>(kLayoutParm), untouched},
    {"GlobalObjectWithoutExtra", "GlbO"_id, false, static_cast<int32_t>(kLayoutParm), untouched},
};

INSTANTIATE_TEST_SUITE_P(Types, PIUGetSingleItemTest, ::testing::ValuesIn(kItems),
                         [](const auto& info) { return std::string(info.param.name); });

using PIUGetSingleItemArgumentsTest = RecordingHostTest;

TEST_F(PIUGetSingleItemArgumentsTest, WithoutDataAnswersParm) {
    HostActionDescriptor descriptor = host.makeDescriptor(everyType());
    // An integer needs no extra, so the null data pointer alone is the reason for the refusal.
    EXPECT_EQ(PIUGetSingleItemFromDescriptor(descriptor, "long"_id, nullptr, nullptr),
              static_cast<int32_t>(kLayoutParm));
    sPSActionDescriptor->Free(descriptor);
}

// ---- alias records ----

using AliasPathTest = RecordingHostTest;

TEST_F(AliasPathTest, APathComesBackFromItsAlias) {
    testsupport::TemporaryFolder folder;
    const std::string path = (folder / "preview.jpg").string();
    // The temporary stream closes at the end of this statement, so the file exists before the
    // alias is made and resolved.
    std::ofstream(path) << "x";
    HostHandle alias = nullptr;
    ASSERT_EQ(FullPathToAlias(path.c_str(), &alias), 0);
    ASSERT_NE(alias, nullptr);
    char back[256];
    AliasToFullPath(alias, back, sizeof back);
    EXPECT_EQ(std::string(back), path);

    // Too small a buffer, and a file that is gone, leave the path empty.
    char tight[8] = "garbage";
    // The file name alone has 11 characters, so no folder makes the path fit in 8 bytes.
    AliasToFullPath(alias, tight, sizeof tight);
    EXPECT_STREQ(tight, "");
    // The alias handle outlives its file: it resolves to nothing now but must still be disposed
    // of.
    std::filesystem::remove(path);
    AliasToFullPath(alias, back, sizeof back);
    EXPECT_STREQ(back, "");
    sPSHandle->Dispose(alias);
}

TEST_F(AliasPathTest, NoAliasForAPathWithoutItsFolder) {
    // Starts as some non-null address, so that null afterwards proves the failed call cleared it.
    // There is then nothing to dispose of.
    HostHandle alias = reinterpret_cast<HostHandle>(&alias);
    EXPECT_EQ(FullPathToAlias("/no/such/folder/preview.jpg", &alias),
              layouthost::kHostErrorFileNotFound);
    EXPECT_EQ(alias, nullptr);
    char path[64] = "garbage";
    // A null alias is accepted and gives an empty path.
    AliasToFullPath(nullptr, path, sizeof path);
    EXPECT_STREQ(path, "");
}

}  // namespace
}  // namespace layout
