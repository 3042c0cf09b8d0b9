// A folder held open by its descriptor and reached without following a link at its own name: the
// files named in it are looked at and removed in that very folder, whatever is renamed or linked
// meanwhile, and nothing is ever reached or removed through a link inside it.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace cf {

class OpenFolder {
  public:
    /// Opens the folder at `path`. A link at its last name is never followed (the folder is then
    /// not open); links in the names before it are, as in any path.
    explicit OpenFolder(const std::filesystem::path& path);
    ~OpenFolder();
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    bool isOpen() const { return descriptor_ >= 0; }
    /// The folder's descriptor for the *at() calls; -1 when it is not open.
    int descriptor() const { return descriptor_; }

    /// The names in the folder, "." and ".." left out, in the order the system lists them; none
    /// when the folder is not open.
    std::vector<std::string> entryNames() const;

    /// What is at `name` in the folder, a link taken as itself; none when nothing is there or
    /// the folder is not open.
    std::optional<struct stat> entry(const std::filesystem::path& name) const;

    /// Removes what is at `name` in the folder: a file or a link (never what it points to), or a
    /// folder with everything in it, the links inside removed as links. Removal stops at the
    /// first failure, whose error it gives; a folder nested deeper than any job's is refused
    /// as not empty.
    std::error_code remove(const std::filesystem::path& name) const;

  private:
    int descriptor_ = -1;
};

}  // namespace cf
