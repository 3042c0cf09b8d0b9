// The fields of one case line a probe program reads from its standard input: blank-separated
// name=value tokens; tokens without "=" are left out, and a later name replaces an earlier one.
#pragma once

#include <cstddef>
#include <map>
#include <sstream>
#include <string>

namespace testsupport {

using ProbeFields = std::map<std::string, std::string>;

/// The name=value tokens of the rest of `line`.
inline ProbeFields readProbeFields(std::istringstream& line) {
    ProbeFields fields;
    std::string token;
    while (line >> token) {
        const std::size_t equals = token.find('=');
        if (equals != std::string::npos) {
            fields[token.substr(0, equals)] = token.substr(equals + 1);
        }
    }
    return fields;
}

}  // namespace testsupport
