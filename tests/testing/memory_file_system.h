// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// A file system in memory that keeps, besides what every file and folder holds now, what they
// held at their last sync: a power cut takes every file back to the bytes of its last sync and
// every folder back to the names of its last sync, as a disk does after the machine loses power.
// Its savefiles are FileDevices; its paths are absolute ("/" first), with no links.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "savefile/file_system.h"

namespace tovarin::test {

class MemoryFileSystem : public FileSystem {
 public:
  MemoryFileSystem();
  ~MemoryFileSystem() override;
  MemoryFileSystem(const MemoryFileSystem&) = delete;
  MemoryFileSystem& operator=(const MemoryFileSystem&) = delete;

  // Puts a file at `path` (its folders made as needed) as a new file in the place of whatever was
  // there, everything synced: as if another program had written it and renamed it into place.
  void PutFile(const std::string& path, std::vector<std::uint8_t> bytes);
  // What the file at `path` holds now; nothing when there is none.
  std::optional<std::vector<std::uint8_t>> Bytes(const std::string& path) const;
  // The names in a folder, sorted; none when it is missing.
  std::vector<std::string> Names(const std::string& folder) const;
  // Writes into the file at `path` as another program would (never past its end).
  void WriteAsAnotherProgram(const std::string& path, std::int64_t offset, const std::vector<std::uint8_t>& bytes);
  // Removes the name at `path`, synced, as another program would.
  void RemoveAsAnotherProgram(const std::string& path);

  // The machine loses its power: everything not synced is gone.
  void PowerCut();

  std::unique_ptr<FileDevice> OpenExclusiveReadWrite(const std::string& path) override;
  std::unique_ptr<FileDevice> OpenReadOnly(const std::string& path) override;
  std::string CanonicalPath(const std::string& path) override;
  bool NameTaken(const std::string& path) override { return Find(path) != nullptr; }
  std::error_code MakeFolders(const std::string& folder) override;
  std::error_code SyncFolder(const std::string& folder) override;
  std::vector<FolderEntry> ListFolder(const std::string& folder) override;
  std::unique_ptr<NewFile> CreateNew(const std::string& path, std::error_code& error) override;
  std::error_code Rename(const std::string& from, const std::string& to) override;
  std::error_code Remove(const std::string& path) override;

  struct Node;

 private:
  std::shared_ptr<Node> Find(const std::string& path) const;
  std::shared_ptr<Node> root_;
  std::uint64_t nextId_ = 1;
};

}  // namespace tovarin::test
