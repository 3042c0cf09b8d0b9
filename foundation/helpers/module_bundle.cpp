#include "helpers/module_bundle.h"

#include <link.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "cf/regular_file.h"

namespace {

// The folders of the loaded libraries in load order, each once.
std::vector<std::filesystem::path> loadedLibraryFolders() {
    std::vector<std::filesystem::path> folders;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                auto& found = *static_cast<std::vector<std::filesystem::path>*>(out);
                std::filesystem::path folder = std::filesystem::path(info->dlpi_name).parent_path();
                if (std::find(found.begin(), found.end(), folder) == found.end()) {
                    found.push_back(std::move(folder));
                }
            }
            return 0;
        },
        &folders);
    return folders;
}

// As large as a property list may be.
constexpr std::size_t kLargestInfoFile = 64U << 20;

// The bytes of the regular file, or none.
std::optional<std::vector<std::uint8_t>> fileBytes(const std::filesystem::path& file) {
    std::vector<std::uint8_t> bytes;
    if (cf::readRegularFile(file, kLargestInfoFile, bytes) != cf::FileReadStatus::Ok) {
        return std::nullopt;
    }
    return bytes;
}

// The identifier of the bundle in `folder`; none when the folder holds no bundle. What its
// Info.plist says is kept for the process and read anew only when the file's bytes change.
std::optional<std::string> bundleIdentifier(const std::filesystem::path& folder) {
    struct Read {
        std::vector<std::uint8_t> bytes;
        std::string identifier;
    };
    static std::mutex lock;
    static std::map<std::filesystem::path, Read> read;
    std::optional<std::vector<std::uint8_t>> bytes = fileBytes(folder / "Info.plist");
    if (!bytes) {
        return std::nullopt;
    }
    {
        const std::scoped_lock guard(lock);
        const auto kept = read.find(folder);
        if (kept != read.end() && kept->second.bytes == *bytes) {
            return kept->second.identifier;
        }
    }
    const auto bundle = cf::Bundle::open(folder);
    if (bundle == nullptr) {
        return std::nullopt;
    }
    std::string identifier = bundle->identifier();
    const std::scoped_lock guard(lock);
    read.insert_or_assign(folder, Read{std::move(*bytes), identifier});
    return identifier;
}

}  // namespace

std::unique_ptr<cf::Bundle> CreateModuleBundle(const char* path) {
    if (path == nullptr) {
        return nullptr;
    }
    return cf::Bundle::open(path);
}

std::unique_ptr<cf::Bundle> CreateModuleBundle_SameDirectory(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    const auto own = cf::Bundle::containing(reinterpret_cast<const void*>(&loadedBundleFolder));
    if (own == nullptr) {
        return nullptr;
    }
    return cf::Bundle::open(own->path().parent_path() / name);
}

std::optional<std::filesystem::path> loadedBundleFolder(std::string_view identifier) {
    if (identifier.empty()) {
        return std::nullopt;
    }
    for (const auto& folder : loadedLibraryFolders()) {
        if (bundleIdentifier(folder) == identifier) {
            return folder;
        }
    }
    return std::nullopt;
}
