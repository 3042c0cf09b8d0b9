// An alert's text as a person reads it: without the invisible marks that say where the paths in
// it may break, and with plain spaces for their no-break spaces (ui/alert_path.h).
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "ui/alert_path.h"

namespace testsupport {

inline std::string alertTextAsRead(std::string text) {
    for (const auto& [mark, read] : {std::pair{ui::kWordJoiner, std::string_view()},
                                     std::pair{ui::kFolderBreak, std::string_view()},
                                     std::pair{ui::kNoBreakSpace, std::string_view(" ")}}) {
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
            text.replace(at, mark.size(), read);
        }
    }
    return text;
}

}  // namespace testsupport
