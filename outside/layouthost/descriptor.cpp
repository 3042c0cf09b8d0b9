// The action objects as values.
#include "layouthost/descriptor.h"

#include <algorithm>
#include <utility>

#include "overloaded.h"

namespace layouthost {

namespace {

// Stores keyed, typed values and the references that name host objects. A Descriptor keeps entries
// of key and Value, and put() allows one entry for each key; a List keeps values by position; a
// Reference keeps a chain of elements. The typed put methods wrap their arguments in the
// alternative that stands for a host type, and the typed getters reach it through find() and
// get(). Put methods return their own object so that calls chain. Pointers handed out lead into
// the containers, so a later put or erase can invalidate them.
ReferenceElement element(ReferenceElement::Form form, HostTypeID classID) {
    ReferenceElement made;
    made.form = form;
    made.classID = classID;
    return made;
}

}  // namespace

// ---- Reference ----

Reference& Reference::putClass(HostTypeID classID) {
    elements.push_back(element(ReferenceElement::Form::Class, classID));
    return *this;
}

Reference& Reference::putName(HostTypeID classID, std::string name) {
    elements.push_back(element(ReferenceElement::Form::Name, classID));
    elements.back().name = std::move(name);
    return *this;
}

// Index and identifier share the number field; only the element's form tells a reader which of the
// two it holds.
Reference& Reference::putIndex(HostTypeID classID, uint32_t index) {
    elements.push_back(element(ReferenceElement::Form::Index, classID));
    elements.back().number = index;
    return *this;
}

Reference& Reference::putIdentifier(HostTypeID classID, uint32_t identifier) {
    elements.push_back(element(ReferenceElement::Form::Identifier, classID));
    elements.back().number = identifier;
    return *this;
}

Reference& Reference::putEnumerated(HostTypeID classID, HostTypeID type, HostTypeID value) {
    elements.push_back(element(ReferenceElement::Form::Enumerated, classID));
    elements.back().enumerated = {type, value};
    return *this;
}

Reference& Reference::putProperty(HostTypeID classID, HostTypeID key) {
    elements.push_back(element(ReferenceElement::Form::Property, classID));
    elements.back().property = key;
    return *this;
}

// Skips property elements, so putProperty(c, k) followed by putClass(c) yields the class element.
// Null when the reference is empty or holds properties alone.
const ReferenceElement* Reference::object() const {
    auto found = std::find_if(elements.begin(), elements.end(), [](const ReferenceElement& e) {
        return e.form != ReferenceElement::Form::Property;
    });
    return found == elements.end() ? nullptr : &*found;
}

// Looks at the front element only, so a property put after another element is not reported. Zero
// stands for no property.
HostTypeID Reference::property() const {
    if (elements.empty() || elements.front().form != ReferenceElement::Form::Property) {
        return 0;
    }
    return elements.front().property;
}

// ---- List ----

List& List::putObject(HostTypeID classID, Descriptor value) {
    // Appends without comparing, so equal items stay separate, unlike a repeated key in
    // Descriptor::put().
    items.emplace_back(Object{classID, std::move(value)});
    return *this;
}

List& List::putReference(Reference value) {
    items.emplace_back(std::move(value));
    return *this;
}

// ---- Value ----

HostTypeID Value::type() const {
    // The alternative held decides the type, so there is no separate tag to keep in step. The bool
    // case must stay: without it a bool would promote to int32_t and report HOST_TYPE_INTEGER.
    return std::visit(Overloaded{
                          [](int32_t) { return HOST_TYPE_INTEGER; },
                          [](int64_t) { return HOST_TYPE_INTEGER64; },
                          [](double) { return HOST_TYPE_FLOAT; },
                          [](const UnitFloat&) { return HOST_TYPE_UNIT_FLOAT; },
                          [](const std::string&) { return HOST_TYPE_STRING; },
                          [](bool) { return HOST_TYPE_BOOLEAN; },
                          [](const Enumerated&) { return HOST_TYPE_ENUMERATED; },
                          [](const ClassValue&) { return HOST_TYPE_CLASS; },
                          [](const GlobalClass&) { return HOST_TYPE_GLOBAL_CLASS; },
                          [](const Object&) { return HOST_TYPE_OBJECT; },
                          [](const GlobalObject&) { return HOST_TYPE_GLOBAL_OBJECT; },
                          [](const Reference&) { return HOST_TYPE_REFERENCE; },
                          [](const List&) { return HOST_TYPE_LIST; },
                          [](const Alias&) { return HOST_TYPE_ALIAS; },
                      },
                      held);
}

// ---- Descriptor ----

Descriptor::Descriptor() = default;
Descriptor::Descriptor(const Descriptor&) = default;
// Being noexcept lets a growing std::vector move descriptors instead of copying them.
Descriptor::Descriptor(Descriptor&&) noexcept = default;
Descriptor& Descriptor::operator=(const Descriptor&) = default;
Descriptor& Descriptor::operator=(Descriptor&&) noexcept = default;
Descriptor::~Descriptor() = default;

// Compares entries in stored order, so the same keys and values put in a different order compare
// unequal.
bool Descriptor::operator==(const Descriptor& other) const {
    return entries_ == other.entries_;
}

bool Descriptor::has(HostTypeID key) const {
    return find(key) != nullptr;
}

const Entry* Descriptor::find(HostTypeID key) const {
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [key](const Entry& entry) { return entry.key == key; });
    return found == entries_.end() ? nullptr : &*found;
}

Entry* Descriptor::find(HostTypeID key) {
    // as_const selects the const overload; without it this method would call itself endlessly.
    // Casting const away is valid because *this is not const here.
    return const_cast<Entry*>(std::as_const(*this).find(key));
}

void Descriptor::erase(HostTypeID key) {
    std::erase_if(entries_, [key](const Entry& entry) { return entry.key == key; });
}

Descriptor& Descriptor::put(HostTypeID key, Value value) {
    if (Entry* entry = find(key)) {
        // Replacing in place keeps the key's position: putting keys 1, 2, 1 leaves the order 1, 2,
        // while erasing 1 before putting it again gives 2, 1.
        entry->value = std::move(value);
    } else {
        entries_.push_back({key, std::move(value)});
    }
    return *this;
}

Descriptor& Descriptor::putInteger(HostTypeID key, int32_t value) {
    return put(key, {value});
}
// integer() answers null for such an entry, even when the number would fit 32 bits.
Descriptor& Descriptor::putInteger64(HostTypeID key, int64_t value) {
    return put(key, {value});
}
Descriptor& Descriptor::putFloat(HostTypeID key, double value) {
    return put(key, {value});
}
Descriptor& Descriptor::putUnitFloat(HostTypeID key, HostTypeID unit, double value) {
    return put(key, {UnitFloat{unit, value}});
}
Descriptor& Descriptor::putString(HostTypeID key, std::string value) {
    return put(key, {std::move(value)});
}
Descriptor& Descriptor::putBoolean(HostTypeID key, bool value) {
    return put(key, {value});
}
Descriptor& Descriptor::putEnumerated(HostTypeID key, HostTypeID type, HostTypeID value) {
    return put(key, {Enumerated{type, value}});
}
Descriptor& Descriptor::putClass(HostTypeID key, HostTypeID classID) {
    return put(key, {ClassValue{classID}});
}
// Wraps the same kind of number as putClass() in another type, which is how type() tells the two
// apart; classValue() answers null for it.
Descriptor& Descriptor::putGlobalClass(HostTypeID key, HostTypeID classID) {
    return put(key, {GlobalClass{classID}});
}
Descriptor& Descriptor::putObject(HostTypeID key, HostTypeID classID, Descriptor value) {
    return put(key, {Object{classID, std::move(value)}});
}
// object() answers null for this entry, since GlobalObject is an alternative of its own.
Descriptor& Descriptor::putGlobalObject(HostTypeID key, HostTypeID classID, Descriptor value) {
    return put(key, {GlobalObject{classID, std::move(value)}});
}
Descriptor& Descriptor::putReference(HostTypeID key, Reference value) {
    return put(key, {std::move(value)});
}
Descriptor& Descriptor::putList(HostTypeID key, List value) {
    return put(key, {std::move(value)});
}
// The Alias wrapper keeps a path apart from plain text, so string() answers null for it.
Descriptor& Descriptor::putAlias(HostTypeID key, std::string path) {
    return put(key, {Alias{std::move(path)}});
}

template <typename T>
const T* Descriptor::get(HostTypeID key) const {
    // Null means that the key is absent or that its value has another type; has() tells the two
    // apart. Nothing is converted.
    const Entry* entry = find(key);
    return entry ? std::get_if<T>(&entry->value.held) : nullptr;
}

const int32_t* Descriptor::integer(HostTypeID key) const {
    return get<int32_t>(key);
}
const double* Descriptor::floatValue(HostTypeID key) const {
    return get<double>(key);
}
const UnitFloat* Descriptor::unitFloat(HostTypeID key) const {
    return get<UnitFloat>(key);
}
const std::string* Descriptor::string(HostTypeID key) const {
    return get<std::string>(key);
}
const bool* Descriptor::boolean(HostTypeID key) const {
    return get<bool>(key);
}
const Enumerated* Descriptor::enumerated(HostTypeID key) const {
    return get<Enumerated>(key);
}
const ClassValue* Descriptor::classValue(HostTypeID key) const {
    return get<ClassValue>(key);
}
const Object* Descriptor::object(HostTypeID key) const {
    return get<Object>(key);
}
const Reference* Descriptor::reference(HostTypeID key) const {
    return get<Reference>(key);
}
const List* Descriptor::list(HostTypeID key) const {
    return get<List>(key);
}
const Alias* Descriptor::alias(HostTypeID key) const {
    return get<Alias>(key);
}

}  // namespace layouthost
