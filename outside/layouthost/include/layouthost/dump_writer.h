// The canonical text of what a plug-in played and read, the contract of the golden dumps.
//
// One text of lines, each ending in '\n'; every level of nesting indents two more spaces.
//
//   play <event> dialog <option>                   a play with a descriptor; its keys follow
//   play <event> dialog <option> without descriptor
//   get                                            a read; the reference's elements follow
//     => <error>                                   the last line of a play or get that
//                                                  answered a non-zero host error
//
// Codes are written '<four characters>' when all four bytes are printable ASCII, "<name>" for
// an identifier the string-identifier registry gave, and 0x<eight hex digits> otherwise.
//
// A descriptor's keys, one line each, in put order:  <key> <kind> <value>
//   integer <n> | integer64 <n> | float <number> | unitfloat <unit> <number>
//   string "<text>" | boolean true|false | enumerated <type> <value>
//   class <class> | globalclass <class> | alias "<path>"
//   object <class>         its keys follow one level in (globalobject <class> likewise)
//   reference              its elements follow one level in
//   list <count>           its items follow one level in: "object <class>" with its keys, or
//                          "reference" with its elements, one level further
// A reference's elements, in put order:
//   class <class> | name <class> "<text>" | index <class> <n> | identifier <class> <n>
//   enumerated <class> <type> <value> | property <class> <key>
//
// Numbers are the shortest decimal text that reads back as the same double ("1", "0.713259",
// "-25.4"). In texts, '"' and '\' are escaped with '\', bytes below 0x20 and 0x7F are written
// \xNN; every other byte (UTF-8 included) stands as it is.
#pragma once

#include <string>

#include "layouthost/descriptor.h"
#include "layouthost/string_id_registry.h"

namespace layouthost {

class DumpWriter {
  public:
    explicit DumpWriter(const StringIDRegistry& registry) : registry_(registry) {}

    std::string code(HostTypeID id) const;
    std::string number(double value) const;
    std::string quoted(const std::string& text) const;

    // The lines of a descriptor's keys, or of a reference's elements, at a depth of indent.
    void descriptor(const Descriptor& value, int depth, std::string& out) const;
    void reference(const Reference& value, int depth, std::string& out) const;

    void play(HostTypeID event, const Descriptor* descriptor, int32_t dialogOption,
              std::string& out) const;
    void get(const Reference& reference, std::string& out) const;
    void failure(HostError error, std::string& out) const;

  private:
    void entry(const Entry& entry, int depth, std::string& out) const;
    void list(const List& value, int depth, std::string& out) const;

    const StringIDRegistry& registry_;
};

}  // namespace layouthost
