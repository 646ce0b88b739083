// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "tests/testing/memory_file_system.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>

#include "tests/testing/platform.h"

namespace tovarin::test {

// One node type serves as both file and folder, as `Folder` says; a file uses only `Data`,
// `Durable`, `Held` and `Links`, and a folder uses only the two entry maps.
struct MemoryFileSystem::Node {
  bool Folder = false;
  // Handed out from `nextId_`, so no two nodes share one; the root keeps 0. It is the file number
  // in `Identity()`.
  std::uint64_t Id = 0;
  // A file: its bytes now and at its last sync, whether a device holds it exclusively, its names.
  std::vector<std::uint8_t> Data, Durable;
  // Set while a writable MemorySavefile holds the node; `OpenExclusiveReadWrite` refuses a held
  // file.
  bool Held = false;
  // How many folder names point at this node. `Remove`, `Rename` and `PutFile` lower it when they
  // take a name away, and `PowerCut` counts it afresh. At 0, `IsFileAt` answers false.
  std::uint64_t Links = 0;
  // A folder: its names now and at its last sync.
  std::map<std::string, std::shared_ptr<Node>> Entries, DurableEntries;
};

namespace {

using Node = MemoryFileSystem::Node;

std::error_code Error(std::errc e) { return std::make_error_code(e); }

// What separates a path's parts: Windows takes a backslash as well.
constexpr const char* kSeparators = kOnWindows ? "/\\" : "/";

// The parts of a path, "." and ".." taken lexically.
std::vector<std::string> Parts(const std::string& path) {
  // The loop runs while `at <= size` so the part after the last separator is taken too. A leading
  // separator yields an empty part that is skipped, and a ".." at the top is dropped. For example,
  // "/a/./b/../c" gives {"a","c"}.
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (at <= path.size()) {
    std::size_t slash = path.find_first_of(kSeparators, at);
    if (slash == std::string::npos) slash = path.size();
    const std::string part = path.substr(at, slash - at);
    at = slash + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  return parts;
}

// The folder a path names its file in.
std::string ParentOf(const std::string& path) {
  // Cuts at the last separator without resolving "." or "..": "/a/b" gives "/a", while "/a" and
  // "a" both give "/".
  const std::size_t slash = path.find_last_of(kSeparators);
  if (slash == std::string::npos || slash == 0) return "/";
  return path.substr(0, slash);
}

// A savefile held by a device: reads and writes never change its size.
class MemorySavefile : public FileDevice {
 public:
  MemorySavefile(std::shared_ptr<Node> node, bool writable,
                 std::function<std::shared_ptr<Node>(const std::string&)> find)
      : node_(std::move(node)), writable_(writable), find_(std::move(find)) {
    // The flag belongs to this one device until its destructor, which is why copying is deleted.
    if (writable_) node_->Held = true;
  }
  ~MemorySavefile() override {
    if (writable_) node_->Held = false;
  }
  MemorySavefile(const MemorySavefile&) = delete;
  MemorySavefile& operator=(const MemorySavefile&) = delete;

  std::int64_t Seek(std::int64_t offset) override {
    // Any offset from 0 up is accepted, even past the end; `Read` and `Write` then return 0 there.
    if (offset < 0) return -1;
    position_ = offset;
    return position_;
  }
  std::int64_t Read(void* buffer, std::int64_t n) override {
    const auto size = static_cast<std::int64_t>(node_->Data.size());
    if (n <= 0 || position_ >= size) return 0;
    // With a size of 10, a position of 8 and n of 5, the count is 2.
    const std::int64_t count = std::min(n, size - position_);
    std::memcpy(buffer, node_->Data.data() + position_, static_cast<std::size_t>(count));
    position_ += count;
    return count;
  }
  std::int64_t Write(const void* buffer, std::int64_t n) override {
    if (!writable_) return -1;
    const auto size = static_cast<std::int64_t>(node_->Data.size());
    // Writes are clipped at the current size rather than growing the file; only `Resize` changes
    // it.
    if (n <= 0 || position_ >= size) return 0;
    const std::int64_t count = std::min(n, size - position_);
    std::memcpy(node_->Data.data() + position_, buffer, static_cast<std::size_t>(count));
    position_ += count;
    return count;
  }
  bool Sync() override {
    if (!writable_) return false;
    // Makes the bytes survive `PowerCut`; the file's name still needs `SyncFolder` of its folder.
    node_->Durable = node_->Data;
    return true;
  }
  std::int64_t Size() const override { return static_cast<std::int64_t>(node_->Data.size()); }
  std::error_code Resize(std::int64_t size) override {
    if (!writable_) return Error(std::errc::bad_file_descriptor);
    node_->Data.resize(static_cast<std::size_t>(size));
    return {};
  }
  // The device number is always 1, and the size is read from the unsynced bytes.
  std::optional<FileIdentity> Identity() const override { return FileIdentity{1, node_->Id, Size(), node_->Links}; }
  // False once the file has no names or `path` now names another node, as after a rename over it.
  // `find_` calls back into the MemoryFileSystem, so the device must not outlive it.
  bool IsFileAt(const std::string& path) const override { return node_->Links > 0 && find_(path) == node_; }

 private:
  std::shared_ptr<Node> node_;
  bool writable_;
  std::function<std::shared_ptr<Node>(const std::string&)> find_;
  std::int64_t position_ = 0;
};

class MemoryNewFile : public NewFile {
 public:
  explicit MemoryNewFile(std::shared_ptr<Node> node) : node_(std::move(node)) {}
  std::error_code WriteAt(std::int64_t offset, const void* data, std::int64_t n) override {
    if (!node_) return Error(std::errc::bad_file_descriptor);
    const auto end = static_cast<std::size_t>(offset + n);
    // Grows the file to offset + n, filling any gap with zeros: writing 2 bytes at offset 4 of an
    // empty file gives 6 bytes, the first 4 of them zero.
    if (node_->Data.size() < end) node_->Data.resize(end);
    std::memcpy(node_->Data.data() + offset, data, static_cast<std::size_t>(n));
    return {};
  }
  std::error_code SetSize(std::int64_t size) override {
    if (!node_) return Error(std::errc::bad_file_descriptor);
    node_->Data.resize(static_cast<std::size_t>(size));
    return {};
  }
  std::error_code Sync() override {
    if (!node_) return Error(std::errc::bad_file_descriptor);
    node_->Durable = node_->Data;
    return {};
  }
  std::error_code Close() override {
    // Drops only this handle, so later calls fail with bad_file_descriptor; the file keeps its
    // name in the folder.
    node_.reset();
    return {};
  }

 private:
  std::shared_ptr<Node> node_;
};

// Counts the names every file has, after a power cut changed the folders.
void CountLinks(const std::shared_ptr<Node>& folder) {
  // A node that appears under two names is counted twice.
  for (const auto& [name, node] : folder->Entries) {
    if (node->Folder) {
      CountLinks(node);
    } else {
      ++node->Links;
    }
  }
}

void ClearLinks(const std::shared_ptr<Node>& folder) {
  for (const auto& [name, node] : folder->Entries) {
    if (node->Folder) {
      ClearLinks(node);
    } else {
      node->Links = 0;
    }
  }
}

void Revert(const std::shared_ptr<Node>& folder) {
  // Restores the folder's synced names first, then walks only those, so a file that was created
  // but never had its folder synced is lost. A removed file whose removal was not synced comes
  // back.
  folder->Entries = folder->DurableEntries;
  for (const auto& [name, node] : folder->Entries) {
    if (node->Folder) {
      Revert(node);
    } else {
      node->Data = node->Durable;
    }
  }
}

}  // namespace

// `nextId_` starts at 1, so no node shares the root's Id of 0.
MemoryFileSystem::MemoryFileSystem() : root_(std::make_shared<Node>()) { root_->Folder = true; }
MemoryFileSystem::~MemoryFileSystem() = default;

std::shared_ptr<Node> MemoryFileSystem::Find(const std::string& path) const {
  // Any other path starts at the root, so "/" and "." both find it. A file met before the last
  // part ends the walk with nothing.
  if (path.empty()) return nullptr;
  std::shared_ptr<Node> node = root_;
  for (const std::string& part : Parts(path)) {
    if (!node->Folder) return nullptr;
    const auto it = node->Entries.find(part);
    if (it == node->Entries.end()) return nullptr;
    node = it->second;
  }
  return node;
}

void MemoryFileSystem::PutFile(const std::string& path, std::vector<std::uint8_t> bytes) {
  const std::vector<std::string> parts = Parts(path);
  if (parts.empty()) throw std::invalid_argument("no file name in " + path);
  std::shared_ptr<Node> folder = root_;
  for (std::size_t k = 0; k + 1 < parts.size(); ++k) {
    // Missing folders are made on the way, and each parent's current names are synced. That also
    // makes durable any earlier unsynced names in those folders.
    std::shared_ptr<Node>& next = folder->Entries[parts[k]];
    if (!next) {
      next = std::make_shared<Node>();
      next->Folder = true;
      next->Id = nextId_++;
    }
    folder->DurableEntries = folder->Entries;
    folder = next;
  }
  auto file = std::make_shared<Node>();
  file->Id = nextId_++;
  // Both copies get the bytes, so a power cut keeps them.
  file->Data = file->Durable = std::move(bytes);
  file->Links = 1;
  if (const auto old = folder->Entries.find(parts.back()); old != folder->Entries.end() && !old->second->Folder) {
    // The old file loses this name, so a device still holding it sees `IsFileAt` turn false.
    --old->second->Links;
  }
  folder->Entries[parts.back()] = file;
  folder->DurableEntries = folder->Entries;
}

std::optional<std::vector<std::uint8_t>> MemoryFileSystem::Bytes(const std::string& path) const {
  const std::shared_ptr<Node> node = Find(path);
  if (!node || node->Folder) return std::nullopt;
  // The current bytes, synced or not.
  return node->Data;
}

std::vector<std::string> MemoryFileSystem::Names(const std::string& folder) const {
  std::vector<std::string> names;
  const std::shared_ptr<Node> node = Find(folder);
  if (!node || !node->Folder) return names;
  // `std::map` keeps the names in byte order.
  for (const auto& [name, entry] : node->Entries) names.push_back(name);
  return names;
}

void MemoryFileSystem::WriteAsAnotherProgram(const std::string& path, std::int64_t offset,
                                             const std::vector<std::uint8_t>& bytes) {
  const std::shared_ptr<Node> node = Find(path);
  if (!node || node->Folder) throw std::invalid_argument("no file at " + path);
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    const auto at = static_cast<std::size_t>(offset) + k;
    // Bytes past the end are dropped: with 4 bytes in the file, an offset of 3 and 2 bytes, only
    // byte 3 changes.
    if (at < node->Data.size()) node->Data[at] = bytes[k];
  }
  // Syncs the whole file, including any unsynced writes made through a device.
  node->Durable = node->Data;
}

void MemoryFileSystem::RemoveAsAnotherProgram(const std::string& path) {
  // `Remove` returns an error code, so a true value here means nothing was removed.
  if (Remove(path)) throw std::invalid_argument("no file at " + path);
  (void)SyncFolder(ParentOf(path));
}

void MemoryFileSystem::PowerCut() {
  // Links are cleared on the tree as it is now, so files that the revert drops from every folder
  // are left with no names. `CountLinks` then counts the restored tree.
  ClearLinks(root_);
  Revert(root_);
  CountLinks(root_);
}

std::unique_ptr<FileDevice> MemoryFileSystem::OpenExclusiveReadWrite(const std::string& path) {
  const std::shared_ptr<Node> node = Find(path);
  // Read-only devices may still be open; only a second writable one is refused.
  if (!node || node->Folder || node->Held) return nullptr;
  // The lookup is bound to this file system so `IsFileAt` sees later renames and removals.
  return std::make_unique<MemorySavefile>(node, true, [this](const std::string& p) { return Find(p); });
}

std::unique_ptr<FileDevice> MemoryFileSystem::OpenReadOnly(const std::string& path) {
  const std::shared_ptr<Node> node = Find(path);
  if (!node || node->Folder) return nullptr;
  return std::make_unique<MemorySavefile>(node, false, [this](const std::string& p) { return Find(p); });
}

std::string MemoryFileSystem::CanonicalPath(const std::string& path) {
  if (path.empty()) return {};
  std::string canonical;
  // "a/../b/./c" gives "/b/c", and "/.." gives "/". Only an empty path gives an empty answer.
  for (const std::string& part : Parts(path)) canonical += "/" + part;
  return canonical.empty() ? "/" : canonical;
}

std::error_code MemoryFileSystem::MakeFolders(const std::string& folder) {
  const std::vector<std::string> parts = Parts(folder);
  if (folder.empty()) return Error(std::errc::no_such_file_or_directory);
  std::shared_ptr<Node> node = root_;
  for (const std::string& part : parts) {
    std::shared_ptr<Node>& next = node->Entries[part];
    if (!next) {
      next = std::make_shared<Node>();
      next->Folder = true;
      next->Id = nextId_++;
      // The parent's names are synced, so the new folder survives a power cut. Folders that
      // already exist are left as they are.
      node->DurableEntries = node->Entries;  // the folder that receives it is synced
    } else if (!next->Folder) {
      // A file in the way stops the walk; the folders made before it stay.
      return Error(std::errc::not_a_directory);
    }
    node = next;
  }
  return {};
}

std::error_code MemoryFileSystem::SyncFolder(const std::string& folder) {
  const std::shared_ptr<Node> node = Find(folder);
  if (!node || !node->Folder) return Error(std::errc::no_such_file_or_directory);
  // Only the names are synced; each file's bytes need their own `Sync`.
  node->DurableEntries = node->Entries;
  return {};
}

std::vector<FolderEntry> MemoryFileSystem::ListFolder(const std::string& folder) {
  std::vector<FolderEntry> entries;
  const std::shared_ptr<Node> node = Find(folder);
  if (!node || !node->Folder) return entries;
  for (const auto& [name, entry] : node->Entries) {
    // The second field is true for files; folders report a size of 0.
    entries.push_back({name, !entry->Folder, entry->Folder ? 0 : static_cast<std::int64_t>(entry->Data.size())});
  }
  return entries;
}

std::unique_ptr<NewFile> MemoryFileSystem::CreateNew(const std::string& path, std::error_code& error) {
  const std::vector<std::string> parts = Parts(path);
  const std::shared_ptr<Node> folder = parts.empty() ? nullptr : Find(ParentOf(path));
  if (!folder || !folder->Folder) {
    error = Error(std::errc::no_such_file_or_directory);
    return nullptr;
  }
  // A name that is taken, by a file or by a folder, is refused.
  if (folder->Entries.count(parts.back())) {
    error = Error(std::errc::file_exists);
    return nullptr;
  }
  auto file = std::make_shared<Node>();
  file->Id = nextId_++;
  file->Links = 1;
  // The name goes only into the current entries, so a power cut drops the file unless the folder
  // is synced.
  folder->Entries[parts.back()] = file;
  error.clear();
  return std::make_unique<MemoryNewFile>(file);
}

std::error_code MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  const std::shared_ptr<Node> fromFolder = Find(ParentOf(from));
  const std::shared_ptr<Node> toFolder = Find(ParentOf(to));
  const std::vector<std::string> fromParts = Parts(from), toParts = Parts(to);
  if (!fromFolder || !toFolder || fromParts.empty() || toParts.empty()) {
    return Error(std::errc::no_such_file_or_directory);
  }
  const auto it = fromFolder->Entries.find(fromParts.back());
  if (it == fromFolder->Entries.end()) return Error(std::errc::no_such_file_or_directory);
  const std::shared_ptr<Node> node = it->second;
  // Works on folders too and leaves the moved node's link count unchanged. Neither folder is
  // synced here, so a power cut undoes the rename unless both are synced.
  fromFolder->Entries.erase(it);
  std::shared_ptr<Node>& target = toFolder->Entries[toParts.back()];
  // A file replaced at the target loses that name.
  if (target && !target->Folder) --target->Links;
  target = node;
  return {};
}

std::error_code MemoryFileSystem::Remove(const std::string& path) {
  const std::shared_ptr<Node> folder = Find(ParentOf(path));
  const std::vector<std::string> parts = Parts(path);
  if (!folder || parts.empty()) return Error(std::errc::no_such_file_or_directory);
  const auto it = folder->Entries.find(parts.back());
  if (it == folder->Entries.end()) return Error(std::errc::no_such_file_or_directory);
  // Folders are never removed, only files.
  if (it->second->Folder) return Error(std::errc::is_a_directory);
  // The name is gone only until a power cut, unless the folder is synced; the recount then
  // restores the link.
  --it->second->Links;
  folder->Entries.erase(it);
  return {};
}

}  // namespace tovarin::test
