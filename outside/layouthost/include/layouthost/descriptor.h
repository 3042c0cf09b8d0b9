// The host's action objects as values: descriptors with their keys in put order, references,
// lists and the value kinds a descriptor holds. The suites' objects wrap these; the recorder
// dumps them; executors read and write them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "layouthost/host_suites.h"

namespace layouthost {

// The code spelled by four characters, most significant byte first ("Mk  " gives 'Mk  ').
constexpr HostTypeID fourCC(std::string_view code) {
    HostTypeID id = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        id = (id << 8) | static_cast<uint8_t>(i < code.size() ? code[i] : ' ');
    }
    return id;
}

struct UnitFloat {
    HostTypeID unit = 0;
    double value = 0.0;
    bool operator==(const UnitFloat&) const = default;
};

struct Enumerated {
    HostTypeID type = 0;
    HostTypeID value = 0;
    bool operator==(const Enumerated&) const = default;
};

struct ClassValue {
    HostTypeID classID = 0;
    bool operator==(const ClassValue&) const = default;
};

struct GlobalClass {
    HostTypeID classID = 0;
    bool operator==(const GlobalClass&) const = default;
};

struct Alias {
    std::string path;
    bool operator==(const Alias&) const = default;
};

// One element of a reference: an object of a class chosen by one form.
struct ReferenceElement {
    enum class Form { Class, Name, Index, Identifier, Enumerated, Property };
    Form form = Form::Class;
    HostTypeID classID = 0;
    std::string name;         // Name
    uint32_t number = 0;      // Index, Identifier
    Enumerated enumerated;    // Enumerated
    HostTypeID property = 0;  // Property: the key
    bool operator==(const ReferenceElement&) const = default;
};

// Elements in put order.
struct Reference {
    std::vector<ReferenceElement> elements;

    Reference& putClass(HostTypeID classID);
    Reference& putName(HostTypeID classID, std::string name);
    Reference& putIndex(HostTypeID classID, uint32_t index);
    Reference& putIdentifier(HostTypeID classID, uint32_t identifier);
    Reference& putEnumerated(HostTypeID classID, HostTypeID type, HostTypeID value);
    Reference& putProperty(HostTypeID classID, HostTypeID key);

    // The first element that is not a property, null when there is none.
    const ReferenceElement* object() const;
    // The key of a leading property element, 0 when the reference names a whole object.
    HostTypeID property() const;
    bool operator==(const Reference&) const = default;
};

struct Entry;
struct Value;
struct Object;
struct GlobalObject;
struct List;

// Keyed values; a key keeps the place of its first put.
class Descriptor {
  public:
    Descriptor();
    Descriptor(const Descriptor&);
    Descriptor(Descriptor&&) noexcept;
    Descriptor& operator=(const Descriptor&);
    Descriptor& operator=(Descriptor&&) noexcept;
    ~Descriptor();

    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    bool has(HostTypeID key) const;
    // The entry of a key, null when missing.
    const Entry* find(HostTypeID key) const;
    Entry* find(HostTypeID key);
    void erase(HostTypeID key);

    Descriptor& putInteger(HostTypeID key, int32_t value);
    Descriptor& putInteger64(HostTypeID key, int64_t value);
    Descriptor& putFloat(HostTypeID key, double value);
    Descriptor& putUnitFloat(HostTypeID key, HostTypeID unit, double value);
    Descriptor& putString(HostTypeID key, std::string value);
    Descriptor& putBoolean(HostTypeID key, bool value);
    Descriptor& putEnumerated(HostTypeID key, HostTypeID type, HostTypeID value);
    Descriptor& putClass(HostTypeID key, HostTypeID classID);
    Descriptor& putGlobalClass(HostTypeID key, HostTypeID classID);
    Descriptor& putObject(HostTypeID key, HostTypeID classID, Descriptor value);
    Descriptor& putGlobalObject(HostTypeID key, HostTypeID classID, Descriptor value);
    Descriptor& putReference(HostTypeID key, Reference value);
    Descriptor& putList(HostTypeID key, List value);
    Descriptor& putAlias(HostTypeID key, std::string path);

    // Typed reads: null when the key is missing or holds another kind.
    const int32_t* integer(HostTypeID key) const;
    const double* floatValue(HostTypeID key) const;
    const UnitFloat* unitFloat(HostTypeID key) const;
    const std::string* string(HostTypeID key) const;
    const bool* boolean(HostTypeID key) const;
    const Enumerated* enumerated(HostTypeID key) const;
    const ClassValue* classValue(HostTypeID key) const;
    const Object* object(HostTypeID key) const;
    const Reference* reference(HostTypeID key) const;
    const List* list(HostTypeID key) const;
    const Alias* alias(HostTypeID key) const;

    bool operator==(const Descriptor&) const;

  private:
    template <typename T>
    const T* get(HostTypeID key) const;
    Descriptor& put(HostTypeID key, Value value);

    std::vector<Entry> entries_;
};

struct Object {
    HostTypeID classID = 0;
    Descriptor descriptor;
    bool operator==(const Object&) const = default;
};

struct GlobalObject {
    HostTypeID classID = 0;
    Descriptor descriptor;
    bool operator==(const GlobalObject&) const = default;
};

// A list holds objects and references, in put order.
struct List {
    using Item = std::variant<Object, Reference>;
    std::vector<Item> items;

    List& putObject(HostTypeID classID, Descriptor value);
    List& putReference(Reference value);
    bool operator==(const List&) const = default;
};

struct Value {
    std::variant<int32_t, int64_t, double, UnitFloat, std::string, bool, Enumerated, ClassValue,
                 GlobalClass, Object, GlobalObject, Reference, List, Alias>
        held;
    // The value type GetType answers (HOST_TYPE_...).
    HostTypeID type() const;
    bool operator==(const Value&) const = default;
};

struct Entry {
    HostTypeID key = 0;
    Value value;
    bool operator==(const Entry&) const = default;
};

}  // namespace layouthost
