// The action control suite: plays and reads are recorded, failure plans answer at the chosen
// step or event, the result descriptors are counted, and an executor sees what was played.
#include <string>
#include <vector>

#include "layouthost/host_codes.h"
#include "suites_fixture.h"

namespace layouthost {
namespace {

// The planned error of these tests. It comes back as the routine's result, as the line "  =>
// -25010" in the dump and in the message "host error -25010".
constexpr HostError kOutOfMemory = -25010;
const HostTypeID kName = fourCC("Nm  ");
const HostTypeID kMake = fourCC("Mk  ");

class ControlSuite : public SuitesFixture {
  protected:
    // Plays 'Mk  ' with a named layer as a plug-in's action does: make, put, play, free all.
    HostError playNamedLayer(const char* layerName) {
        // Both handles start as null so that the cleanup frees only what was handed out. A failed
        // Make would otherwise lead to a Free of an unknown handle, which the host counts as
        // invalid.
        HostActionDescriptor d = nullptr;
        HostActionDescriptor result = nullptr;
        HostError error = descriptor->Make(&d);
        if (error == 0) {
            error = descriptor->PutString(d, kName, layerName);
        }
        if (error == 0) {
            error = control->Play(&result, kMake, d, HOST_DIALOG_SILENT);
        }
        // The test is on the handle and not on the error, because a failed play also hands back a
        // descriptor. Skipping it after an error would leave a live object.
        if (result != nullptr) {
            descriptor->Free(result);
        }
        if (d != nullptr) {
            descriptor->Free(d);
        }
        return error;
    }

    // Reads the foreground colour's key through a property reference of the application.
    HostError getProperty(HostTypeID key, HostActionDescriptor* result) {
        // The key is the caller's choice, such as 'FrgC' or 'None'. The property is put first and
        // the application that holds it second, and the dump lists them in that order. The
        // reference is freed here, so only the result is left to the caller.
        HostActionReference r = makeReference();
        reference->PutProperty(r, fourCC("Prpr"), key);
        reference->PutEnumerated(r, fourCC("capp"), fourCC("Ordn"), fourCC("Trgt"));
        HostError error = control->Get(result, r);
        reference->Free(r);
        return error;
    }
};

// With no executor set, a play still succeeds and hands out an empty descriptor that counts as
// live until freed. A null descriptor is allowed and is recorded as "without descriptor".
TEST_F(ControlSuite, PlayIsRecordedAndGivesAResultToFree) {
    EXPECT_EQ(playNamedLayer("Layer 1"), 0);
    HostActionDescriptor result = nullptr;
    EXPECT_EQ(control->Play(&result, fourCC("FltI"), nullptr, HOST_DIALOG_SILENT), 0);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(host.descriptorOf(result)->empty());
    descriptor->Free(result);
    EXPECT_EQ(host.dump(),
              "play 'Mk  ' dialog 2\n"
              "  'Nm  ' string \"Layer 1\"\n"
              "play 'FltI' dialog 2 without descriptor\n");
    EXPECT_EQ(host.liveObjects(), 0u);
}

TEST_F(ControlSuite, StringIdentifiersAreDumpedByName) {
    HostTypeID scaleStyles = 0;
    EXPECT_EQ(control->StringIDToTypeID("scaleStyles", &scaleStyles), 0);
    // The suite and the host must share one registry, or the dump could not turn the identifier
    // back into its string.
    EXPECT_EQ(scaleStyles, host.typeID("scaleStyles"));
    HostActionDescriptor d = makeDescriptor();
    descriptor->PutBoolean(d, scaleStyles, 1);
    HostActionDescriptor result = nullptr;
    control->Play(&result, fourCC("ImgS"), d, HOST_DIALOG_SILENT);
    descriptor->Free(result);
    descriptor->Free(d);
    EXPECT_EQ(host.dump(), "play 'ImgS' dialog 2\n  \"scaleStyles\" boolean true\n");
}

// Every step of the action fails in turn: the action stops there, frees everything and gets
// the planned error; a failing play is recorded with its error.
TEST_F(ControlSuite, AFailureAtEachStepStopsTheActionWithThatError) {
    // A first run without a plan finds the number of steps, so the loop below covers the whole
    // action. The two frees do not count, which is why the sum is 3.
    host.clearDump();
    ASSERT_EQ(playNamedLayer("x"), 0);
    const std::size_t steps = host.steps();
    ASSERT_EQ(steps, 3u);  // make, put, play
    // Step 1 fails Make, so there is nothing to free. Step 2 fails the put, so the descriptor is
    // freed and no play happens. Step 3 fails the play itself, which is the one round that leaves
    // text in the dump.
    for (std::size_t step = 1; step <= steps; ++step) {
        SCOPED_TRACE(step);
        host.clearDump();
        host.failAt(step, kOutOfMemory);
        EXPECT_EQ(playNamedLayer("x"), kOutOfMemory);
        // In the last round this covers the descriptor that came with the failed play as well as
        // the one that was sent.
        EXPECT_EQ(host.liveObjects(), 0u);
        const bool played = step == steps;
        EXPECT_EQ(host.dump(), played ? "play 'Mk  ' dialog 2\n  'Nm  ' string \"x\"\n"
                                        "  => -25010\n"
                                      : "");
    }
    host.clearDump();
    EXPECT_EQ(playNamedLayer("x"), 0) << "each plan answers once";
    EXPECT_EQ(host.invalidFrees(), 0u);
}

// A failed play gives the caller two things: the error as return value and a descriptor whose
// 'Msge' string spells it. The caller owns that descriptor as after a success.
TEST_F(ControlSuite, AFailedPlayHandsBackTheErrorAsItsMessage) {
    host.failEvent(kMake, kOutOfMemory);
    HostActionDescriptor result = nullptr;
    EXPECT_EQ(control->Play(&result, kMake, nullptr, HOST_DIALOG_SILENT), kOutOfMemory);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(*host.descriptorOf(result)->string(fourCC("Msge")), "host error -25010");
    descriptor->Free(result);
}

// The third argument chooses which play of the event fails. With 2, "a" passes, "b" fails and "c"
// passes again.
TEST_F(ControlSuite, EventFailuresHitTheChosenOccurrenceOnly) {
    host.failEvent(kMake, kOutOfMemory, 2);
    EXPECT_EQ(playNamedLayer("a"), 0);
    EXPECT_EQ(playNamedLayer("b"), kOutOfMemory);
    EXPECT_EQ(playNamedLayer("c"), 0);
    host.failEvent(kMake, kOutOfMemory, 1);
    // Three plays of this event have been made by now. Without the fresh count "d" would be the
    // fourth and the plan for the first would not fit it.
    host.clearDump();  // counts the plays afresh
    EXPECT_EQ(playNamedLayer("d"), kOutOfMemory);
    host.failEvent(kMake, kOutOfMemory);
    // Drops the plan made on the line before while it is still waiting, so "e" goes through.
    host.clearFailures();
    EXPECT_EQ(playNamedLayer("e"), 0);
}

// Three gets are made: a key that exists, a key the object lacks and an object the host does not
// have. The last two are recorded with their errors, -1719 for the key and -1728 for the object.
TEST_F(ControlSuite, GetAnswersTheObjectOrOneOfItsKeysAndIsRecorded) {
    host.setObject(fourCC("capp"), Descriptor()
                                       .putInteger(fourCC("Cnt "), 5)
                                       .putObject(fourCC("FrgC"), fourCC("RGBC"),
                                                  Descriptor().putInteger(fourCC("Rd  "), 9)));
    HostActionDescriptor result = nullptr;
    ASSERT_EQ(getProperty(fourCC("FrgC"), &result), 0);
    const Descriptor* answer = host.descriptorOf(result);
    // The model has two keys, 'Cnt ' and 'FrgC', and the answer holds just the one the property
    // named.
    ASSERT_EQ(answer->entries().size(), 1u);
    EXPECT_EQ(*answer->object(fourCC("FrgC"))->descriptor.integer(fourCC("Rd  ")), 9);
    descriptor->Free(result);

    EXPECT_EQ(getProperty(fourCC("None"), &result), kHostErrorNoSuchKey);
    // The variable still held the handle freed above, so this shows that a failed get overwrites
    // it with null. It differs from a failed play, which hands back a message to free.
    EXPECT_EQ(result, nullptr);
    HostActionReference r = makeReference();
    reference->PutEnumerated(r, fourCC("Dcmn"), fourCC("Ordn"), fourCC("Trgt"));
    EXPECT_EQ(control->Get(&result, r), kHostErrorNoSuchObject);
    reference->Free(r);
    EXPECT_EQ(host.dump(),
              "get\n"
              "  property 'Prpr' 'FrgC'\n"
              "  enumerated 'capp' 'Ordn' 'Trgt'\n"
              "get\n"
              "  property 'Prpr' 'None'\n"
              "  enumerated 'capp' 'Ordn' 'Trgt'\n"
              "  => -1719\n"
              "get\n"
              "  enumerated 'Dcmn' 'Ordn' 'Trgt'\n"
              "  => -1728\n");
    EXPECT_EQ(host.liveObjects(), 0u);
}

// A small document of one counter: 'Mk  ' adds to it, a get reads it.
class CountingExecutor : public EventExecutor {
  public:
    HostError play(HostTypeID event, const Descriptor* sent, int32_t dialogOption,
                   Descriptor& result) override {
        // The null test must come before sent is used, since 'FltI' is played without a
        // descriptor. Returning here leaves both vectors untouched, so a refused event does not
        // change the count.
        if (event != kMake || sent == nullptr) {
            return kHostErrorNotSupported;
        }
        // The string is read without a check, so whoever plays 'Mk  ' to this executor must have
        // put kName as a string. playNamedLayer does so before each play.
        names.push_back(*sent->string(kName));
        options.push_back(dialogOption);
        // The count is taken after the push, so the first play answers 1.
        result.putInteger(fourCC("Cnt "), static_cast<int32_t>(names.size()));
        return kHostOk;
    }
    // The reference is ignored, so whatever is asked for, the answer is the number of names kept
    // so far.
    HostError get(const Reference&, Descriptor& out) override {
        out.putInteger(fourCC("Cnt "), static_cast<int32_t>(names.size()));
        return kHostOk;
    }
    std::vector<std::string> names;
    std::vector<int32_t> options;
};

// The plan makes the host answer for "b" itself, so the executor sees only "a" and "c" and counts
// 2. 'FltI' does reach the executor, and its refusal is treated like a failed play: it is recorded
// with -1708 and gives a result to free.
TEST_F(ControlSuite, TheExecutorAppliesPlaysAndAnswersGetsButNotFailedOnes) {
    CountingExecutor executor;
    // The host is given the address only, so the executor has to live as long as plays and gets
    // are made.
    host.setExecutor(&executor);
    host.failEvent(kMake, kOutOfMemory, 2);
    EXPECT_EQ(playNamedLayer("a"), 0);
    EXPECT_EQ(playNamedLayer("b"), kOutOfMemory);
    EXPECT_EQ(playNamedLayer("c"), 0);
    HostActionDescriptor result = nullptr;
    EXPECT_EQ(control->Play(&result, fourCC("FltI"), nullptr, HOST_DIALOG_SILENT),
              kHostErrorNotSupported);
    descriptor->Free(result);
    EXPECT_EQ(executor.names, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(executor.options, (std::vector<int32_t>{HOST_DIALOG_SILENT, HOST_DIALOG_SILENT}));
    ASSERT_EQ(getProperty(fourCC("Cnt "), &result), 0);
    EXPECT_EQ(*host.descriptorOf(result)->integer(fourCC("Cnt ")), 2);
    descriptor->Free(result);
    EXPECT_NE(host.dump().find("play 'FltI' dialog 2 without descriptor\n  => -1708\n"),
              std::string::npos);
    EXPECT_EQ(host.liveObjects(), 0u);
}

TEST_F(ControlSuite, UnknownObjectsAreRefusedAndNotRecorded) {
    HostActionDescriptor result = nullptr;
    // The address is not null but was never handed out as a descriptor, so the refusal has to come
    // from a lookup. Code that trusted the pointer would read the host's own memory as a
    // descriptor.
    auto* stranger = reinterpret_cast<HostActionDescriptor>(&host);
    EXPECT_EQ(control->Play(&result, kMake, stranger, HOST_DIALOG_SILENT), kHostErrorParameter);
    // A refused argument gives no message descriptor, unlike a play that failed, and there is
    // nothing to free.
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(control->Get(&result, nullptr), kHostErrorParameter);
    EXPECT_EQ(control->StringIDToTypeID(nullptr, nullptr), kHostErrorParameter);
    EXPECT_EQ(host.dump(), "");
}

}  // namespace
}  // namespace layouthost
