// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "tests/testing/faulty_file_system.h"

namespace tovarin::test {
namespace {

// The savefile, its writes, syncs and reservations counted.
class FaultyDevice : public FileDevice {
 public:
  // Writes, syncs, reservations and resizes are counted through faults_; reads, seeks and queries
  // pass through uncounted. faults_ is a reference, so the FaultyFileSystem must outlive every
  // device it hands out.
  FaultyDevice(std::unique_ptr<FileDevice> inner, FaultyFileSystem& faults)
      : inner_(std::move(inner)), faults_(faults) {}
  std::int64_t Seek(std::int64_t offset) override { return inner_->Seek(offset); }
  std::int64_t Read(void* buffer, std::int64_t n) override {
    // A read clears the error that a failed write or sync left, so LastError then reports the
    // inner device's error.
    error_.clear();
    return inner_->Read(buffer, n);
  }
  std::int64_t Write(const void* buffer, std::int64_t n) override {
    // On an injected failure the inner device is never called. -1 is returned, and error_ keeps
    // the reason for LastError.
    error_ = faults_.Next("savefile write");
    if (error_) return -1;
    return inner_->Write(buffer, n);
  }
  bool Sync() override {
    error_ = faults_.Next("savefile sync");
    if (error_) return false;
    return inner_->Sync();
  }
  std::int64_t Size() const override { return inner_->Size(); }
  std::int64_t DataAt(std::int64_t offset) const override { return inner_->DataAt(offset); }
  std::int64_t HoleAt(std::int64_t offset) const override { return inner_->HoleAt(offset); }
  bool IsFileAt(const std::string& path) const override { return inner_->IsFileAt(path); }
  std::optional<FileIdentity> Identity() const override { return inner_->Identity(); }
  std::optional<std::uint32_t> Permissions() const override { return inner_->Permissions(); }
  std::error_code Reserve(std::int64_t offset, std::int64_t length) override {
    if (std::error_code error = faults_.Next("savefile reservation")) return error;
    return inner_->Reserve(offset, length);
  }
  std::error_code Resize(std::int64_t size) override {
    if (std::error_code error = faults_.Next("savefile size")) return error;
    return inner_->Resize(size);
  }
  // While an injected error is set, it is reported instead of the inner device's.
  std::error_code LastError() const override { return error_ ? error_ : inner_->LastError(); }

 private:
  std::unique_ptr<FileDevice> inner_;
  FaultyFileSystem& faults_;
  std::error_code error_;
};

// Works like FaultyDevice for created files. Close is not counted, so a file can still be closed
// after the crash point.
class FaultyNewFile : public NewFile {
 public:
  FaultyNewFile(std::unique_ptr<NewFile> inner, FaultyFileSystem& faults) : inner_(std::move(inner)), faults_(faults) {}
  std::error_code WriteAt(std::int64_t offset, const void* data, std::int64_t n) override {
    if (std::error_code error = faults_.Next("write of a new file")) return error;
    return inner_->WriteAt(offset, data, n);
  }
  std::error_code SetSize(std::int64_t size) override {
    if (std::error_code error = faults_.Next("size of a new file")) return error;
    return inner_->SetSize(size);
  }
  std::error_code Sync() override {
    if (std::error_code error = faults_.Next("sync of a new file")) return error;
    return inner_->Sync();
  }
  std::error_code SetPermissions(std::uint32_t bits) override {
    if (std::error_code error = faults_.Next("permissions of a new file")) return error;
    return inner_->SetPermissions(bits);
  }
  std::error_code Close() override { return inner_->Close(); }

 private:
  std::unique_ptr<NewFile> inner_;
  FaultyFileSystem& faults_;
};

}  // namespace

// Clears the faults and leaves log_ alone, so the numbering of operations goes on from the current
// Count.
void FaultyFileSystem::ClearFaults() {
  crashAt_ = 0;
  failures_.clear();
  actions_.clear();
  named_.clear();
}

// k is the log size after this operation is appended, so the first operation is 1. Past the crash
// point, everything fails with EIO before any action runs. Otherwise the numbered action runs,
// then at most one named action, and the failure set for k is returned last, so an action and a
// failure at the same k both take effect.
std::error_code FaultyFileSystem::Next(const char* what) {
  log_.emplace_back(what);
  const int k = Count();
  if (crashAt_ > 0 && k >= crashAt_) return std::make_error_code(std::errc::io_error);
  if (const auto action = actions_.find(k); action != actions_.end()) action->second();
  for (auto named = named_.begin(); named != named_.end(); ++named) {
    // Every matching entry counts down until one reaches zero; the loop stops there. For example,
    // with RunBeforeNth("rename", 2, f), the first rename sets Left to 1 and the second sets it to
    // 0 and runs f. The action is moved out and its entry erased before it runs, since the action
    // may add entries to named_.
    if (named->What == what && --named->Left == 0) {
      const std::function<void()> action = std::move(named->Action);
      named_.erase(named);
      action();
      break;
    }
  }
  if (const auto failure = failures_.find(k); failure != failures_.end()) return std::make_error_code(failure->second);
  return {};
}

// Opening is not counted, only the writes of the device it returns. A null from the inner system
// passes through.
std::unique_ptr<FileDevice> FaultyFileSystem::OpenExclusiveReadWrite(const std::string& path) {
  std::unique_ptr<FileDevice> inner = inner_.OpenExclusiveReadWrite(path);
  if (!inner) return nullptr;
  return std::make_unique<FaultyDevice>(std::move(inner), *this);
}

std::unique_ptr<FileDevice> FaultyFileSystem::OpenReadOnly(const std::string& path) {
  std::unique_ptr<FileDevice> inner = inner_.OpenReadOnly(path);
  if (!inner) return nullptr;
  return std::make_unique<FaultyDevice>(std::move(inner), *this);
}

std::error_code FaultyFileSystem::MakeFolders(const std::string& folder) {
  if (std::error_code error = Next("folders made")) return error;
  return inner_.MakeFolders(folder);
}

std::error_code FaultyFileSystem::SyncFolder(const std::string& folder) {
  if (std::error_code error = Next("folder sync")) return error;
  return inner_.SyncFolder(folder);
}

std::unique_ptr<NewFile> FaultyFileSystem::CreateNew(const std::string& path, std::error_code& error) {
  // A failure from Next means nothing is created. Otherwise the inner system sets `error` itself.
  if ((error = Next("file created"))) return nullptr;
  std::unique_ptr<NewFile> inner = inner_.CreateNew(path, error);
  if (!inner) return nullptr;
  return std::make_unique<FaultyNewFile>(std::move(inner), *this);
}

std::error_code FaultyFileSystem::Rename(const std::string& from, const std::string& to) {
  if (std::error_code error = Next("rename")) return error;
  return inner_.Rename(from, to);
}

std::error_code FaultyFileSystem::Remove(const std::string& path) {
  if (std::error_code error = Next("remove")) return error;
  return inner_.Remove(path);
}

}  // namespace tovarin::test
