// GIMP run for one test: a GIMP folder of its own (GIMP2_DIRECTORY) whose plug-ins are the
// plug-in programs under test and the few of GIMP's own that the tests need (Script-Fu, the TIFF
// and PNG loaders, the JPEG export, the screenshot), and a run of GIMP on Script-Fu batch commands,
// within a bounded time.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace gimptest {

inline constexpr char kGimpConsole[] = "/usr/bin/gimp-console-2.10";
inline constexpr char kGimp[] = "/usr/bin/gimp-2.10";

/// Makes GIMP's folder at `folder` with `programs` installed as its plug-ins by
/// scripts/install-gimp-plugin, run with `scriptVariables` added to its environment (without
/// programs, the script builds and installs its own); false when the script fails. The folder
/// starts as a copy of GIMP's first start, which the script made once for the build tree
/// (GIMP_FIRST_START_FOLDER).
bool makeGimpFolder(const std::filesystem::path& folder,
                    const std::vector<std::filesystem::path>& programs,
                    const std::vector<std::pair<std::string, std::string>>& scriptVariables = {});

struct GimpRun {
    int status = -1;     ///< GIMP's exit status; -1 when it did not end in time
    std::string output;  ///< what GIMP wrote, standard output and error together
};

/// How GIMP runs: without its interface (gimp-console) or with it, on the display of the
/// environment.
enum class Interface { None, Shown };

/// What GIMP writes of a procedure that failed when a plug-in called it ("Execution error for
/// procedure 'gimp-image-flatten'", "Calling error for procedure ...").
inline constexpr char kProcedureError[] = "error for procedure '";

/// Whether GIMP's output `output` holds `message` as a plug-in's warning, as GIMP without its
/// interface writes one: after the plug-in's name and "-Warning: ".
inline bool toldAsWarning(const std::string& output, const std::string& message) {
    return output.find("-Warning: " + message) != std::string::npos;
}

/// Runs GIMP with the folder `folder` on the batch command `script`, then quits; the environment
/// is the test's with `variables` added. GIMP and its plug-ins cache in `folder` too, where the
/// colour conversions start with the paths that earlier runs of the build tree chose. GIMP is ended
/// when it runs past `limit`. With its interface, GIMP opens `files` from its command line first,
/// each in a window, as a person's GIMP opens them: imported, named after the file in GIMP's window
/// title; without a script it runs until the person at its display quits it. `inChild`, when
/// given, runs in GIMP's process before GIMP does (system calls only: the test's other threads are
/// not there), and GIMP does not run when it gives false.
GimpRun runGimp(Interface face, const std::filesystem::path& folder, const std::string& script,
                const std::vector<std::pair<std::string, std::string>>& variables,
                std::chrono::seconds limit, const std::vector<std::filesystem::path>& files = {},
                const std::function<bool()>& inChild = {});

}  // namespace gimptest
