// The action descriptor, reference and list suites: values come back as put, keys keep their
// order, reads of the wrong kind or of missing keys fail, and every object handed out is counted.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "layouthost/host_codes.h"
#include "suites_fixture.h"

namespace layouthost {
namespace {

constexpr HostTypeID kKey = fourCC("Key ");
constexpr HostTypeID kOtherKey = fourCC("Othr");

using DescriptorSuite = SuitesFixture;

// One kind of value: how it is put under kKey and how it is read back. The fixture is passed in
// because the lambdas capture nothing. Objects that a lambda makes or receives must be freed
// inside it, since the loop below frees only the outer descriptor and then expects no live
// objects.
struct RoundTrip {
    const char* name;
    HostTypeID type;
    std::function<HostError(SuitesFixture&, HostActionDescriptor)> put;
    // Reads the key back and checks the value; answers the getter's error.
    std::function<HostError(SuitesFixture&, HostActionDescriptor)> readBack;
};

// Each kind runs through the same loop: put, ask for the type, read back, free. A new kind needs
// only another entry with its type code and two lambdas.
TEST_F(DescriptorSuite, EveryKindReadsBackAsPutAndGivesItsType) {
    const std::vector<RoundTrip> cases{
        {"integer", HOST_TYPE_INTEGER,
         [](auto& s, auto d) { return s.descriptor->PutInteger(d, kKey, -7); },
         [](auto& s, auto d) {
             // The variables start with a value other than the expected one, here 0 against -7, so
             // a getter that reports success without writing is noticed.
             int32_t v = 0;
             HostError e = s.descriptor->GetInteger(d, kKey, &v);
             EXPECT_EQ(v, -7);
             return e;
         }},
        {"float", HOST_TYPE_FLOAT,
         [](auto& s, auto d) { return s.descriptor->PutFloat(d, kKey, 0.713259); },
         [](auto& s, auto d) {
             double v = 0;
             HostError e = s.descriptor->GetFloat(d, kKey, &v);
             EXPECT_EQ(v, 0.713259);
             return e;
         }},
        {"unit float", HOST_TYPE_UNIT_FLOAT,
         [](auto& s, auto d) { return s.descriptor->PutUnitFloat(d, kKey, fourCC("#Mlm"), 25.4); },
         [](auto& s, auto d) {
             double v = 0;
             HostTypeID unit = 0;
             HostError e = s.descriptor->GetUnitFloat(d, kKey, &unit, &v);
             EXPECT_EQ(unit, fourCC("#Mlm"));
             EXPECT_EQ(v, 25.4);
             return e;
         }},
        {"string", HOST_TYPE_STRING,
         [](auto& s, auto d) { return s.descriptor->PutString(d, kKey, "なし"); },
         [](auto& s, auto d) {
             uint32_t length = 0;
             char text[16] = {};
             HostError e = s.descriptor->GetStringLength(d, kKey, &length);
             // The length is in bytes and leaves out the terminator: two characters of three bytes
             // each in UTF-8 make 6.
             EXPECT_EQ(length, 6u);
             EXPECT_EQ(s.descriptor->GetString(d, kKey, text, sizeof text), 0);
             EXPECT_STREQ(text, "なし");
             return e;
         }},
        {"boolean", HOST_TYPE_BOOLEAN,
         [](auto& s, auto d) { return s.descriptor->PutBoolean(d, kKey, 1); },
         [](auto& s, auto d) {
             HostBoolean v = 0;
             HostError e = s.descriptor->GetBoolean(d, kKey, &v);
             EXPECT_EQ(v, 1);
             return e;
         }},
        {"enumerated", HOST_TYPE_ENUMERATED,
         [](auto& s, auto d) {
             return s.descriptor->PutEnumerated(d, kKey, fourCC("ClrS"), fourCC("RGBC"));
         },
         [](auto& s, auto d) {
             HostTypeID type = 0, value = 0;
             HostError e = s.descriptor->GetEnumerated(d, kKey, &type, &value);
             EXPECT_EQ(type, fourCC("ClrS"));
             EXPECT_EQ(value, fourCC("RGBC"));
             return e;
         }},
        {"class", HOST_TYPE_CLASS,
         [](auto& s, auto d) { return s.descriptor->PutClass(d, kKey, fourCC("RGBM")); },
         [](auto& s, auto d) {
             HostTypeID v = 0;
             HostError e = s.descriptor->GetClass(d, kKey, &v);
             EXPECT_EQ(v, fourCC("RGBM"));
             return e;
         }},
        {"object", HOST_TYPE_OBJECT,
         [](auto& s, auto d) {
             // The inner descriptor is freed right after the put, so the later read of 5 also
             // shows that the outer one does not depend on it.
             HostActionDescriptor inner = s.makeDescriptor();
             s.descriptor->PutInteger(inner, fourCC("Cnt "), 5);
             HostError e = s.descriptor->PutObject(d, kKey, fourCC("HstS"), inner);
             s.descriptor->Free(inner);
             return e;
         },
         [](auto& s, auto d) {
             HostTypeID cls = 0;
             // GetObject hands out a descriptor of its own that the caller must free. If it
             // stayed, the count of live objects after the case would not be 0.
             HostActionDescriptor inner = nullptr;
             HostError e = s.descriptor->GetObject(d, kKey, &cls, &inner);
             int32_t count = 0;
             EXPECT_EQ(s.descriptor->GetInteger(inner, fourCC("Cnt "), &count), 0);
             EXPECT_EQ(cls, fourCC("HstS"));
             EXPECT_EQ(count, 5);
             s.descriptor->Free(inner);
             return e;
         }},
        {"reference", HOST_TYPE_REFERENCE,
         [](auto& s, auto d) {
             HostActionReference r = s.makeReference();
             s.reference->PutIdentifier(r, fourCC("Dcmn"), 17);
             HostError e = s.descriptor->PutReference(d, kKey, r);
             s.reference->Free(r);
             return e;
         },
         [](auto& s, auto d) {
             HostActionReference r = nullptr;
             HostError e = s.descriptor->GetReference(d, kKey, &r);
             // The content is not compared here. That Free answers 0 shows that a live reference
             // was handed out.
             EXPECT_EQ(s.reference->Free(r), 0);
             return e;
         }},
        {"list", HOST_TYPE_LIST,
         [](auto& s, auto d) {
             // The list stays empty, so this case also shows that an empty list is a value with a
             // type and not a missing key.
             HostActionList l = nullptr;
             s.list->Make(&l);
             HostError e = s.descriptor->PutList(d, kKey, l);
             s.list->Free(l);
             return e;
         },
         [](auto& s, auto d) {
             HostActionList l = nullptr;
             HostError e = s.descriptor->GetList(d, kKey, &l);
             EXPECT_EQ(s.list->Free(l), 0);
             return e;
         }},
        {"alias", HOST_TYPE_ALIAS,
         [](auto& s, auto d) {
             // An alias travels in a handle, so it is given back with the handle suite's Dispose
             // and not with a Free of its own.
             HostHandle a = s.host.makeAlias("/tmp");
             HostError e = s.descriptor->PutAlias(d, kKey, a);
             s.handle->Dispose(a);
             return e;
         },
         [](auto& s, auto d) {
             HostHandle a = nullptr;
             HostError e = s.descriptor->GetAlias(d, kKey, &a);
             char path[32] = {};
             // Turning the alias back into text needs a path that exists, which is why the case
             // uses a folder and not an invented name.
             EXPECT_EQ(s.alias->GetAliasPath(a, path, sizeof path), 0);
             EXPECT_STREQ(path, "/tmp");
             s.handle->Dispose(a);
             return e;
         }},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        HostActionDescriptor d = makeDescriptor();
        // A failed put ends the whole test, because the reads below would have nothing to find.
        // The other checks let the remaining cases run.
        ASSERT_EQ(c.put(*this, d), 0);
        HostTypeID type = 0;
        EXPECT_EQ(descriptor->GetType(d, kKey, &type), 0);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(c.readBack(*this, d), 0);
        EXPECT_EQ(descriptor->Free(d), 0);
        // Checked within the loop so that an object left over is reported under the name of its
        // own case.
        EXPECT_EQ(host.liveObjects(), 0u);
    }
    EXPECT_EQ(host.invalidFrees(), 0u);
}

// The values are built directly in a Descriptor and then read through the suite's getters, which
// is how a descriptor that comes from the host reaches a plug-in.
TEST_F(DescriptorSuite, GlobalKindsAndLongIntegersComeFromTheHostModel) {
    Descriptor model;
    model.putGlobalObject(fourCC("GlbO"), fourCC("Dcmn"), Descriptor().putInteger(kKey, 3))
        .putGlobalClass(fourCC("GlbC"), fourCC("Lyr "))
        .putInteger64(fourCC("comp"), 1LL << 40);
    // This registers a counted object just as the suite's Make does, and it is freed in the same
    // way.
    HostActionDescriptor d = host.makeDescriptor(model);
    HostTypeID cls = 0;
    HostActionDescriptor inner = nullptr;
    EXPECT_EQ(descriptor->GetGlobalObject(d, fourCC("GlbO"), &cls, &inner), 0);
    EXPECT_EQ(cls, fourCC("Dcmn"));
    EXPECT_EQ(*host.descriptorOf(inner)->integer(kKey), 3);
    EXPECT_EQ(descriptor->GetGlobalClass(d, fourCC("GlbC"), &cls), 0);
    EXPECT_EQ(cls, fourCC("Lyr "));
    int64_t wide = 0;
    EXPECT_EQ(descriptor->GetInteger64(d, fourCC("comp"), &wide), 0);
    // The value is 1099511627776, whose low 32 bits are all zero. A getter that cut it to 32 bits
    // would give 0.
    EXPECT_EQ(wide, 1LL << 40);
    descriptor->Free(inner);
    descriptor->Free(d);
    EXPECT_EQ(host.liveObjects(), 0u);
}

TEST_F(DescriptorSuite, MissingKeysAndOtherKindsFailAndWriteNothing) {
    HostActionDescriptor d = makeDescriptor();
    descriptor->PutString(d, kKey, "text");
    // The value 42 has to survive both failures. The first finds the key with another kind, the
    // second does not find it at all, and the two errors tell these cases apart.
    int32_t value = 42;
    EXPECT_EQ(descriptor->GetInteger(d, kKey, &value), kHostErrorWrongType);
    EXPECT_EQ(descriptor->GetInteger(d, kOtherKey, &value), kHostErrorNoSuchKey);
    EXPECT_EQ(value, 42);
    HostTypeID type = 0;
    EXPECT_EQ(descriptor->GetType(d, kOtherKey, &type), kHostErrorNoSuchKey);
    // A missing key is an answer for HasKey and not an error. The flag starts as 1 and must become
    // 0, then has to go back to 1, so each call is seen to write it.
    HostBoolean has = 1;
    EXPECT_EQ(descriptor->HasKey(d, kOtherKey, &has), 0);
    EXPECT_EQ(has, 0);
    EXPECT_EQ(descriptor->HasKey(d, kKey, &has), 0);
    EXPECT_EQ(has, 1);
    descriptor->Free(d);
}

TEST_F(DescriptorSuite, KeysKeepThePlaceOfTheirFirstPut) {
    HostActionDescriptor d = makeDescriptor();
    descriptor->PutInteger(d, fourCC("B   "), 1);
    descriptor->PutInteger(d, fourCC("A   "), 2);
    // The second put of 'B   ' replaces the integer 1 by the float 3.0, so even the kind may
    // change. There are still two entries, and 'B   ' stays at index 0 instead of moving behind 'A
    // '.
    descriptor->PutFloat(d, fourCC("B   "), 3.0);
    const Descriptor* value = host.descriptorOf(d);
    ASSERT_EQ(value->entries().size(), 2u);
    EXPECT_EQ(value->entries()[0].key, fourCC("B   "));
    EXPECT_EQ(*value->floatValue(fourCC("B   ")), 3.0);
    EXPECT_EQ(value->entries()[1].key, fourCC("A   "));
    descriptor->Free(d);
}

TEST_F(DescriptorSuite, PutObjectCopiesSoLaterChangesOfTheNestedOneDoNotShow) {
    HostActionDescriptor outer = makeDescriptor();
    HostActionDescriptor inner = makeDescriptor();
    descriptor->PutInteger(inner, kKey, 1);
    descriptor->PutObject(outer, kKey, fourCC("Obj "), inner);
    descriptor->PutInteger(inner, kKey, 2);
    // The outer descriptor keeps the 1 it was given, although the inner one holds 2 by now. To
    // pass on a change, the inner descriptor has to be put again.
    EXPECT_EQ(*host.descriptorOf(outer)->object(kKey)->descriptor.integer(kKey), 1);
    descriptor->Free(inner);
    descriptor->Free(outer);
    EXPECT_EQ(host.liveObjects(), 0u);
}

// GetString's size counts the terminator: a 300-byte text into 255 bytes gives 254 and a zero,
// cut at the byte even inside a character.
TEST_F(DescriptorSuite, GetStringCutsAtTheBufferAndAlwaysTerminates) {
    constexpr uint32_t kField = 255;
    // The sum is 253 + 2 + 45 = 300 bytes, as "é" takes two bytes in UTF-8. The 254 bytes that fit
    // end after its first byte, so the cut falls inside the character.
    std::string title = std::string(253, 'a').append("é").append(45, 'b');
    HostActionDescriptor d = makeDescriptor();
    descriptor->PutString(d, kKey, title.c_str());
    // The field is filled with 'x' so that a zero in it can come only from GetString.
    std::vector<char> field(kField, 'x');
    EXPECT_EQ(descriptor->GetString(d, kKey, field.data(), kField), 0);
    EXPECT_EQ(std::strlen(field.data()), kField - 1);
    // Both sides are compared as bytes, since the result ends in half a character and is no valid
    // UTF-8.
    EXPECT_EQ(std::string(field.data()), title.substr(0, kField - 1));
    // A size of 0 leaves no room even for the terminator, so the call is refused instead of
    // cutting the text to nothing.
    EXPECT_EQ(descriptor->GetString(d, kKey, field.data(), 0), kHostErrorParameter);
    descriptor->Free(d);
}

TEST_F(DescriptorSuite, EveryObjectHandedOutIsCountedUntilFreedAndBadFreesAreCounted) {
    HostActionDescriptor d = makeDescriptor();
    HostActionReference r = makeReference();
    HostActionList l = nullptr;
    list->Make(&l);
    HostHandle h = handle->New(8);
    // Descriptor, reference, list and handle go into one common count, so a single number shows
    // whether anything was left over.
    EXPECT_EQ(host.liveObjects(), 4u);
    EXPECT_EQ(descriptor->Free(d), 0);
    EXPECT_EQ(reference->Free(r), 0);
    EXPECT_EQ(list->Free(l), 0);
    handle->Dispose(h);
    EXPECT_EQ(host.liveObjects(), 0u);
    EXPECT_EQ(host.invalidFrees(), 0u);

    // The variables still hold the old handles, so these are frees of objects the host no longer
    // knows. They must answer an error and do no harm.
    EXPECT_EQ(descriptor->Free(d), kHostErrorParameter);  // twice
    EXPECT_EQ(reference->Free(nullptr), kHostErrorParameter);
    EXPECT_EQ(list->Free(l), kHostErrorParameter);
    handle->Dispose(h);
    // Three refused Frees and one Dispose make 4. The answer of Dispose is not looked at, so this
    // total is what shows that its bad call was noticed.
    EXPECT_EQ(host.invalidFrees(), 4u);
}

TEST_F(DescriptorSuite, UnknownObjectsAndMissingArgumentsAreRefused) {
    HostActionDescriptor d = makeDescriptor();
    auto* stranger = reinterpret_cast<HostActionDescriptor>(&host);
    EXPECT_EQ(descriptor->PutInteger(stranger, kKey, 1), kHostErrorParameter);
    EXPECT_EQ(descriptor->PutString(d, kKey, nullptr), kHostErrorParameter);
    EXPECT_EQ(descriptor->PutObject(d, kKey, fourCC("Obj "), stranger), kHostErrorParameter);
    // This handle is live and known to the host, but it was not made as an alias. PutAlias has to
    // tell the two apart.
    HostHandle notAlias = handle->New(4);
    EXPECT_EQ(descriptor->PutAlias(d, kKey, notAlias), kHostErrorParameter);
    handle->Dispose(notAlias);
    // The descriptor has no kKey either. The answer is the parameter error and not the missing
    // key, so the output pointer is checked first.
    EXPECT_EQ(descriptor->GetInteger(d, kKey, nullptr), kHostErrorParameter);
    EXPECT_EQ(reference->PutName(nullptr, fourCC("Lyr "), "x"), kHostErrorParameter);
    HostActionReference r = makeReference();
    EXPECT_EQ(reference->PutName(r, fourCC("Lyr "), nullptr), kHostErrorParameter);
    // None of the refused puts may leave a key behind. This would show a put that stored something
    // before it checked its arguments.
    EXPECT_TRUE(host.descriptorOf(d)->empty());
    descriptor->Free(d);
    reference->Free(r);
}

}  // namespace
}  // namespace layouthost
