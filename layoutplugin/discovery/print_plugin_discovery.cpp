// Finding the installed print plug-ins: in the host's menus or by their model bundles.
#include "discovery/print_plugin_discovery.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "actions/host_readers.h"
#include "cf/bundle.h"
#include "cf/regular_file.h"
#include "settings/canvas_list_codes.h"
#include "settings/canvas_list_file.h"
#include "settings/layout_folders.h"
#include "settings/text_field.h"
#include "settings/unreadable_layout_files.h"

namespace layout {

namespace {

// The host's folder texts hold at most this many bytes and a terminator.
constexpr uint32_t kHostPathSize = 256;
// The replacement in GetPluginPath works on the whole path and minds the case: "/u/Settings/Host
// Settings" becomes "/u/Paths/Host Paths".
constexpr const char* kPreferencesPart = "Settings";
constexpr const char* kPathsPart = "Paths";
// The menus searched for the print plug-ins: the first top-level item's submenu, then the second.
constexpr std::size_t kSearchedTopLevelMenus = 2;

// The null test has to come first, since a string view cannot be made from a null pointer. A null
// prefix accepts every title.
bool hasPrefix(std::string_view text, const char* prefix) {
    return prefix == nullptr || text.starts_with(prefix);
}

bool hasSuffix(std::string_view text, const char* suffix) {
    return suffix == nullptr || text.ends_with(suffix);
}

// The search goes on behind the inserted text, so a `to` that contains `from` is not replaced
// again. `from` must not be empty: an empty text is found at every position and the loop would not
// end.
std::string replacedAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The folder the host's paths file names: the zero-terminated text after the first zero byte at or
// after kPathsFileFolderOffset. None when the file is too short or the text has no terminator.
std::optional<std::filesystem::path> folderInPathsText(std::string_view bytes) {
    // 140 bytes are refused here, since the search below needs at least one byte at the offset.
    if (bytes.size() <= kPathsFileFolderOffset) {
        return std::nullopt;
    }
    const std::size_t zero = bytes.find('\0', kPathsFileFolderOffset);
    if (zero == std::string_view::npos) {
        return std::nullopt;
    }
    // With the first zero at 150 and the text "/A" behind it, start is 151 and end is 153, which
    // gives two bytes. Two zeros in a row make an empty text, and that names no folder.
    const std::size_t start = zero + 1;
    const std::size_t end = bytes.find('\0', start);
    if (end == std::string_view::npos || end == start) {
        return std::nullopt;
    }
    return std::filesystem::path(bytes.substr(start, end - start));
}

// The folder named by the host's paths file at `path`; none when the file is no regular file of
// at most kLargestPathsFile bytes or names no folder.
std::optional<std::filesystem::path> folderInPathsFile(const std::filesystem::path& path) {
    std::vector<std::uint8_t> bytes;
    if (cf::readRegularFile(path, kLargestPathsFile, bytes) != cf::FileReadStatus::Ok) {
        return std::nullopt;
    }
    // The view only borrows `bytes`; the path made from it owns its text, so it may outlive the
    // vector.
    return folderInPathsText(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// `read` is one of the host's folder functions and answers 0 on success. The zeroed buffer makes a
// success that writes nothing an empty path, which is still a value and not the same as none.
std::optional<std::filesystem::path> hostPath(int32_t (*read)(char*, uint32_t)) {
    char text[kHostPathSize] = {};
    if (read(text, sizeof text) != 0) {
        return std::nullopt;
    }
    return std::filesystem::path(text);
}

// Has to run before the first addDevice of a search, which does not grow the vector itself. It
// also clears what an earlier search left.
void resetDevices(std::size_t candidates, XMLFileDataInfoStr& lists) {
    lists.DeviceCount = 0;
    lists.DeviceData.assign(candidates, XMLDATADeviceStr{});
}

// DeviceCount is both the number of filled records and the index of the next free one. It must be
// below DeviceData's size, which is not checked here; the callers keep to it by making one record
// per candidate and adding at most one for each.
void addDevice(std::string_view printerName, std::string_view menuTitle,
               XMLFileDataInfoStr& lists) {
    XMLDATADeviceStr& device = lists.DeviceData[static_cast<std::size_t>(lists.DeviceCount)];
    copyTextField(printerName, device.PrinterName);
    copyTextField(menuTitle, device.PrintPlugin);
    ++lists.DeviceCount;
}

}  // namespace

uint32_t GetMenuNameArray(std::vector<std::string>* array, const HostMenu& menu, const char* prefix,
                          const char* suffix) {
    if (array == nullptr) {
        return kNoTitleArray;
    }
    uint32_t count = 0;
    for (const HostMenuItem& item : menu) {
        if (item.submenu) {
            // The submenu's count is handed up through each level. With a matching command, then a
            // submenu of two matching ones, then another matching command, the array gets three
            // titles, the answer is 2 and the last command is never reached.
            const uint32_t found = GetMenuNameArray(array, *item.submenu, prefix, suffix);
            if (found != 0) {
                return found;
            }
            continue;
        }
        if (!hasPrefix(item.title, prefix) || !hasSuffix(item.title, suffix)) {
            continue;
        }
        array->push_back(item.title);
        ++count;
    }
    return count;
}

std::vector<std::string> printPlugInMenuTitles(const HostMenu& mainMenu) {
    std::vector<std::string> titles;
    // An item without a submenu still counts as one of the two, so the search does not move on to
    // a third. The min covers a main menu with fewer items.
    const std::size_t searched = std::min(mainMenu.size(), kSearchedTopLevelMenus);
    for (std::size_t index = 0; index < searched; ++index) {
        const auto& submenu = mainMenu[index].submenu;
        if (submenu && GetMenuNameArray(&titles, *submenu, kPrintPlugInMenuPrefix,
                                        kPrintPlugInMenuSuffix) != 0) {
            break;
        }
    }
    return titles;
}

// `folder` is set on either answer. It is empty when the paths file gives nothing and the
// application's path cannot be read either; findModelBundles takes an empty folder as one without
// bundles.
int32_t GetPluginPath(std::filesystem::path& folder) {
    if (const auto preferences = hostPath(PEGetPreferencesFolderPath)) {
        const std::filesystem::path pathsFile =
            replacedAll(preferences->string(), kPreferencesPart, kPathsPart);
        // With an error code a folder that cannot be examined counts as no folder and leads to the
        // application's folder, where the other overload would throw.
        std::error_code error;
        const auto named = folderInPathsFile(pathsFile);
        if (named && std::filesystem::is_directory(*named, error)) {
            folder = *named;
            return 1;
        }
    }
    const auto application = hostPath(PEGetPhotoshopPath);
    folder = application ? application->parent_path() : std::filesystem::path();
    return 0;
}

std::vector<std::filesystem::path> findModelBundles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> bundles;
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
        return bundles;
    }
    const auto options = std::filesystem::directory_options::skip_permission_denied;
    // An error while walking ends the loop and keeps the bundles found so far. Folders without
    // permission are passed over and are no error. Links to folders are not followed, which keeps
    // the walk out of link cycles.
    for (auto walk = std::filesystem::recursive_directory_iterator(folder, options, error);
         !error && walk != std::filesystem::recursive_directory_iterator(); walk.increment(error)) {
        if (walk->path().filename() == kModelBundleName) {
            bundles.push_back(walk->path());
        }
    }
    // The order in which a directory is walked is unspecified; sorting gives the devices the same
    // order each time.
    std::sort(bundles.begin(), bundles.end());
    return bundles;
}

void fillDevicesFromMenuTitles(const std::vector<std::string>& titles, XMLFileDataInfoStr& lists) {
    // One record per title in the array: titles of every level searched, not only the last one.
    resetDevices(titles.size(), lists);
    const std::size_t suffixLength = std::strlen(kPrintPlugInMenuSuffix);
    for (const std::string& title : titles) {
        // The suffix is cut by its length of 17 and not compared: "ZelTest Print Plug-In..." has
        // 24 characters and leaves "ZelTest". The min keeps the unsigned subtraction from wrapping
        // on a title shorter than the suffix, which gets an empty name.
        const std::string_view name(title.data(),
                                    title.size() - std::min(title.size(), suffixLength));
        addDevice(name, title, lists);
    }
}

void fillDevicesFromModelBundles(const std::vector<std::filesystem::path>& bundles,
                                 XMLFileDataInfoStr& lists) {
    resetDevices(bundles.size(), lists);
    for (const std::filesystem::path& path : bundles) {
        const auto bundle = cf::Bundle::open(path);
        if (bundle == nullptr) {
            // The next usable bundle takes this one's place. Of three bundles whose second does
            // not open, records 0 and 1 are filled and DeviceCount is 2.
            continue;
        }
        const std::string identifier = bundle->identifier();
        if (!identifier.starts_with(kModelIdentifierPrefix)) {
            continue;
        }
        // The identifier "orvane.ModelAtlas_ZelTest" gives the name "ZelTest" and the title
        // "ZelTest Print Plug-In...", the same pair that a menu title gives.
        const std::string name = identifier.substr(std::strlen(kModelIdentifierPrefix));
        addDevice(name, name + kPrintPlugInMenuSuffix, lists);
    }
}

// Either way the device records are reset, even when nothing is found, so the caller can rely on
// DeviceCount being 0 then. A version that stayed at 0.0 takes the bundle search.
void findPrintPlugIns(double hostVersion, XMLFileDataInfoStr& lists) {
    if (hostVersion >= kMenuSearchHostVersion) {
        const auto mainMenu = readApplicationMainMenu();
        fillDevicesFromMenuTitles(
            mainMenu ? printPlugInMenuTitles(*mainMenu) : std::vector<std::string>(), lists);
        return;
    }
    std::filesystem::path plugInFolder;
    GetPluginPath(plugInFolder);
    std::vector<std::filesystem::path> bundles = findModelBundles(plugInFolder);
    // These bundles follow those of the plug-in folder; each group is sorted by itself.
    if (const auto additional = hostPath(PEGetAdditionalPluginPath)) {
        std::vector<std::filesystem::path> more = findModelBundles(*additional);
        bundles.insert(bundles.end(), more.begin(), more.end());
    }
    fillDevicesFromModelBundles(bundles, lists);
}

int32_t loadCanvasLists(const std::filesystem::path& bundleFolder, XMLFileDataInfoStr& lists) {
    const int32_t result = loadPaperSizeFromXML(
        systemCanvasListPath(bundleFolder), lists.CanvasTempData, lists.CanvasTempCount, 0, false);
    // Without the shipped list the user's list is neither read nor set aside, and its records stay
    // as they were.
    if (result != kCanvasListOk) {
        return result;
    }
    const std::filesystem::path userList = userCanvasListPath();
    UserListLoss loss = UserListLoss::nothing;
    const int32_t userResult =
        loadUserCanvasList(userList, lists.CustomCanvasData, lists.CustomCanvasCount, loss);
    // The next save writes the list as it stands: a file it would not write again is kept whole.
    if (loss == UserListLoss::wholeFile) {
        unreadableLayoutFiles().setAside(userList);  // nothing when it is only missing
    } else if (loss == UserListLoss::someSizes) {
        unreadableLayoutFiles().setAside(userList, cf::SetAsideReason::partlyRead);
    }
    // Replaces whatever the failed load left in the records. The failure is not passed on, so the
    // dialog can open with the shipped sizes alone.
    if (userResult != kCanvasListOk) {
        lists.CustomCanvasData.assign(kUserCanvasCapacity, PaperSizeDataStr{});
        lists.CustomCanvasCount = 0;
    }
    return result;
}

}  // namespace layout
