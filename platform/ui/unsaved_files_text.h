// The list of settings files that a closing could not save, as the alert that tells of them shows
// it below its summary: a line for each file that says what the file holds, its name, its folder
// and why it could not be written.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ui/alert_path.h"

namespace ui {

/// A settings file that could not be saved.
struct UnsavedFile {
    std::string holds;  ///< what the file holds, as a person calls it
    std::filesystem::path path;
    std::string reason;  ///< why it could not be written
};

/// A line for each of `files`, in their order: `lineFormat` with its marks given in turn what the
/// file holds, its name, its folder (as alert text, alertPathText) and why; a mark past the fourth
/// stays empty.
inline std::string unsavedFilesText(std::string_view lineFormat,
                                    const std::vector<UnsavedFile>& files) {
    constexpr std::string_view kMark = "%@";  // the string tables' mark of a text put in
    std::string text;
    for (const UnsavedFile& file : files) {
        if (!text.empty()) {
            text += '\n';
        }
        const std::string parts[] = {file.holds, file.path.filename().string(),
                                     alertPathText(file.path.parent_path().string()), file.reason};
        std::size_t from = 0;
        std::size_t part = 0;
        for (std::size_t at = lineFormat.find(kMark); at != std::string_view::npos;
             at = lineFormat.find(kMark, from)) {
            text.append(lineFormat.substr(from, at - from));
            text.append(part < std::size(parts) ? parts[part++] : std::string());
            from = at + kMark.size();
        }
        text.append(lineFormat.substr(from));
    }
    return text;
}

}  // namespace ui
