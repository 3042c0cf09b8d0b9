// One host action as it is built, played and cleaned up: a step runs only while every step before
// it succeeded, the first host error is kept, and every descriptor, reference and list the action
// made or received is freed when it ends.
#pragma once

#include <cstdint>
#include <vector>

#include "layouthost/host_suites.h"
#include "suites/four_char_code.h"

namespace layout {

using namespace layout::literals;

// A key, class, type or value of the host: a four-character code, or a string identifier that
// the host converts into its code right before the put that uses it.
class HostID {
  public:
    constexpr HostID(HostTypeID code) : code_(code) {}  // a code converts implicitly
    static constexpr HostID fromString(const char* stringID) { return HostID(0, stringID); }

    // The host's code, converted through StringIDToTypeID for a string identifier.
    HostError resolve(HostTypeID* code) const;

  private:
    constexpr HostID(HostTypeID code, const char* stringID) : code_(code), stringID_(stringID) {}
    HostTypeID code_;
    const char* stringID_ = nullptr;
};

// A string identifier: "scaleStyles"_sid.
constexpr HostID operator""_sid(const char* stringID, std::size_t) {
    return HostID::fromString(stringID);
}

// The event options of Play.
inline constexpr int32_t kPlayWithDialog = HOST_DIALOG_DISPLAY;
inline constexpr int32_t kPlaySilent = HOST_DIALOG_SILENT;

class HostAction {
  public:
    HostAction() = default;
    ~HostAction();
    HostAction(const HostAction&) = delete;
    HostAction& operator=(const HostAction&) = delete;

    // The first host error widened with its sign, or 0.
    int32_t result() const { return error_; }
    bool ok() const { return error_ == 0; }
    // Runs one host routine when every step before it succeeded; keeps its error.
    template <typename Step>
    void run(Step&& step) {
        if (error_ == 0) {
            error_ = static_cast<int32_t>(static_cast<HostError>(step()));
        }
    }
    // Sets the result from outside the host's routines (such as 'Parm').
    void fail(int32_t error) {
        if (error_ == 0) {
            error_ = error;
        }
    }

    // ---- objects: made now (null after an error), freed when the action ends ----
    HostActionDescriptor descriptor();
    HostActionReference reference();
    HostActionList list();
    // Takes a descriptor received from the host into the action's care.
    HostActionDescriptor adopt(HostActionDescriptor descriptor);

    // ---- descriptor puts ----
    void putInteger(HostActionDescriptor target, HostID key, int32_t value);
    void putFloat(HostActionDescriptor target, HostID key, double value);
    void putUnitFloat(HostActionDescriptor target, HostID key, HostID unit, double value);
    void putString(HostActionDescriptor target, HostID key, const char* value);
    void putBoolean(HostActionDescriptor target, HostID key, bool value);
    void putList(HostActionDescriptor target, HostID key, HostActionList value);
    void putObject(HostActionDescriptor target, HostID key, HostID classID,
                   HostActionDescriptor value);
    void putEnumerated(HostActionDescriptor target, HostID key, HostID type, HostID value);
    void putReference(HostActionDescriptor target, HostID key, HostActionReference value);
    void putClass(HostActionDescriptor target, HostID key, HostID classID);
    void putAlias(HostActionDescriptor target, HostID key, HostHandle alias);
    // Puts an 'RGBC' colour object whose channels are floats.
    void putRgbColour(HostActionDescriptor target, HostID key, double red, double green,
                      double blue);

    // ---- reference elements ----
    void refClass(HostActionReference target, HostID classID);
    void refName(HostActionReference target, HostID classID, const char* name);
    void refIndex(HostActionReference target, HostID classID, uint32_t index);
    void refIdentifier(HostActionReference target, HostID classID, uint32_t identifier);
    void refEnumerated(HostActionReference target, HostID classID, HostID type, HostID value);
    void refProperty(HostActionReference target, HostID classID, HostID key);

    // ---- list items ----
    void listObject(HostActionList target, HostID classID, HostActionDescriptor value);
    void listReference(HostActionList target, HostActionReference value);

    // ---- descriptor reads ----
    void getInteger(HostActionDescriptor source, HostID key, int32_t* value);
    void getUnitFloat(HostActionDescriptor source, HostID key, HostTypeID* unit, double* value);
    void getBoolean(HostActionDescriptor source, HostID key, bool* value);
    void getEnumerated(HostActionDescriptor source, HostID key, HostTypeID* type,
                       HostTypeID* value);
    // Reads a string into a field of fieldSize bytes, terminator included; a longer string is
    // cut before a UTF-8 character that does not fit.
    void getString(HostActionDescriptor source, HostID key, char* field, uint32_t fieldSize);
    // The object under key, in the action's care; null after an error.
    HostActionDescriptor getObject(HostActionDescriptor source, HostID key);
    // The alias record under key; the caller disposes of it.
    void getAlias(HostActionDescriptor source, HostID key, HostHandle* alias);

    // ---- the host ----
    // The descriptor of the current object of classID, in the action's care; null after an
    // error.
    HostActionDescriptor currentObject(HostID classID);
    // Plays event with descriptor (null: none); the result descriptor is freed with the rest.
    // Answers result().
    int32_t play(HostID event, HostActionDescriptor descriptor, int32_t option = kPlaySilent);

  private:
    struct Made {
        enum class Kind { Descriptor, Reference, List } kind;
        void* object;
    };
    void keep(Made::Kind kind, void* object);
    // Resolves every identifier of a step in order; false after an error.
    bool resolve(std::initializer_list<std::pair<HostID, HostTypeID*>> ids);

    int32_t error_ = 0;
    std::vector<Made> made_;
};

}  // namespace layout
