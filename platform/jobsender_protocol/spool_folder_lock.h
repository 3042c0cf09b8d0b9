// The lock that makes a job sender the one job sender of its spool folder: "JobSenderLock" in the
// root spool folder, a regular file of this user's own whose lock (flock) the job sender holds for
// as long as it runs, whatever folder its socket lies in. No job sender serves a spool folder
// without it: where the file cannot be had (a folder or a link at its name, another user's file,
// one that cannot be opened), none runs, and the clients that would start one tell why.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace jobsender {

inline constexpr const char* kSpoolFolderLockFile = "JobSenderLock";
/// How long a starting job sender waits for the lock while another holds it: one that is quitting
/// lets it go within this time, while clients reach one that keeps running through its record.
inline constexpr std::chrono::milliseconds kSpoolFolderLockWait{2000};

class SpoolFolderLock {
  public:
    enum class Status {
        kHeld,         ///< this object holds the lock
        kInUse,        ///< another process holds it
        kUnavailable,  ///< its file cannot be had: why() says why
    };

    /// Takes the lock of the root spool folder `root`, its file made when missing, waiting at
    /// most `wait` while another process holds it.
    SpoolFolderLock(const std::filesystem::path& root, std::chrono::milliseconds wait);
    /// Lets the lock go.
    ~SpoolFolderLock();
    SpoolFolderLock(const SpoolFolderLock&) = delete;
    SpoolFolderLock& operator=(const SpoolFolderLock&) = delete;

    Status status() const { return status_; }
    /// True while the lock held is the file at its name in the spool folder's path: false once
    /// the folder, or the file, was removed or replaced (a spool folder made again at the path is
    /// another's to serve).
    bool isAtItsPath() const;
    /// Why the lock cannot be had, as a clause a person reads ("a folder stands at its name", "it
    /// belongs to another user (user id 0)", …); empty unless kUnavailable.
    const std::string& why() const { return why_; }

  private:
    std::filesystem::path file_;
    int descriptor_ = -1;
    Status status_ = Status::kUnavailable;
    std::string why_;
};

/// The lock file of the root spool folder `root`.
std::filesystem::path spoolFolderLockFile(const std::filesystem::path& root);

/// Why no job sender can take the lock of `root`, found without taking it, as SpoolFolderLock's
/// why(); empty when its file can be had (made when missing).
std::string whyNoSpoolFolderLock(const std::filesystem::path& root);

}  // namespace jobsender
