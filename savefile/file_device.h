// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// File access for the savefile: absolute seeks that report the position reached,
// reads and writes that report their byte counts. A device never changes the size
// of the file it works on, but for Resize (a restore's one write that may).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace tovarin {

// Which file a device works on, as the file system names it: the same device and inode is the
// same file, whatever path leads to it. Links counts the names the file has (0 once removed).
struct FileIdentity {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::int64_t Size = -1;
  std::uint64_t Links = 0;
  bool SameFileAs(const FileIdentity& other) const { return Device == other.Device && Inode == other.Inode; }
};

class FileDevice {
 public:
  virtual ~FileDevice() = default;
  // Seeks to an absolute offset; returns the position reached, or -1 on failure.
  virtual std::int64_t Seek(std::int64_t offset) = 0;
  // Reads up to n bytes at the current position; returns the count read (0 at the end), -1 on error.
  virtual std::int64_t Read(void* buffer, std::int64_t n) = 0;
  // Writes up to n bytes at the current position, never past the current end of the file;
  // returns the count written, -1 on error.
  virtual std::int64_t Write(const void* buffer, std::int64_t n) = 0;
  // Flushes written data to the disk; false on failure.
  virtual bool Sync() = 0;
  // Whether the path still leads to the file this device works on: false once another program
  // has removed the file or put another one in its place (or the file has no name left). A device
  // that is no file is always at its path.
  virtual bool IsFileAt(const std::string& /*path*/) const { return true; }
  // The file's current size in bytes, which another program may have changed; -1 when the device
  // cannot tell.
  virtual std::int64_t Size() const { return -1; }
  // The first offset at or after `offset` that holds data (-1 when none does), and the first hole
  // at or after it (the end of the file counts as one). A device that cannot tell has data
  // everywhere.
  virtual std::int64_t DataAt(std::int64_t offset) const {
    const std::int64_t size = Size();
    return offset >= 0 && offset < size ? offset : -1;
  }
  virtual std::int64_t HoleAt(std::int64_t /*offset*/) const { return Size(); }
  // The identity of the file held; nothing for a device that is no file.
  virtual std::optional<FileIdentity> Identity() const { return std::nullopt; }
  // The file's permission bits (POSIX mode bits, 0777 at most); nothing where there are none.
  virtual std::optional<std::uint32_t> Permissions() const { return std::nullopt; }
  // Makes sure the disk has room for writes into [offset, offset + length) without changing the
  // file's size: a file with holes there gets them allocated. The system's error when the disk is
  // full; nothing when there is room or the file system cannot tell.
  virtual std::error_code Reserve(std::int64_t /*offset*/, std::int64_t /*length*/) { return {}; }
  // Sets the file's size: a longer file reads zeros past its old end, a shorter one loses its
  // tail. Only a restore changes a savefile's size. The system's error when it cannot.
  virtual std::error_code Resize(std::int64_t /*size*/) { return std::make_error_code(std::errc::not_supported); }
  // The system's error of the last Read, Write or Sync that failed or fell short; nothing when it
  // gave no reason (or the last one succeeded).
  virtual std::error_code LastError() const { return {}; }

  // Every positional access goes through these two. Each moves up to n bytes at offset, going on
  // after a short transfer until all n have moved or the file has no more to give. Returns the
  // count moved (0 at or past the end of the file); -1 for a negative offset, when the seek does
  // not land on offset (nothing is moved) or when the first transfer fails. A file on disk reads
  // at the offset directly, without a seek beside the read; other devices seek, then read.
  [[nodiscard]] virtual std::int64_t ReadAt(std::int64_t offset, void* buffer, std::int64_t n);
  [[nodiscard]] std::int64_t WriteAt(std::int64_t offset, const void* buffer, std::int64_t n);
};

// Opens an existing regular file (links followed) for reading and writing, never creating it,
// and holds it exclusively (flock LOCK_EX | LOCK_NB on POSIX, share mode 0 on Windows).
// Returns null when the file is missing, not a regular file, not writable, or held by another
// process. Never blocks.
std::unique_ptr<FileDevice> OpenExclusiveReadWrite(const std::string& path);

// Opens an existing regular file for reading only (the inspector). Writes on it fail.
std::unique_ptr<FileDevice> OpenReadOnly(const std::string& path);

// A device over bytes in memory, with the same rules as a file: seeking past the end is allowed,
// reading there yields nothing, writing never extends the bytes.
class MemoryDevice : public FileDevice {
 public:
  explicit MemoryDevice(std::vector<std::uint8_t> bytes);
  std::int64_t Seek(std::int64_t offset) override;
  std::int64_t Read(void* buffer, std::int64_t n) override;
  std::int64_t Write(const void* buffer, std::int64_t n) override;
  bool Sync() override { return true; }
  std::int64_t Size() const override { return static_cast<std::int64_t>(bytes_.size()); }
  std::error_code Resize(std::int64_t size) override;
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  std::vector<std::uint8_t>& Bytes() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::int64_t position_ = 0;
};

}  // namespace tovarin
