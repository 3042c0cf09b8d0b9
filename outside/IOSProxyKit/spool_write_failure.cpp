// The words of a spool folder's failed write.
#include "spool_write_failure.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include "cf/writable_folder.h"

namespace spool {

// Builds one sentence on a failed write. What cf::whyNotWritableFolder says of the folder comes
// first, and `error` is worded only when that says nothing.
std::string whyNotWritten(const std::filesystem::path& root, const std::string& name, int error) {
    if (const std::string folder = cf::whyNotWritableFolder(root); !folder.empty()) {
        return "the spool folder " + root.string() + " cannot be written: " + folder;
    }
    std::string why = error != 0 ? std::strerror(error) : "the file system did not say why";
    // The reason follows a colon, so it starts in lower case; tolower is undefined for negative
    // values, hence the cast.
    why[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(why[0])));
    if (name.empty()) {
        return "the spool folder " + root.string() + " cannot be written: " + why;
    }
    return "the spool folder's file " + (root / name).string() + " cannot be written: " + why;
}

}  // namespace spool
