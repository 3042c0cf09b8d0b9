// The canonical text of played events and reads (format: dump_writer.h).
#include "layouthost/dump_writer.h"

#include <array>
#include <charconv>
#include <cstdio>

#include "overloaded.h"

namespace layouthost {

namespace {

constexpr int kIndentPerLevel = 2;
// The space counts as printable because codes shorter than four letters are padded with it.
constexpr char kFirstPrintable = 0x20;
constexpr char kDelete = 0x7F;

void indent(int depth, std::string& out) {
    out.append(depth * kIndentPerLevel, ' ');
}

// Bytes from 0x80 up are refused whether char is signed or not: as negative values they fall below
// the first bound, as positive ones they exceed the second.
bool printable(char c) {
    return c >= kFirstPrintable && c < kDelete;
}

}  // namespace

// Tries three spellings in turn: four characters in single quotes, the registered name in double
// quotes, then hexadecimal. 0x4D6B2020 gives 'Mk  ', while an ID of 5 has zero bytes and gives its
// name or 0x00000005. The different quotes keep a code and a name apart in the text.
std::string DumpWriter::code(HostTypeID id) const {
    std::array<char, 4> chars{static_cast<char>(id >> 24), static_cast<char>(id >> 16),
                              static_cast<char>(id >> 8), static_cast<char>(id)};
    bool spelled = true;
    for (char c : chars) {
        // An apostrophe inside the code would make the closing quote ambiguous, so such an ID
        // takes the other spellings.
        spelled = spelled && printable(c) && c != '\'';
    }
    if (spelled) {
        return std::string("'").append(chars.begin(), chars.end()).append("'");
    }
    if (auto name = registry_.name(id)) {
        return quoted(*name);
    }
    std::array<char, 16> hex{};
    std::snprintf(hex.data(), hex.size(), "0x%08X", static_cast<unsigned>(id));
    return hex.data();
}

std::string DumpWriter::number(double value) const {
    std::array<char, 32> text{};
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // and it ignores the locale: 300.0 becomes 300 and 0.1 stays 0.1. A double needs at most 24
    // characters in this form, so the buffer of 32 suffices and the error is not examined.
    auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), end);
}

// Keeps a string on one line of the dump: a newline becomes \x0A, and a quote or backslash gets a
// backslash in front. Bytes from 0x80 up pass unchanged, so UTF-8 text stays readable.
std::string DumpWriter::quoted(const std::string& text) const {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < kFirstPrintable || c == kDelete) {
            // The cast matters where char is signed: without it, bytes from 0x80 up would be
            // negative and be escaped as control characters.
            std::array<char, 8> hex{};
            std::snprintf(hex.data(), hex.size(), "\\x%02X", static_cast<unsigned char>(c));
            out += hex.data();
        } else {
            out += c;
        }
    }
    return out + "\"";
}

void DumpWriter::descriptor(const Descriptor& value, int depth, std::string& out) const {
    // Entries come in put order, so the same keys put in another order give a different text. An
    // empty descriptor adds no lines.
    for (const Entry& item : value.entries()) {
        entry(item, depth, out);
    }
}

void DumpWriter::reference(const Reference& value, int depth, std::string& out) const {
    using Form = ReferenceElement::Form;
    // Writes one line for each element, in put order: the form, the class, then whatever that form
    // selects by.
    for (const ReferenceElement& element : value.elements) {
        indent(depth, out);
        std::string cls = code(element.classID);
        switch (element.form) {
            case Form::Class:
                out += "class " + cls;
                break;
            case Form::Name:
                out += "name " + cls + " " + quoted(element.name);
                break;
            case Form::Index:
                out += "index " + cls + " " + std::to_string(element.number);
                break;
            case Form::Identifier:
                out += "identifier " + cls + " " + std::to_string(element.number);
                break;
            case Form::Enumerated:
                out += "enumerated " + cls + " " + code(element.enumerated.type) + " " +
                       code(element.enumerated.value);
                break;
            case Form::Property:
                out += "property " + cls + " " + code(element.property);
                break;
        }
        out += '\n';
    }
}

// Starts the line with the key and lets the held type choose the rest. The branches end their own
// lines, and nested content goes one level deeper than the key.
void DumpWriter::entry(const Entry& item, int depth, std::string& out) const {
    indent(depth, out);
    out += code(item.key) + " ";
    std::visit(Overloaded{
                   [&](int32_t v) { out += "integer " + std::to_string(v) + "\n"; },
                   [&](int64_t v) { out += "integer64 " + std::to_string(v) + "\n"; },
                   [&](double v) { out += "float " + number(v) + "\n"; },
                   [&](const UnitFloat& v) {
                       out += "unitfloat " + code(v.unit) + " " + number(v.value) + "\n";
                   },
                   [&](const std::string& v) { out += "string " + quoted(v) + "\n"; },
                   [&](bool v) { out += v ? "boolean true\n" : "boolean false\n"; },
                   [&](const Enumerated& v) {
                       out += "enumerated " + code(v.type) + " " + code(v.value) + "\n";
                   },
                   [&](const ClassValue& v) { out += "class " + code(v.classID) + "\n"; },
                   [&](const GlobalClass& v) { out += "globalclass " + code(v.classID) + "\n"; },
                   [&](const Object& v) {
                       out += "object " + code(v.classID) + "\n";
                       descriptor(v.descriptor, depth + 1, out);
                   },
                   [&](const GlobalObject& v) {
                       out += "globalobject " + code(v.classID) + "\n";
                       descriptor(v.descriptor, depth + 1, out);
                   },
                   [&](const Reference& v) {
                       out += "reference\n";
                       reference(v, depth + 1, out);
                   },
                   [&](const List& v) { list(v, depth, out); },
                   [&](const Alias& v) { out += "alias " + quoted(v.path) + "\n"; },
               },
               item.value.held);
}

// Continues the line that entry() has begun with the key, so the count is written without an
// indent. Items have no key and start with their kind. For a list at depth 1, items are indented
// by 4 spaces and their contents by 6.
void DumpWriter::list(const List& value, int depth, std::string& out) const {
    out += "list " + std::to_string(value.items.size()) + "\n";
    for (const List::Item& item : value.items) {
        indent(depth + 1, out);
        if (const auto* object = std::get_if<Object>(&item)) {
            out += "object " + code(object->classID) + "\n";
            descriptor(object->descriptor, depth + 2, out);
        } else {
            out += "reference\n";
            reference(std::get<Reference>(item), depth + 2, out);
        }
    }
}

void DumpWriter::play(HostTypeID event, const Descriptor* descriptor, int32_t dialogOption,
                      std::string& out) const {
    out += "play " + code(event) + " dialog " + std::to_string(dialogOption);
    // A null descriptor is marked in words, because an empty one also adds no lines and the two
    // would look alike.
    if (descriptor == nullptr) {
        out += " without descriptor\n";
        return;
    }
    out += '\n';
    // The parameter hides the method of the same name, so the call needs this.
    this->descriptor(*descriptor, 1, out);
}

void DumpWriter::get(const Reference& value, std::string& out) const {
    out += "get\n";
    reference(value, 1, out);
}

// The error goes on a line of its own after the text written so far, as a plain number.
void DumpWriter::failure(HostError error, std::string& out) const {
    out += "  => " + std::to_string(error) + "\n";
}

}  // namespace layouthost
