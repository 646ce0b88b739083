// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The file system on POSIX systems: O_EXCL creation, fsync of files and folders, rename, unlink,
// and canonical paths through realpath.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "savefile/file_system.h"

namespace tovarin {
namespace {

namespace fs = std::filesystem;

// Wraps the current errno as a portable error code, so it has to be called straight after the
// failing call, before anything else can change errno.
std::error_code LastSystemError() { return {errno, std::generic_category()}; }

// Owns one descriptor made by CreateNew. After Close, every method but Close refuses with
// bad_file_descriptor, and the destructor closes a descriptor still held, dropping any error.
class PosixNewFile : public NewFile {
 public:
  explicit PosixNewFile(int fd) : fd_(fd) {}
  ~PosixNewFile() override { (void)Close(); }
  PosixNewFile(const PosixNewFile&) = delete;
  PosixNewFile& operator=(const PosixNewFile&) = delete;

  // Writes all n bytes at the offset without moving a file position. It loops because pwrite may
  // put fewer bytes than asked: with n = 10 and a first call putting 6, the next call writes the
  // last 4 at offset + 6.
  std::error_code WriteAt(std::int64_t offset, const void* data, std::int64_t n) override {
    if (fd_ < 0) return std::make_error_code(std::errc::bad_file_descriptor);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::int64_t done = 0;
    while (done < n) {
      const ssize_t put =
          ::pwrite(fd_, bytes + done, static_cast<std::size_t>(n - done), static_cast<off_t>(offset + done));
      if (put < 0) {
        // A signal cut the call short before it wrote anything, so the same range is tried again.
        if (errno == EINTR) continue;
        return LastSystemError();
      }
      // A call that puts nothing would leave done unchanged and loop without end, so it counts as
      // an I/O error.
      if (put == 0) return std::make_error_code(std::errc::io_error);
      done += put;
    }
    return {};
  }

  std::error_code SetSize(std::int64_t size) override {
    if (fd_ < 0) return std::make_error_code(std::errc::bad_file_descriptor);
    return ::ftruncate(fd_, static_cast<off_t>(size)) == 0 ? std::error_code() : LastSystemError();
  }

  std::error_code Sync() override {
    if (fd_ < 0) return std::make_error_code(std::errc::bad_file_descriptor);
    return ::fsync(fd_) == 0 ? std::error_code() : LastSystemError();
  }

  std::error_code SetPermissions(std::uint32_t bits) override {
    if (fd_ < 0) return std::make_error_code(std::errc::bad_file_descriptor);
    // Only the permission bits pass: given 04755, the file gets 0755, so set-id and sticky bits do
    // not reach it.
    return ::fchmod(fd_, static_cast<mode_t>(bits & 0777)) == 0 ? std::error_code() : LastSystemError();
  }

  std::error_code Close() override {
    if (fd_ < 0) return {};
    const int fd = fd_;
    // The descriptor is forgotten before close, so a second Close, or the destructor after a
    // failed close, does not close the same number again, which by then may belong to another open
    // file.
    fd_ = -1;
    return ::close(fd) == 0 ? std::error_code() : LastSystemError();
  }

 private:
  int fd_;
};

class PosixFileSystem : public FileSystem {
 public:
  std::unique_ptr<FileDevice> OpenExclusiveReadWrite(const std::string& path) override {
    return tovarin::OpenExclusiveReadWrite(path);
  }
  std::unique_ptr<FileDevice> OpenReadOnly(const std::string& path) override { return tovarin::OpenReadOnly(path); }

  // Resolves links in the part of the path that exists and normalizes the rest as text. When the
  // current folder cannot be read, the path is used as given, and when resolution fails it is only
  // normalized lexically, so any non-empty path gets an answer.
  std::string CanonicalPath(const std::string& path) override {
    if (path.empty()) return {};
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error) absolute = fs::path(path);
    fs::path canonical = fs::weakly_canonical(absolute, error);
    if (error) canonical = absolute.lexically_normal();
    return canonical.string();
  }

  bool NameTaken(const std::string& path) override {
    struct stat st {};
    // lstat does not follow a link, so a dangling link counts as taken, matching CreateNew, whose
    // O_EXCL also fails on it.
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
  }

  std::optional<FileIdentity> IdentityAt(const std::string& path) override {
    struct stat st {};
    // stat follows links, so the identity is that of the file a link points to.
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                        static_cast<std::int64_t>(st.st_size), static_cast<std::uint64_t>(st.st_nlink)};
  }

  // Creates each missing folder along the path in turn. For "a/b/c" it tries "a", then "a/b", then
  // "a/b/c". A leading slash, doubled slashes and a trailing slash give empty or slash-ended
  // prefixes, which are skipped.
  std::error_code MakeFolders(const std::string& folder) override {
    if (folder.empty()) return std::make_error_code(std::errc::no_such_file_or_directory);
    std::size_t at = 0;
    while (at <= folder.size()) {
      const std::size_t slash = folder.find('/', at);
      const std::size_t end = slash == std::string::npos ? folder.size() : slash;
      const std::string prefix = folder.substr(0, end);
      at = end + 1;
      if (prefix.empty() || prefix.back() == '/') continue;
      // After each new folder the parent is synced so the new entry lasts; "." stands for the
      // parent of a one-name relative prefix.
      if (::mkdir(prefix.c_str(), 0700) == 0) {
        const std::string parent = fs::path(prefix).parent_path().string();
        if (const std::error_code synced = SyncFolder(parent.empty() ? "." : parent)) return synced;
        continue;
      }
      const std::error_code error = LastSystemError();
      struct stat st {};
      // An existing name is accepted only when it is a folder, or a link to one since stat follows
      // links. A file in the way gives not_a_directory.
      if (error == std::errc::file_exists && ::stat(prefix.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) return std::make_error_code(std::errc::not_a_directory);
        continue;
      }
      return error;
    }
    return {};
  }

  std::error_code SyncFolder(const std::string& folder) override {
    int fd;
    do {
      // O_DIRECTORY makes the open fail on anything that is not a folder; the open is retried when
      // a signal interrupts it.
      fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return LastSystemError();
    std::error_code error;
    if (::fsync(fd) != 0 && errno != EINVAL) error = LastSystemError();  // EINVAL: no sync for folders here
    ::close(fd);
    return error;
  }

  std::vector<FolderEntry> ListFolder(const std::string& folder) override {
    std::vector<FolderEntry> entries;
    std::error_code error;
    // On an error the iterator starts at its end, so a folder that cannot be read gives an empty
    // list, not an error.
    for (const fs::directory_entry& item : fs::directory_iterator(folder, error)) {
      FolderEntry entry;
      entry.Name = item.path().filename().string();
      std::error_code ignored;
      // is_regular_file follows links, so the is_symlink test keeps a link to a file out of the
      // regular ones. A regular entry whose size cannot be read gets size 0.
      entry.Regular = item.is_regular_file(ignored) && !item.is_symlink(ignored);
      if (entry.Regular) {
        const auto size = item.file_size(ignored);
        entry.Size = ignored ? 0 : static_cast<std::int64_t>(size);
      }
      entries.push_back(std::move(entry));
    }
    return entries;
  }

  std::unique_ptr<NewFile> CreateNew(const std::string& path, std::error_code& error) override {
    int fd;
    do {
      // With O_CREAT, O_EXCL fails when the name exists, and O_NOFOLLOW keeps a link at the name
      // from being followed. 0600 gives read and write to the owner alone, narrowed further by the
      // umask.
      fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      error = LastSystemError();
      return nullptr;
    }
    error.clear();
    return std::make_unique<PosixNewFile>(fd);
  }

  std::error_code Rename(const std::string& from, const std::string& to) override {
    // rename replaces an existing target in one step; it does not sync the folder.
    return ::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : LastSystemError();
  }

  std::error_code Remove(const std::string& path) override {
    // unlink removes the name only. RemoveJournal syncs the folder afterwards so the removal
    // lasts.
    return ::unlink(path.c_str()) == 0 ? std::error_code() : LastSystemError();
  }
};

}  // namespace

// One instance for the whole program, built on the first call. The language makes that
// construction happen once even when threads race to it.
FileSystem& SystemFileSystem() {
  static PosixFileSystem system;
  return system;
}

}  // namespace tovarin
