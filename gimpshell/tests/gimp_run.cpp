// GIMP runs for the tests.
#include "gimp_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace gimptest {

namespace {

namespace fs = std::filesystem;

constexpr char kSystemPlugIns[] = "/usr/lib/gimp/2.0/plug-ins";
constexpr const char* kGimpPlugIns[] = {"script-fu", "file-tiff", "file-png", "file-jpeg",
                                        "screenshot"};
// The data folders GIMP writes to on quitting.
constexpr const char* kDataFolders[] = {"brushes",  "dynamics", "gradients",    "palettes",
                                        "patterns", "fonts",    "tool-presets", "mypaint-brushes"};
constexpr std::chrono::milliseconds kPoll{100};
// The cache folder of a run's GIMP and plug-ins, in its GIMP folder, and the file in it where the
// colour conversions (babl) keep the path they chose for each conversion.
constexpr char kCacheFolder[] = "cache";
constexpr char kConversionPaths[] = "babl/babl-fishes";

// GIMP's folder as its first start leaves it, kept once for every run of the build tree from the
// first folder the install script made: that start, which takes seconds, makes the same folder
// every time. A copy is complete once it is renamed into place; when another run kept its copy
// first, this one is dropped.
void keepFirstStart(const fs::path& folder) {
    const fs::path kept = GIMP_FIRST_START_FOLDER;
    const fs::path copy = kept.string() + "." + std::to_string(::getpid());
    std::error_code error;
    fs::remove_all(copy, error);
    fs::copy(folder, copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (!error) {
        // The script's plug-ins are installed after the start.
        fs::remove_all(copy / "plug-ins", error);
        fs::create_directory(copy / "plug-ins", error);
    }
    if (!error) {
        fs::rename(copy, kept, error);
    }
    if (error) {
        fs::remove_all(copy, error);
    }
}

// `folder` made as a copy of the kept first start; false, with nothing made, when none is kept or
// the copy fails.
bool copyFirstStart(const fs::path& folder) {
    const fs::path kept = GIMP_FIRST_START_FOLDER;
    std::error_code error;
    if (!fs::is_directory(kept, error)) {
        return false;
    }
    fs::copy(kept, folder, fs::copy_options::recursive, error);
    if (error) {
        fs::remove_all(folder, error);
        return false;
    }
    return true;
}

// The conversion paths kept for every run of the build tree, beside GIMP's first start.
fs::path keptConversionPaths() {
    return std::string(GIMP_FIRST_START_FOLDER) + "-" +
           fs::path(kConversionPaths).filename().string();
}

// A run's cache folder `cache` starts with the conversion paths that the runs of the build tree
// chose before: the colour conversions time the candidate paths of each conversion the first time
// a cache has none for it, which took a second and more of a test's first GIMP run.
void startConversionPaths(const fs::path& cache) {
    std::error_code error;
    fs::create_directories((cache / kConversionPaths).parent_path(), error);
    fs::copy_file(keptConversionPaths(), cache / kConversionPaths, error);
}

// Keeps the conversion paths of the run's cache folder `cache` for the next runs when it holds
// more than those kept: a run's GIMP writes all it knows as it quits. A copy is complete once it
// is renamed into place.
void keepConversionPaths(const fs::path& cache) {
    const fs::path chosen = cache / kConversionPaths;
    const fs::path kept = keptConversionPaths();
    std::error_code error;
    const std::uintmax_t keptSize = fs::exists(kept, error) ? fs::file_size(kept, error) : 0;
    if (!fs::exists(chosen, error) || fs::file_size(chosen, error) <= keptSize || error) {
        return;
    }
    const fs::path copy = kept.string() + "." + std::to_string(::getpid());
    fs::copy_file(chosen, copy, fs::copy_options::overwrite_existing, error);
    if (!error) {
        fs::rename(copy, kept, error);
    }
    if (error) {
        fs::remove(copy, error);
    }
}

// Starts `gimp` with `arguments` and `environment` (both null-terminated), its output going to
// the file `log`, as the leader of a process group of its own (GIMP and its plug-ins); 0, else an
// errno value.
int spawnGimp(pid_t* pid, const char* gimp, const fs::path& log, std::vector<char*>& arguments,
              std::vector<char*>& environment) {
    posix_spawn_file_actions_t outputs;
    posix_spawn_file_actions_init(&outputs);
    posix_spawn_file_actions_addopen(&outputs, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&outputs, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    const int spawned =
        ::posix_spawn(pid, gimp, &outputs, &attributes, arguments.data(), environment.data());
    posix_spawn_file_actions_destroy(&outputs);
    posix_spawnattr_destroy(&attributes);
    return spawned;
}

// The same, `inChild` run in GIMP's process first: GIMP runs only when it gives true.
int forkGimp(pid_t* pid, const char* gimp, const fs::path& log, std::vector<char*>& arguments,
             std::vector<char*>& environment, const std::function<bool()>& inChild) {
    constexpr int kChildFailed = 126;
    constexpr int kNotStarted = 127;
    *pid = ::fork();
    if (*pid == 0) {
        const int output = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (output < 0 || ::dup2(output, STDOUT_FILENO) < 0 || ::dup2(output, STDERR_FILENO) < 0 ||
            ::setpgid(0, 0) != 0 || !inChild()) {
            ::_exit(kChildFailed);
        }
        ::execve(gimp, arguments.data(), environment.data());
        ::_exit(kNotStarted);
    }
    return *pid > 0 ? 0 : errno;
}

}  // namespace

bool makeGimpFolder(const fs::path& folder, const std::vector<fs::path>& programs,
                    const std::vector<std::pair<std::string, std::string>>& scriptVariables) {
    // In a copy of the first start the script only installs the programs, as into the folder of
    // a GIMP that has run before.
    const bool started = copyFirstStart(folder);
    const fs::path plugIns = folder / "plug-ins";
    std::string install = "GIMP2_DIRECTORY='" + folder.string() + "'";
    for (const auto& [name, value] : scriptVariables) {
        install += " " + name + "='" + value + "'";
    }
    install += std::string(" '") + STRATOLINE_INSTALL_SCRIPT + "'";
    for (const fs::path& program : programs) {
        install += " '" + program.string() + "'";
    }
    install += " >/dev/null";
    if (std::system(install.c_str()) != 0) {
        return false;
    }
    if (!started) {
        keepFirstStart(folder);
    }
    for (const char* plugIn : kGimpPlugIns) {
        fs::create_symlink(fs::path(kSystemPlugIns) / plugIn, plugIns / plugIn);
    }
    for (const char* data : kDataFolders) {
        fs::create_directories(folder / data);
    }
    // A photo with a profile opened from the command line keeps it without asking, as a loaded
    // one does.
    std::ofstream(folder / "gimprc")
        << "(plug-in-path \"" << plugIns.string() << "\")\n(color-profile-policy keep)\n";
    return true;
}

GimpRun runGimp(Interface face, const fs::path& folder, const std::string& script,
                const std::vector<std::pair<std::string, std::string>>& variables,
                std::chrono::seconds limit, const std::vector<fs::path>& files,
                const std::function<bool()>& inChild) {
    const fs::path cache = folder / kCacheFolder;
    startConversionPaths(cache);
    std::vector<std::string> environment = {"GIMP2_DIRECTORY=" + folder.string(),
                                            "XDG_CACHE_HOME=" + cache.string()};
    for (const auto& [name, value] : variables) {
        environment.push_back(name + "=" + value);
    }
    for (char** entry = environ; *entry != nullptr; ++entry) {
        environment.emplace_back(*entry);  // the ones above come first and win
    }
    std::vector<char*> environmentPointers;
    for (std::string& entry : environment) {
        environmentPointers.push_back(entry.data());
    }
    environmentPointers.push_back(nullptr);
    const char* gimp = face == Interface::None ? kGimpConsole : kGimp;
    std::string program = gimp;
    // A new instance, with no data and no fonts; without the interface, or without the splash
    // window. Without -n GIMP hands its batch commands to a GIMP that runs already on the same
    // session bus, say the one of the person running the tests, and ends.
    std::string options = face == Interface::None ? "-nidf" : "-ndfs";
    std::string batch = "-b";
    std::string quit = "(gimp-quit 1)";  // without asking about changed images
    std::string command = script;
    std::vector<char*> arguments{program.data(), options.data()};
    if (!script.empty()) {
        arguments.insert(arguments.end(),
                         {batch.data(), command.data(), batch.data(), quit.data()});
    }
    std::vector<std::string> opened;
    for (const fs::path& file : files) {
        opened.push_back(file.string());
    }
    for (std::string& file : opened) {
        arguments.push_back(file.data());
    }
    arguments.push_back(nullptr);
    const fs::path log = folder / "gimp-output.txt";

    pid_t pid = 0;
    GimpRun run;
    const int spawned = inChild ? forkGimp(&pid, gimp, log, arguments, environmentPointers, inChild)
                                : spawnGimp(&pid, gimp, log, arguments, environmentPointers);
    if (spawned != 0) {
        run.output = std::string("GIMP cannot be started: ") + gimp;
        return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(-pid, SIGKILL);  // the process group GIMP leads
            ::waitpid(pid, &status, 0);
            status = -1;
            break;
        }
        std::this_thread::sleep_for(kPoll);
    }
    if (status != -1 && WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
        keepConversionPaths(cache);
    }
    std::ifstream output(log);
    run.output.assign(std::istreambuf_iterator<char>(output), {});
    return run;
}

}  // namespace gimptest
