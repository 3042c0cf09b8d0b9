// Settings files that exist but are refused (they cannot be read, or hold what their reader does
// not take), kept under another name before the defaults that replace them are saved over their
// name, and remembered until the user has been told. A refused file that cannot be kept under
// another name stays where it is and is not saved over.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

namespace cf {

/// What a file set aside is called: "<name>.unreadable", then "<name>.unreadable.2", ".3", …
inline constexpr const char* kUnreadableSuffix = ".unreadable";

/// Renames what is at `path` (a file, or a symbolic link itself; not a folder) to the first of
/// its set-aside names that is free, beside it, so that it is kept byte for byte and no file set
/// aside earlier is replaced. The name it was kept under; none when nothing is at `path` (a
/// missing file, or a link to nothing, is no unreadable one), it is or leads to a folder, or it
/// could not be renamed (errno set; EEXIST when every set-aside name is taken).
std::optional<std::filesystem::path> setAsideUnreadableFile(const std::filesystem::path& path);

/// Why a reader refused a file.
enum class SetAsideReason {
    unreadable,  ///< nothing of it was taken: not readable, or not of its kind
    partlyRead,  ///< part of it was taken; the rest would be lost by the next save
};

/// A file refused: where it was, why, and the name it was kept under; none when it could not be
/// renamed, so that it stays where it was and is not saved over.
struct SetAsideFile {
    std::filesystem::path original;
    std::optional<std::filesystem::path> keptAs;
    SetAsideReason reason = SetAsideReason::unreadable;
    bool operator==(const SetAsideFile&) const = default;
};

/// The files one plug-in refused that its dialog has not yet told the user about, and the refused
/// files it could not set aside, which no writer may replace while they stay as they were. Files
/// are added by the readers, on any thread; the dialog takes them on the thread that shows alerts.
class SetAsideFiles {
  public:
    /// setAsideUnreadableFile(path), remembering the file to be told when one is there (not a
    /// folder). One that could not be renamed is remembered with no kept name and held:
    /// replaceable() refuses it until it changes or goes. None when nothing is there to refuse.
    std::optional<SetAsideFile> setAside(const std::filesystem::path& path,
                                         SetAsideReason reason = SetAsideReason::unreadable);

    /// The files refused since the last take, oldest first; each is given once, and a file left
    /// in place once however often it was refused since.
    std::vector<SetAsideFile> take();

    /// False, with errno EEXIST, while `path` holds a refused file that could not be set aside,
    /// unchanged since.
    bool replaceable(const std::filesystem::path& path);

  private:
    // What tells a held file from one put in its place or changed since.
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        std::timespec modified{};
    };
    struct Held {
        std::filesystem::path path;
        Identity identity;
    };
    static std::optional<Identity> identityOf(const std::filesystem::path& path);
    static bool sameFile(const Identity& a, const Identity& b);

    std::mutex mutex_;
    std::vector<SetAsideFile> files_;
    std::vector<Held> held_;
};

}  // namespace cf
