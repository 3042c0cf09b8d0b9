// Settings files that exist but cannot be read, kept under another name before the defaults that
// replace them are saved over their name, and remembered until the user has been told.
#pragma once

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
/// could not be renamed (errno set).
std::optional<std::filesystem::path> setAsideUnreadableFile(const std::filesystem::path& path);

/// A file set aside: where it was and the name it was kept under.
struct SetAsideFile {
    std::filesystem::path original;
    std::filesystem::path keptAs;
    bool operator==(const SetAsideFile&) const = default;
};

/// The files one plug-in set aside that its dialog has not yet told the user about. Files are
/// added by the readers, on any thread; the dialog takes them on the thread that shows alerts.
class SetAsideFiles {
  public:
    /// setAsideUnreadableFile(path), remembering the file when it was kept.
    std::optional<std::filesystem::path> setAside(const std::filesystem::path& path);

    /// The files set aside since the last take, oldest first; each is given once.
    std::vector<SetAsideFile> take();

  private:
    std::mutex mutex_;
    std::vector<SetAsideFile> files_;
};

}  // namespace cf
