// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The save journal: before a save writes its first byte into a savefile, it keeps, in a file of
// its own, which file it saves and, for every range it writes, the bytes the file holds there and
// the bytes it writes, under a SHA-256 of the whole. Once the save is done the journal goes. A
// journal found when the file is next opened for editing is a save that did not finish: its
// bytes put the file back as it was before that save.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "savefile/file_device.h"
#include "savefile/file_system.h"

namespace tovarin {

// One write of a save: where it goes, what the file held there before the save and what it writes.
struct SaveWrite {
  std::int64_t Offset = 0;
  std::vector<std::uint8_t> Before;
  std::vector<std::uint8_t> After;
};

struct Journal {
  std::string CanonicalPath;      // the savefile's
  FileIdentity File;              // its device, inode and size (links are not kept)
  std::vector<SaveWrite> Writes;  // in the order the save makes them
};

// The journal of a restore: it names the backup made of the savefile right before the restore
// wrote into it, which holds every byte to put back, and says what the restore writes: the size it
// gives the file and a fingerprint of every page of the bytes it puts there (the backup chosen may
// be gone by the next open), so that the next open tells a restore cut short from another
// program's writes.
struct RestoreJournal {
  std::string CanonicalPath;  // the savefile's
  FileIdentity File;          // its device, inode and size before the restore
  std::string Copy;           // the backup of the file as it was before the restore
  std::int64_t RestoredSize = 0;
  std::vector<std::uint64_t> Pages;  // PageFingerprints of the bytes restored
};

// A page of a restore journal: the size in which a write cut short still leaves each page either
// as it was or as written, on the systems the program runs on.
inline constexpr std::int64_t kJournalPage = 4096;
// The first eight bytes of the SHA-256 of each kJournalPage bytes of `file` (the last page as
// long as it is); nothing when the file cannot be read whole (`error` says why).
std::optional<std::vector<std::uint64_t>> PageFingerprints(FileDevice& file, std::error_code& error);

// The journal as its file holds it, the checksum last; and back. Nothing when the bytes are not
// a whole journal (cut short, or the checksum does not hold).
std::vector<std::uint8_t> EncodeJournal(const Journal& journal);
std::optional<Journal> DecodeJournal(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> EncodeRestoreJournal(const RestoreJournal& journal);
std::optional<RestoreJournal> DecodeRestoreJournal(std::span<const std::uint8_t> bytes);

// <data folder>/journals; empty when there is no data folder.
std::string JournalFolder();
// <folder>/<the first 16 hexadecimal digits of the SHA-256 of the canonical path>.journal
std::string JournalPath(const std::string& folder, const std::string& canonicalPath);

// Creates the journal file (never replacing one), writes it, syncs it and its folder (making the
// folder first when it is missing). The system's error when any step failed; a journal file
// begun is removed again.
std::error_code WriteJournal(FileSystem& files, const std::string& path, const Journal& journal);
std::error_code WriteRestoreJournal(FileSystem& files, const std::string& path, const RestoreJournal& journal);
// Removes the journal and syncs its folder: from then on the save counts as done.
std::error_code RemoveJournal(FileSystem& files, const std::string& path);

// Writes every range's bytes before the save back, last write first, and syncs.
std::error_code PutBack(FileDevice& file, const std::vector<SaveWrite>& writes);

// Makes `file` hold exactly the bytes `source` holds, in place: a file that grows gets its new
// size first, then every piece (at most kCopyPiece bytes) that differs is written, a file that
// shrinks loses its tail last, and the file is synced. The system's error of the step that failed.
inline constexpr std::int64_t kCopyPiece = std::int64_t{1} << 20;
std::error_code CopyInPlace(FileDevice& source, FileDevice& file);

// What was found for a savefile opened for editing.
enum class Recovery {
  NoJournal,
  PutBack,      // a save or restore did not finish: the file is as it was before it (Writes says
                // where a save wrote)
  TornJournal,  // the journal itself was cut short: the save had not touched the file; removed
  EarlierFile,  // the journal names another file that was at this path; removed
  OtherWrites,  // another program wrote the file since; nothing changed, the journal kept
  NotPutBack,   // the bytes could not be put back; the journal kept (Error says why)
};

struct RecoveryResult {
  Recovery Outcome = Recovery::NoJournal;
  std::error_code Error;
  std::vector<SaveWrite> Writes;  // when put back: the writes undone
  bool Restore = false;           // the journal was a restore's
};

// Looks for the journal of the held `file` (opened for writing, at `canonicalPath`) in `folder`
// and acts on it as above. A restore's journal puts the whole file back from the backup it names.
RecoveryResult RecoverUnfinishedSave(FileSystem& files, FileDevice& file, const std::string& canonicalPath,
                                     const std::string& folder);

// Without changing anything: whether a journal in `folder` names this file as it is, so that
// opening it for editing would put a save back or find other programs' writes since.
bool HasUnfinishedSave(FileSystem& files, FileDevice& file, const std::string& canonicalPath,
                       const std::string& folder);

}  // namespace tovarin
