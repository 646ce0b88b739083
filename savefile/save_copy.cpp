// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "savefile/save_copy.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>

#include "savefile/save_writes.h"
#include "savefile/wide_text.h"

namespace tovarin {
namespace {

bool EndsWithSvg(const std::string& name) {
  constexpr std::string_view kEnd = ".svg";
  if (name.size() <= kEnd.size()) return false;
  return std::equal(kEnd.begin(), kEnd.end(), name.end() - static_cast<std::ptrdiff_t>(kEnd.size()),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// Writes the copy as `partial`; "" or the reason it failed.
std::string WriteCopy(FileDevice& file, const SavePlan& plan, NewFile& copy) {
  const std::int64_t size = file.Size();
  if (size < 0) return "the size of the savefile is not known";
  std::string failure = CopyFileData(file, size, copy, kCopyChunkSize);
  for (const SaveWrite& w : plan.Writes) {
    if (!failure.empty()) break;
    if (const std::error_code error = copy.WriteAt(w.Offset, w.After.data(), static_cast<std::int64_t>(w.After.size())))
      failure = error.message();
  }
  if (const std::optional<std::uint32_t> bits = file.Permissions(); bits && failure.empty()) {
    if (const std::error_code error = copy.SetPermissions(*bits)) failure = error.message();
  }
  if (failure.empty()) {
    if (const std::error_code error = copy.Sync()) failure = error.message();
  }
  return failure;
}

}  // namespace

std::string SuggestedCopyName(const std::string& savefile) {
  const std::filesystem::path path = NativePath(savefile);
  const std::string name = PathText(path.filename());
  std::string copy(name, 0, EndsWithSvg(name) ? name.size() - 4 : name.size());
  copy.append(" copy.svg");
  return PathText(path.parent_path() / NativePath(copy));
}

std::optional<Message> SaveCopy(const SavefileState& state, const std::string& target, FileSystem& files) {
  if (!state.IsOpen()) return texts::CopyFailed(target, "no savefile is open");
  FileDevice& file = *state.File;
  const std::optional<FileIdentity> held = file.Identity();
  const std::optional<FileIdentity> there = files.IdentityAt(target);
  if (held && there && held->SameFileAs(*there)) return texts::CopyIsTheOpenFile(target);
  if (target.empty() || files.NameTaken(target)) return texts::CopyNameTaken(target);

  const SavePlan plan = PlanSave(state, file);
  if (!plan.Problem.empty()) return texts::CopyFailed(target, plan.Problem);
  const std::string partial = target + ".partial";
  std::error_code error;
  std::unique_ptr<NewFile> copy = files.CreateNew(partial, error);
  if (!copy) return texts::CopyFailed(target, error.message());
  std::string failure = WriteCopy(file, plan, *copy);
  if (const std::error_code closed = copy->Close(); closed && failure.empty()) failure = closed.message();
  // A name that appeared meanwhile is never replaced.
  if (failure.empty() && files.NameTaken(target)) {
    (void)files.Remove(partial);
    return texts::CopyNameTaken(target);
  }
  if (failure.empty()) {
    if (const std::error_code renamed = files.Rename(partial, target)) failure = renamed.message();
  }
  if (!failure.empty()) {
    (void)files.Remove(partial);
    return texts::CopyFailed(target, failure);
  }
  const std::string parent = PathText(NativePath(target).parent_path());
  if (const std::error_code synced = files.SyncFolder(parent.empty() ? std::string(".") : parent))
    return texts::CopyFailed(target, synced.message());
  return std::nullopt;
}

}  // namespace tovarin
