// One host action as it is built, played and cleaned up.
#include "actions/host_action.h"

#include <cstring>

#include "suites/piu_get_info.h"
#include "suites/suite_holders.h"

namespace layout {

namespace {

// Wraps the host's action suites so that a caller can build an event, play it and read values back
// without checking each step. Identifiers are resolved to the host's type codes first, and a put
// or get runs only while the action has no error, so the caller need look only at the final
// result. Every descriptor, reference and list that is made here or handed over by the host is
// recorded in made_ and freed by the destructor. Callers therefore must not free these objects or
// use them after the action ends.
constexpr unsigned char kUtf8ContinuationMask = 0xC0;
constexpr unsigned char kUtf8Continuation = 0x80;
constexpr unsigned char kUtf8LeadTwo = 0xC0;    // 110xxxxx
constexpr unsigned char kUtf8LeadThree = 0xE0;  // 1110xxxx
constexpr unsigned char kUtf8LeadFour = 0xF0;   // 11110xxx

// The bytes of the UTF-8 sequence that a lead byte begins.
std::size_t utf8SequenceLength(unsigned char lead) {
    // Tested from the longest down, since a four-byte lead such as 0xF0 is also above the two
    // lower limits.
    if (lead >= kUtf8LeadFour) {
        return 4;
    }
    if (lead >= kUtf8LeadThree) {
        return 3;
    }
    if (lead >= kUtf8LeadTwo) {
        return 2;
    }
    return 1;
}

// Cuts text (length bytes) before a last UTF-8 character whose bytes are not all there.
void dropPartialUtf8Tail(char* text, std::size_t length) {
    // Steps back over the continuation bytes at the end to find the lead byte they belong to.
    std::size_t start = length;
    while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & kUtf8ContinuationMask) ==
                            kUtf8Continuation) {
        --start;
    }
    // The text is empty or holds nothing but continuation bytes; there is no lead byte to judge
    // by, so it stays as it is.
    if (start == 0) {
        return;
    }
    const std::size_t lead = start - 1;
    // With 'a', 'b', 0xE3, 0x81 the length is 4 and the lead is at 2; 2 + 3 is more than 4, so the
    // text becomes "ab". With a third byte 0x82 the length is 5, the sum fits and the character
    // stays.
    if (lead + utf8SequenceLength(static_cast<unsigned char>(text[lead])) > length) {
        text[lead] = '\0';
    }
}

}  // namespace

// An identifier without a string already holds its code and needs no host call; one with a string
// is looked up by the host, and that call can fail.
HostError HostID::resolve(HostTypeID* code) const {
    if (stringID_ == nullptr) {
        *code = code_;
        return 0;
    }
    return sPSActionControl->StringIDToTypeID(stringID_, code);
}

// Runs on every way out of a function that holds an action, early returns included, which is why
// the callers have no cleanup of their own.
HostAction::~HostAction() {
    // Newest first. (Reverse iterators: clang 14, which builds the fuzz targets, cannot compile
    // the standard library's reverse view.)
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
        const Made& made = *it;
        // The object is stored as a plain pointer, so the kind recorded with it decides which
        // suite frees it and must match what was passed to keep.
        switch (made.kind) {
            case Made::Kind::Descriptor:
                sPSActionDescriptor->Free(static_cast<HostActionDescriptor>(made.object));
                break;
            case Made::Kind::Reference:
                sPSActionReference->Free(static_cast<HostActionReference>(made.object));
                break;
            case Made::Kind::List:
                sPSActionList->Free(static_cast<HostActionList>(made.object));
                break;
        }
    }
}

void HostAction::keep(Made::Kind kind, void* object) {
    // A failed make or read leaves null, which is not recorded, so the destructor never passes
    // null to a suite.
    if (object != nullptr) {
        made_.push_back({kind, object});
    }
}

// Writes each code through the pointer paired with its identifier.
bool HostAction::resolve(std::initializer_list<std::pair<HostID, HostTypeID*>> ids) {
    for (const auto& id : ids) {
        run([&] { return id.first.resolve(id.second); });
    }
    // Answers for the whole action and not just for these identifiers, so after an earlier error
    // the caller's put or get is skipped too.
    return ok();
}

// Gives null when the host could not make one; the error is then in the action, and later puts
// that resolve an identifier are skipped.
HostActionDescriptor HostAction::descriptor() {
    HostActionDescriptor made = nullptr;
    run([&] { return sPSActionDescriptor->Make(&made); });
    keep(Made::Kind::Descriptor, made);
    return made;
}

HostActionReference HostAction::reference() {
    HostActionReference made = nullptr;
    run([&] { return sPSActionReference->Make(&made); });
    keep(Made::Kind::Reference, made);
    return made;
}

// Freed with the action like the descriptors and references, through the list suite.
HostActionList HostAction::list() {
    HostActionList made = nullptr;
    run([&] { return sPSActionList->Make(&made); });
    keep(Made::Kind::List, made);
    return made;
}

// Takes over a descriptor the host handed out, so that it is freed with those made here. It must
// not be adopted twice, or it would be freed twice.
HostActionDescriptor HostAction::adopt(HostActionDescriptor descriptor) {
    keep(Made::Kind::Descriptor, descriptor);
    return descriptor;
}

void HostAction::putInteger(HostActionDescriptor target, HostID key, int32_t value) {
    HostTypeID k = 0;
    if (resolve({{key, &k}})) {
        run([&] { return sPSActionDescriptor->PutInteger(target, k, value); });
    }
}

void HostAction::putFloat(HostActionDescriptor target, HostID key, double value) {
    HostTypeID k = 0;
    if (resolve({{key, &k}})) {
        run([&] { return sPSActionDescriptor->PutFloat(target, k, value); });
    }
}

// Key and unit are resolved together; if either fails, the target gets nothing, rather than a
// value without its unit.
void HostAction::putUnitFloat(HostActionDescriptor target, HostID key, HostID unit, double value) {
    HostTypeID k = 0;
    HostTypeID u = 0;
    if (resolve({{key, &k}, {unit, &u}})) {
        run([&] { return sPSActionDescriptor->PutUnitFloat(target, k, u, value); });
    }
}

void HostAction::putString(HostActionDescriptor target, HostID key, const char* value) {
    HostTypeID k = 0;
    if (resolve({{key, &k}})) {
        run([&] { return sPSActionDescriptor->PutString(target, k, value); });
    }
}

void HostAction::putBoolean(HostActionDescriptor target, HostID key, bool value) {
    HostTypeID k = 0;
    if (resolve({{key, &k}})) {
        run([&] { return sPSActionDescriptor->PutBoolean(target, k, value ? 1 : 0); });
    }
}

void HostAction::putList(HostActionDescriptor target, HostID key, HostActionList value) {
    HostTypeID k = 0;
    if (resolve({{key, &k}})) {
        run([&] { return sPSActionDescriptor->PutList(target, k, value); });
    }
}

// The class goes in beside the value, as it tells the host what kind of object the descriptor
// describes.
void HostAction::putObject(HostActionDescriptor target, HostID key, HostID classID,
                           HostActionDescriptor value) {
    HostTypeID k = 0;
    HostTypeID c = 0;
    if (resolve({{key, &k}, {classID, &c}})) {
        run([&] { return sPSActionDescriptor->PutObject(target, k, c, value); });
    }
}

// The components are floating-point numbers here, whereas PEPaletteColorSet puts integers. The
// inner descriptor is the action's own, so the caller has nothing to free.
void HostAction::putRgbColour(HostActionDescriptor target, HostID key, double red, double green,
                              double blue) {
    HostActionDescriptor colour = descriptor();
    putFloat(colour, "Rd  "_id, red);
    putFloat(colour, "Grn "_id, green);
    putFloat(colour, "Bl  "_id, blue);
    putObject(target, key, "RGBC"_id, colour);
}

// An enumerated value needs three codes: the key it is stored under, the enumeration's type and
// the value within it.
void HostAction::putEnumerated(HostActionDescriptor target, HostID key, HostID type, HostID value) {
    HostTypeID k = 0;
    HostTypeID t = 0;
    HostTypeID v = 0;
    if (resolve({{key, &k}, {type, &t}, {value, &v}})) {
        run([&] { return sPSActionDescriptor->PutEnumerated(target, k, t, v); });
    }
}

void HostAction::putReference(HostActionDescriptor target, HostID key, HostActionReference value) {
    HostTypeID k = 0;
    if (resolve({{key, &k}})) {
        run([&] { return sPSActionDescriptor->PutReference(target, k, value); });
    }
}

void HostAction::putClass(HostActionDescriptor target, HostID key, HostID classID) {
    HostTypeID k = 0;
    HostTypeID c = 0;
    if (resolve({{key, &k}, {classID, &c}})) {
        run([&] { return sPSActionDescriptor->PutClass(target, k, c); });
    }
}

void HostAction::putAlias(HostActionDescriptor target, HostID key, HostHandle alias) {
    HostTypeID k = 0;
    if (resolve({{key, &k}})) {
        run([&] { return sPSActionDescriptor->PutAlias(target, k, alias); });
    }
}

// Names a class as a whole, as when a new object of it is to be made; the functions below pick out
// one object or property.
void HostAction::refClass(HostActionReference target, HostID classID) {
    HostTypeID c = 0;
    if (resolve({{classID, &c}})) {
        run([&] { return sPSActionReference->PutClass(target, c); });
    }
}

void HostAction::refName(HostActionReference target, HostID classID, const char* name) {
    HostTypeID c = 0;
    if (resolve({{classID, &c}})) {
        run([&] { return sPSActionReference->PutName(target, c, name); });
    }
}

// Finds an object by position, which can change as objects come and go, whereas refIdentifier goes
// by identifier.
void HostAction::refIndex(HostActionReference target, HostID classID, uint32_t index) {
    HostTypeID c = 0;
    if (resolve({{classID, &c}})) {
        run([&] { return sPSActionReference->PutIndex(target, c, index); });
    }
}

void HostAction::refIdentifier(HostActionReference target, HostID classID, uint32_t identifier) {
    HostTypeID c = 0;
    if (resolve({{classID, &c}})) {
        run([&] { return sPSActionReference->PutIdentifier(target, c, identifier); });
    }
}

void HostAction::refEnumerated(HostActionReference target, HostID classID, HostID type,
                               HostID value) {
    HostTypeID c = 0;
    HostTypeID t = 0;
    HostTypeID v = 0;
    if (resolve({{classID, &c}, {type, &t}, {value, &v}})) {
        run([&] { return sPSActionReference->PutEnumerated(target, c, t, v); });
    }
}

void HostAction::refProperty(HostActionReference target, HostID classID, HostID key) {
    HostTypeID c = 0;
    HostTypeID k = 0;
    if (resolve({{classID, &c}, {key, &k}})) {
        run([&] { return sPSActionReference->PutProperty(target, c, k); });
    }
}

void HostAction::listObject(HostActionList target, HostID classID, HostActionDescriptor value) {
    HostTypeID c = 0;
    if (resolve({{classID, &c}})) {
        run([&] { return sPSActionList->PutObject(target, c, value); });
    }
}

// There is no identifier to resolve, so this goes straight to run.
void HostAction::listReference(HostActionList target, HostActionReference value) {
    run([&] { return sPSActionList->PutReference(target, value); });
}

// The host writes straight into the caller's variable, so it should be used only while the action
// is ok.
void HostAction::getInteger(HostActionDescriptor source, HostID key, int32_t* value) {
    HostTypeID k = 0;
    if (resolve({{key, &k}})) {
        run([&] { return sPSActionDescriptor->GetInteger(source, k, value); });
    }
}

void HostAction::getUnitFloat(HostActionDescriptor source, HostID key, HostTypeID* unit,
                              double* value) {
    HostTypeID k = 0;
    if (resolve({{key, &k}})) {
        run([&] { return sPSActionDescriptor->GetUnitFloat(source, k, unit, value); });
    }
}

void HostAction::getBoolean(HostActionDescriptor source, HostID key, bool* value) {
    HostTypeID k = 0;
    // The host's boolean type is not bool, so the value is read into a local first.
    HostBoolean read = 0;
    if (resolve({{key, &k}})) {
        run([&] { return sPSActionDescriptor->GetBoolean(source, k, &read); });
    }
    // On an error the caller's variable keeps what it held.
    if (ok()) {
        *value = read != 0;
    }
}

void HostAction::getEnumerated(HostActionDescriptor source, HostID key, HostTypeID* type,
                               HostTypeID* value) {
    HostTypeID k = 0;
    if (resolve({{key, &k}})) {
        run([&] { return sPSActionDescriptor->GetEnumerated(source, k, type, value); });
    }
}

void HostAction::getString(HostActionDescriptor source, HostID key, char* field,
                           uint32_t fieldSize) {
    HostTypeID k = 0;
    if (resolve({{key, &k}})) {
        run([&] { return sPSActionDescriptor->GetString(source, k, field, fieldSize); });
    }
    if (ok() && fieldSize > 0) {
        // Ends the text within the field before strlen walks it: a field of 255 bytes holds at
        // most 254 bytes of text.
        field[fieldSize - 1] = '\0';
        // A long text can be cut in the middle of a character, so an incomplete last one is
        // removed.
        dropPartialUtf8Tail(field, std::strlen(field));
    }
}

// The object read belongs to the action, and null comes back on failure. Its class is asked for
// but not passed on.
HostActionDescriptor HostAction::getObject(HostActionDescriptor source, HostID key) {
    HostTypeID k = 0;
    HostTypeID classID = 0;
    HostActionDescriptor object = nullptr;
    if (resolve({{key, &k}})) {
        run([&] { return sPSActionDescriptor->GetObject(source, k, &classID, &object); });
    }
    return adopt(object);
}

// Unlike the object from getObject, the alias handle is not recorded, so the destructor does not
// dispose of it.
void HostAction::getAlias(HostActionDescriptor source, HostID key, HostHandle* alias) {
    HostTypeID k = 0;
    if (resolve({{key, &k}})) {
        run([&] { return sPSActionDescriptor->GetAlias(source, k, alias); });
    }
}

HostActionDescriptor HostAction::currentObject(HostID classID) {
    HostTypeID c = 0;
    HostActionDescriptor object = nullptr;
    if (resolve({{classID, &c}})) {
        // The descriptor comes from PIUGetInfo and not from a suite call made here, so its error
        // is handed to fail and the object adopted below.
        fail(PIUGetInfo(c, 0, &object, nullptr));
    }
    return adopt(object);
}

// Plays only when the event's code resolves and nothing failed before, so a half-built event never
// reaches the host.
int32_t HostAction::play(HostID event, HostActionDescriptor descriptor, int32_t option) {
    HostTypeID e = 0;
    HostActionDescriptor resultDescriptor = nullptr;
    if (resolve({{event, &e}})) {
        run([&] { return sPSActionControl->Play(&resultDescriptor, e, descriptor, option); });
    }
    // The host can hand back a descriptor with the outcome; nobody reads it here, but it must
    // still be freed.
    adopt(resultDescriptor);
    return result();
}

}  // namespace layout
