// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// A file system that counts every write and sync a program makes through it — into the savefile,
// into the files it creates, and of folders (made, synced, names created, renamed, removed) — and
// at a chosen one stops the program as a crash would, fails it, or first lets another program act.
// It passes everything on to the file system it wraps (the system's, or one in memory).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "savefile/file_system.h"

namespace tovarin::test {

class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}

  // The writes and syncs counted so far, each named by what it was ("savefile write", "sync of
  // a new file", "folder sync", ...); the first is number 1.
  int Count() const { return static_cast<int>(log_.size()); }
  const std::vector<std::string>& Log() const { return log_; }

  // Operation k and every later one change nothing and fail (EIO): the program was killed just
  // before operation k, and what it does after that never reaches the disk.
  void CrashAt(int k) { crashAt_ = k; }
  // Operation k changes nothing and fails with `error`; the others work.
  void FailAt(int k, std::errc error = std::errc::no_space_on_device) { failures_[k] = error; }
  // `action` runs right before operation k (another program replacing the file, say).
  void RunBefore(int k, std::function<void()> action) { actions_[k] = std::move(action); }
  // `action` runs right before the n-th operation named `what` from now on (1: the next one).
  void RunBeforeNth(const std::string& what, int n, std::function<void()> action) {
    named_.push_back({what, n, std::move(action)});
  }
  void ClearFaults();
  // Whether the program has reached its crash point.
  bool Crashed() const { return crashAt_ > 0 && Count() >= crashAt_; }

  // Counts an operation; the error it fails with, none when it may go ahead.
  std::error_code Next(const char* what);

  std::unique_ptr<FileDevice> OpenExclusiveReadWrite(const std::string& path) override;
  std::unique_ptr<FileDevice> OpenReadOnly(const std::string& path) override;
  std::string CanonicalPath(const std::string& path) override { return inner_.CanonicalPath(path); }
  bool NameTaken(const std::string& path) override { return inner_.NameTaken(path); }
  std::optional<FileIdentity> IdentityAt(const std::string& path) override { return inner_.IdentityAt(path); }
  std::error_code MakeFolders(const std::string& folder) override;
  std::error_code SyncFolder(const std::string& folder) override;
  std::vector<FolderEntry> ListFolder(const std::string& folder) override { return inner_.ListFolder(folder); }
  std::unique_ptr<NewFile> CreateNew(const std::string& path, std::error_code& error) override;
  std::error_code Rename(const std::string& from, const std::string& to) override;
  std::error_code Remove(const std::string& path) override;

 private:
  FileSystem& inner_;
  std::vector<std::string> log_;
  int crashAt_ = 0;
  std::map<int, std::errc> failures_;
  std::map<int, std::function<void()>> actions_;
  struct NamedAction {
    std::string What;
    int Left;
    std::function<void()> Action;
  };
  std::vector<NamedAction> named_;
};

}  // namespace tovarin::test
