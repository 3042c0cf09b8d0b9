// A folder shown through symbolic links, with files of its own added.
#include "driver_mirror.h"

#include <algorithm>
#include <fstream>

namespace host {

namespace fs = std::filesystem;

bool mirrorFolder(const fs::path& original, const fs::path& mirror, const AddedFiles& added) {
    std::error_code error;
    fs::create_directories(mirror, error);
    if (error) {
        return false;
    }
    // The added files of this level, and those below each entry, by the rest of their paths.
    AddedFiles here;
    std::map<fs::path, AddedFiles> below;
    for (const auto& [path, contents] : added) {
        // An added file lies inside the mirror: a path that is empty, absolute or climbs out of
        // its folder is refused.
        if (path.empty() || path.is_absolute() ||
            std::find(path.begin(), path.end(), fs::path("..")) != path.end()) {
            return false;
        }
        auto part = path.begin();
        const fs::path first = *part;
        fs::path rest;
        for (++part; part != path.end(); ++part) {
            rest /= *part;
        }
        if (rest.empty()) {
            here.emplace(first, contents);
        } else {
            below[first].emplace(rest, contents);
        }
    }
    if (fs::is_directory(original, error)) {
        for (fs::directory_iterator entry(original, error), end; !error && entry != end;
             entry.increment(error)) {
            const fs::path name = entry->path().filename();
            std::error_code linkError;
            if (!below.contains(name)) {
                fs::create_symlink(entry->path(), mirror / name, linkError);
            }
            if (linkError) {
                return false;
            }
        }
        if (error) {
            return false;
        }
    }
    for (const auto& [name, files] : below) {
        if (!mirrorFolder(original / name, mirror / name, files)) {
            return false;
        }
    }
    for (const auto& [name, contents] : here) {
        if (fs::exists(mirror / name, error)) {
            continue;
        }
        std::ofstream file(mirror / name, std::ios::binary);
        file << contents;
        file.close();
        if (!file) {
            return false;
        }
    }
    return true;
}

}  // namespace host
