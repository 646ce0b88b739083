// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// File access on POSIX systems: pread and pwrite at the device's position, fsync, and the hold
// of flock.
#include "savefile/file_device.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tovarin {
namespace {

// Largest single transfer handed to the kernel at once.
constexpr std::int64_t kMaxChunk = std::int64_t{1} << 30;

// Moves n bytes at file position `at` through pread or pwrite (io(done, chunk, position)), in
// chunks, going on after an interruption. Returns the count moved, -1 when nothing could be;
// `error` is the system's error that stopped it.
template <class Io> std::int64_t TransferAt(Io io, std::int64_t at, std::int64_t n, std::error_code& error) {
  std::int64_t done = 0;
  while (done < n) {
    const std::int64_t chunk = std::min(n - done, kMaxChunk);
    const ssize_t moved = io(done, static_cast<std::size_t>(chunk), static_cast<off_t>(at + done));
    if (moved < 0) {
      if (errno == EINTR) continue;
      error = std::error_code(errno, std::generic_category());
      if (done == 0) return -1;
      break;
    }
    if (moved == 0) break;
    done += moved;
  }
  return done;
}

class PosixFileDevice : public FileDevice {
 public:
  PosixFileDevice(int fd, bool writable) : fd_(fd), writable_(writable) {}
  ~PosixFileDevice() override { ::close(fd_); }
  PosixFileDevice(const PosixFileDevice&) = delete;
  PosixFileDevice& operator=(const PosixFileDevice&) = delete;

  std::int64_t Seek(std::int64_t offset) override {
    if (offset < 0) return -1;
    const off_t reached = ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET);
    if (reached < 0) return -1;
    position_ = static_cast<std::int64_t>(reached);
    return position_;
  }

  std::int64_t Read(void* buffer, std::int64_t n) override {
    lastError_.clear();
    if (n <= 0) return 0;
    auto* out = static_cast<std::uint8_t*>(buffer);
    const std::int64_t done = TransferAt(
        [&](std::int64_t at, std::size_t chunk, off_t position) { return ::pread(fd_, out + at, chunk, position); },
        position_, n, lastError_);
    if (done < 0) return -1;
    position_ += done;
    return done;
  }

  // pread at the offset itself: no seek beside the read.
  std::int64_t ReadAt(std::int64_t offset, void* buffer, std::int64_t n) override {
    if (offset < 0) return -1;
    position_ = offset;
    return Read(buffer, n);
  }

  std::int64_t Write(const void* buffer, std::int64_t n) override {
    lastError_.clear();
    if (!writable_) {
      lastError_ = std::make_error_code(std::errc::bad_file_descriptor);
      return -1;
    }
    if (n <= 0) return 0;
    // Only the bytes that lie before the current end of the file are written: a save never
    // extends the file, even when another program has shortened it meanwhile.
    const std::int64_t size = Size();
    if (size < 0) return -1;
    if (position_ >= size) return 0;
    const std::int64_t wanted = std::min(n, size - position_);
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    const std::int64_t done = TransferAt(
        [&](std::int64_t at, std::size_t chunk, off_t position) { return ::pwrite(fd_, in + at, chunk, position); },
        position_, wanted, lastError_);
    if (done < 0) return -1;
    position_ += done;
    return done;
  }

  bool Sync() override {
    lastError_.clear();
    if (!writable_) {
      lastError_ = std::make_error_code(std::errc::bad_file_descriptor);
      return false;
    }
    if (::fsync(fd_) == 0) return true;
    lastError_ = std::error_code(errno, std::generic_category());
    return false;
  }

  std::error_code LastError() const override { return lastError_; }

  std::error_code Resize(std::int64_t size) override {
    if (!writable_) return std::make_error_code(std::errc::bad_file_descriptor);
    if (size < 0) return std::make_error_code(std::errc::invalid_argument);
    int result;
    do {
      result = ::ftruncate(fd_, static_cast<off_t>(size));
    } while (result != 0 && errno == EINTR);
    if (result == 0) return {};
    return std::error_code(errno, std::generic_category());
  }

  std::optional<FileIdentity> Identity() const override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                        static_cast<std::int64_t>(st.st_size), static_cast<std::uint64_t>(st.st_nlink)};
  }

  std::optional<std::uint32_t> Permissions() const override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return std::nullopt;
    return static_cast<std::uint32_t>(st.st_mode & 0777);
  }

  // Only a range with a hole in it needs room on the disk: fallocate keeps the size as it is.
  std::error_code Reserve(std::int64_t offset, std::int64_t length) override {
    if (offset < 0 || length <= 0 || HoleAt(offset) >= offset + length) return {};
    int result;
    do {
      result = ::fallocate(fd_, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(offset), static_cast<off_t>(length));
    } while (result != 0 && errno == EINTR);
    if (result == 0 || errno == EOPNOTSUPP || errno == ENOSYS) return {};
    return std::error_code(errno, std::generic_category());
  }

  std::int64_t Size() const override {
    struct stat st {};
    return ::fstat(fd_, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
  }

  std::int64_t DataAt(std::int64_t offset) const override {
    if (offset < 0) return -1;
    const off_t at = ::lseek(fd_, static_cast<off_t>(offset), SEEK_DATA);
    if (at >= 0) return static_cast<std::int64_t>(at);
    if (errno == ENXIO) return -1;
    return FileDevice::DataAt(offset);  // the file system cannot tell
  }

  std::int64_t HoleAt(std::int64_t offset) const override {
    if (offset < 0) return -1;
    const off_t at = ::lseek(fd_, static_cast<off_t>(offset), SEEK_HOLE);
    return at >= 0 ? static_cast<std::int64_t>(at) : Size();
  }

  // The same file is the same inode on the same device. The path is followed through links, as
  // the open followed it; a path that leads nowhere leads to no file, and a file whose last name
  // was removed is at no path.
  bool IsFileAt(const std::string& path) const override {
    struct stat held {};
    struct stat named {};
    if (::fstat(fd_, &held) != 0 || path.empty() || ::stat(path.c_str(), &named) != 0) return false;
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino && held.st_nlink > 0;
  }

 private:
  int fd_;
  bool writable_;
  std::int64_t position_ = 0;
  std::error_code lastError_;
};

// Opens without blocking (a FIFO or a device would otherwise wait), refuses anything that is not
// a regular file, then switches back to blocking transfers.
int OpenRegular(const std::string& path, int access) {
  if (path.empty()) return -1;
  int fd;
  do {
    fd = ::open(path.c_str(), access | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::unique_ptr<FileDevice> OpenExclusiveReadWrite(const std::string& path) {
  const int fd = OpenRegular(path, O_RDWR);
  if (fd < 0) return nullptr;
  // A file marked read-only for everybody is refused even where the open itself succeeded
  // (as it does for the superuser).
  struct stat st {};
  if (::fstat(fd, &st) != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    ::close(fd);
    return nullptr;
  }
  // No sharing: a second open, in this process or another, is refused while the lock is held.
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<PosixFileDevice>(fd, true);
}

std::unique_ptr<FileDevice> OpenReadOnly(const std::string& path) {
  const int fd = OpenRegular(path, O_RDONLY);
  if (fd < 0) return nullptr;
  return std::make_unique<PosixFileDevice>(fd, false);
}

}  // namespace tovarin
