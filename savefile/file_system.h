// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Everything a save does to the disk besides reading and writing the savefile's bytes: the
// savefile's open, the folders and files the editor keeps of its own (journals, backups), their
// creation, syncs, renames and removals, and canonical paths. One implementation per platform
// talks to the system; the tests put one in its place that counts every write and sync and can
// fail or stop at any of them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "savefile/file_device.h"

namespace tovarin {

// A file the editor creates and writes itself, grown as it is written.
class NewFile {
 public:
  virtual ~NewFile() = default;
  // Writes all n bytes at `offset`; the system's error when not all of them could be written.
  virtual std::error_code WriteAt(std::int64_t offset, const void* data, std::int64_t n) = 0;
  // Sets the size (a tail not written stays a hole where the file system has them).
  virtual std::error_code SetSize(std::int64_t size) = 0;
  virtual std::error_code Sync() = 0;
  // Gives the file these permission bits (POSIX mode bits, 0777 at most); a system without them
  // keeps the file as it was created.
  virtual std::error_code SetPermissions(std::uint32_t /*bits*/) { return {}; }
  // Closes the file (later calls fail); the error a delayed write reports.
  virtual std::error_code Close() = 0;
};

struct FolderEntry {
  std::string Name;
  bool Regular = false;  // a regular file (links not followed)
  std::int64_t Size = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The savefile, as OpenExclusiveReadWrite and OpenReadOnly open it (file_device.h).
  virtual std::unique_ptr<FileDevice> OpenExclusiveReadWrite(const std::string& path) = 0;
  virtual std::unique_ptr<FileDevice> OpenReadOnly(const std::string& path) = 0;
  // The absolute path with every link resolved and no "." or ".." left, for as much of it as
  // exists; what does not exist is kept as given. Empty for an empty path.
  virtual std::string CanonicalPath(const std::string& path) = 0;
  // Whether anything has this name: a file, a folder, a link (even one that leads nowhere).
  virtual bool NameTaken(const std::string& path) = 0;
  // The identity of the file the path leads to (links followed); nothing when it leads to none, or
  // the file system cannot tell.
  virtual std::optional<FileIdentity> IdentityAt(const std::string& /*path*/) { return std::nullopt; }

  // Creates every missing folder of `folder`, each readable by its owner only, and syncs the
  // folder that receives each new one.
  virtual std::error_code MakeFolders(const std::string& folder) = 0;
  // Makes the names created, renamed and removed in the folder last across a power cut.
  virtual std::error_code SyncFolder(const std::string& folder) = 0;
  // The folder's entries (without "." and ".."), in no particular order; none when it cannot be read.
  virtual std::vector<FolderEntry> ListFolder(const std::string& folder) = 0;

  // Creates a new file readable by its owner only; fails (EEXIST) when the name is taken, and
  // never follows a link there.
  virtual std::unique_ptr<NewFile> CreateNew(const std::string& path, std::error_code& error) = 0;
  // Renames a file within its folder, replacing what has the new name.
  virtual std::error_code Rename(const std::string& from, const std::string& to) = 0;
  virtual std::error_code Remove(const std::string& path) = 0;
};

// The system's file system.
FileSystem& SystemFileSystem();

// Copies the data of `file` (its first `size` bytes) into `copy` in pieces of at most `chunk`
// bytes, region by region, leaving its holes as holes, and sets the copy's size. Returns "" or the
// reason the copy failed. The copy is not synced.
std::string CopyFileData(FileDevice& file, std::int64_t size, NewFile& copy, std::int64_t chunk);

// Reads a whole small file (at most `limit` bytes) through `files`; false when it cannot be read,
// is longer, or changes size while read.
bool ReadWholeFile(FileSystem& files, const std::string& path, std::int64_t limit, std::vector<std::uint8_t>& bytes);

}  // namespace tovarin
