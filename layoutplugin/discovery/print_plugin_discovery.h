// Finding the installed print plug-ins of the printer family: by their menu titles in the host's
// menus (host 12 or later), or by the model bundles in the host's plug-in folders (older hosts).
// Each one found is a device record with the printer name shown to the user and the menu title
// that the host runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "discovery/host_menu.h"
#include "settings/canvas_list_records.h"

namespace layout {

/// The menu titles of the print plug-ins: "Zel<model> Print Plug-In...".
inline constexpr const char* kPrintPlugInMenuPrefix = "Zel";
inline constexpr const char* kPrintPlugInMenuSuffix = " Print Plug-In...";
/// The model bundles of older hosts and the identifier prefix that marks ours.
inline constexpr const char* kModelBundleName = "ModelAtlas.bundle";
inline constexpr const char* kModelIdentifierPrefix = "orvane.ModelAtlas_";
/// Hosts from this version on list the print plug-ins in their menus.
inline constexpr double kMenuSearchHostVersion = 12.0;
/// GetMenuNameArray's answer without an array.
inline constexpr uint32_t kNoTitleArray = 255;
/// The host's paths file: the plug-in folder is the text after the first zero byte from here on.
inline constexpr std::size_t kPathsFileFolderOffset = 140;
/// A paths file longer than this is not read.
inline constexpr std::size_t kLargestPathsFile = 64 * 1024;

/// Appends to `array` the titles of `menu`'s commands that begin with `prefix` and end with
/// `suffix` (either may be null: no condition), searching each submenu in place; a submenu that
/// yields titles ends the search. Answers the number of titles found at the level where the search
/// stopped (titles of earlier levels stay in the array), kNoTitleArray without an array.
uint32_t GetMenuNameArray(std::vector<std::string>* array, const HostMenu& menu, const char* prefix,
                          const char* suffix);

/// The print plug-in titles of the main menu: its first top-level item's submenu, else its
/// second's; empty without a main menu.
std::vector<std::string> printPlugInMenuTitles(const HostMenu& mainMenu);

/// The host's plug-in folder: from the host's paths file (the preferences path with every
/// "Settings" replaced by "Paths") when it names an existing folder, answering 1; else the folder
/// that holds the host application, answering 0.
int32_t GetPluginPath(std::filesystem::path& folder);

/// Every "ModelAtlas.bundle" below `folder`, at any depth, in a stable order.
std::vector<std::filesystem::path> findModelBundles(const std::filesystem::path& folder);

/// Sets `lists`'s device records to the print plug-ins found: one zeroed record per candidate,
/// the first DeviceCount filled. With `hostVersion` of 12 or later the host's menus are searched,
/// else the model bundles in the plug-in folders.
void findPrintPlugIns(double hostVersion, XMLFileDataInfoStr& lists);

/// The device records of print plug-ins of these menu titles (each ending in the suffix).
void fillDevicesFromMenuTitles(const std::vector<std::string>& titles, XMLFileDataInfoStr& lists);
/// The device records of these model bundles; bundles that cannot be opened or carry another
/// identifier are skipped and leave their zeroed records at the end.
void fillDevicesFromModelBundles(const std::vector<std::filesystem::path>& bundles,
                                 XMLFileDataInfoStr& lists);

/// Loads the shipped canvas-size list beside the bundle folder and, when that worked, the user's
/// list without its sizes outside the canvas limits or past its room (an empty one with room for
/// kUserCanvasCapacity sizes when it cannot be read). A user list file that is there but not of
/// the list's form, or that holds sizes the list leaves out, is set aside whole (see
/// settings/unreadable_layout_files.h). Answers the shipped list's result.
int32_t loadCanvasLists(const std::filesystem::path& bundleFolder, XMLFileDataInfoStr& lists);

}  // namespace layout
