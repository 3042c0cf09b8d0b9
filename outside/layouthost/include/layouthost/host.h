// The stand-in host of automation plug-ins: it offers the suites of host_suites.h over the
// objects of descriptor.h, writes every played event and read into a canonical text dump
// (dump_writer.h), makes chosen steps fail with a given host error, counts the objects a plug-in
// has not freed, and hands events and reads to an executor when one is set.
//
// The suites are plain C routines without a context, so one Host at a time is the current host:
// constructing a second one while the first lives aborts. Everything runs on one thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "layouthost/descriptor.h"
#include "layouthost/event_executor.h"
#include "layouthost/host_suites.h"
#include "layouthost/string_id_registry.h"

namespace layouthost {

class Host {
  public:
    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The message record of an entry call (basic suite and plug-in reference).
    AutoPluginMessage* message();
    const SPBasicSuite* basicSuite() const;

    StringIDRegistry& registry();
    // The identifier of a string identifier, as StringIDToTypeID gives it.
    HostTypeID typeID(std::string_view stringID);

    // ---- recording ----
    // Every play and get since construction or clearDump(), in the dump format.
    std::string dump() const;
    // Empties the dump and restarts the step and event counts of the failure plans.
    void clearDump();
    // Suite calls counted as steps since construction or clearDump(): every routine of the
    // descriptor, reference, list, control and alias suites and the handle suite's GetPointer,
    // except Free.
    std::size_t steps() const;

    // ---- failure injection (each plan answers once) ----
    // The step-th counted call (1 first) answers error and does nothing.
    void failAt(std::size_t step, HostError error);
    // The occurrence-th play of event (1 first) is recorded and answers error; the executor
    // does not see it.
    void failEvent(HostTypeID event, HostError error, std::size_t occurrence = 1);
    // Acquiring the suite of that name answers error.
    void failAcquire(std::string suiteName, SuiteError error);
    void clearFailures();

    // ---- objects ----
    // Descriptors, references, lists and handles handed out and not yet freed.
    std::size_t liveObjects() const;
    // Frees and disposes of null, unknown or already freed objects.
    std::size_t invalidFrees() const;
    // A live descriptor for a plug-in routine that takes one; the caller frees it.
    HostActionDescriptor makeDescriptor(Descriptor value);
    // The value behind a live descriptor, null for any other pointer.
    const Descriptor* descriptorOf(HostActionDescriptor descriptor) const;
    // An alias record of a path as the alias suite makes it, with no check of the path.
    HostHandle makeAlias(std::string_view path);

    // ---- suites ----
    // Acquisitions of a suite not yet released.
    int acquisitions(std::string_view suiteName) const;
    // Acquisitions of all suites not yet released.
    int acquisitions() const;
    // "acquire <name> <version>" and "release <name> <version>", in call order.
    const std::vector<std::string>& suiteLog() const;
    // The plug-in reference of message() (the access suite knows only this one).
    HostPluginRef plugin() const;

    // ---- reads without an executor ----
    // What a get of an object of the class answers (a leading property element picks that key).
    void setObject(HostTypeID classID, Descriptor descriptor);

    // ---- execution ----
    // Plays and gets go to the executor (not owned; null: record only).
    void setExecutor(EventExecutor* executor);

    struct State;

  private:
    std::unique_ptr<State> state_;
};

}  // namespace layouthost
