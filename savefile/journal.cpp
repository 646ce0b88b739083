// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The save journal: its file format, its place, its writing and removal, and the recovery of a
// save that did not finish.
#include "savefile/journal.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "savefile/data_folder.h"
#include "savefile/le.h"
#include "savefile/sha256.h"
#include "savefile/wide_text.h"

namespace tovarin {
namespace {

// "Tovarin-32 save journal", version 1.
constexpr std::uint8_t kMagic[8] = {'T', 'V', '3', '2', 'J', 'R', 'N', '1'};
// "Tovarin-32 restore journal", version 1.
constexpr std::uint8_t kRestoreMagic[8] = {'T', 'V', '3', '2', 'R', 'S', 'T', '1'};
// A journal holds a few blocks and tables, or the fingerprints of a file's pages; anything far
// larger is not one.
constexpr std::int64_t kLargestJournal = std::int64_t{64} << 20;
// A piece copied is whole pages.
static_assert(kCopyPiece % kJournalPage == 0);

// Appends v as eight bytes, lowest first: 0x0102 gives 02 01 00 00 00 00 00 00.
void PutU64(std::vector<std::uint8_t>& out, std::uint64_t v) {
  for (int k = 0; k < 8; ++k) out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}
// Appends v as four bytes, lowest first: 0x0102 gives 02 01 00 00.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}
void PutBytes(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// Reads little-endian numbers and byte runs from the front of a span; fails once it runs out.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  // at_ never passes the span's size, so the subtraction cannot wrap. When too few bytes remain,
  // nothing is consumed and v is left untouched.
  bool U64(std::uint64_t& v) {
    if (bytes_.size() - at_ < 8) return false;
    v = 0;
    for (int k = 0; k < 8; ++k) v |= std::uint64_t{bytes_[at_ + static_cast<std::size_t>(k)]} << (8 * k);
    at_ += 8;
    return true;
  }
  // The value is built in 64 bits and narrowed; a failed read consumes nothing and leaves v
  // untouched.
  bool U32(std::uint32_t& v) {
    std::uint64_t wide = 0;
    if (bytes_.size() - at_ < 4) return false;
    for (int k = 0; k < 4; ++k) wide |= std::uint64_t{bytes_[at_ + static_cast<std::size_t>(k)]} << (8 * k);
    at_ += 4;
    v = static_cast<std::uint32_t>(wide);
    return true;
  }
  // On failure out keeps its old contents and nothing is consumed. A huge n from a corrupt length
  // fails here before any allocation.
  bool Bytes(std::size_t n, std::vector<std::uint8_t>& out) {
    if (bytes_.size() - at_ < n) return false;
    out.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
               bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
    at_ += n;
    return true;
  }
  // Decoders call this last, so a journal with bytes left over after its fields is refused.
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// FileDevice reports a failed read, write or sync by a short count or false, so the reason is
// taken from LastError. io_error is returned when none was recorded, so a failure never reads as
// success.
std::error_code ErrorOf(const FileDevice& file) {
  const std::error_code error = file.LastError();
  return error ? error : std::make_error_code(std::errc::io_error);
}

// Whether every byte of every range holds what it held before the save or what one of the save's
// writes put there; false too when a range cannot be read whole.
bool HoldsOnlyTheSavesBytes(FileDevice& file, const std::vector<SaveWrite>& writes) {
  // Reads every range first, so a short read fails before any comparison. A range of length zero
  // needs no read.
  std::vector<std::vector<std::uint8_t>> now(writes.size());
  for (std::size_t w = 0; w < writes.size(); ++w) {
    const auto length = static_cast<std::int64_t>(writes[w].Before.size());
    now[w].resize(writes[w].Before.size());
    if (length > 0 && file.ReadAt(writes[w].Offset, now[w].data(), length) != length) return false;
  }
  for (std::size_t w = 0; w < writes.size(); ++w) {
    const SaveWrite& write = writes[w];
    for (std::size_t i = 0; i < write.Before.size(); ++i) {
      const std::uint8_t value = now[w][i];
      // With Before 0x00 and After 0xFF, a byte holding either passes at once; any other value is
      // checked against the other writes.
      if (value == write.Before[i] || value == write.After[i]) continue;
      // Where writes overlap, a later write may have put its own byte there.
      const std::int64_t at = write.Offset + static_cast<std::int64_t>(i);
      // For write A at offset 10 with After "xy" and write B at offset 11 with After "z", byte 11
      // holding 'z' passes for A, because B's After has z at k = 0.
      const bool another = std::any_of(writes.begin(), writes.end(), [&](const SaveWrite& other) {
        const std::int64_t k = at - other.Offset;
        return k >= 0 && k < static_cast<std::int64_t>(other.After.size()) &&
               other.After[static_cast<std::size_t>(k)] == value;
      });
      if (!another) return false;
    }
  }
  return true;
}

// The removal's error is dropped; the caller reports its outcome either way.
void RemoveQuietly(FileSystem& files, const std::string& path) { (void)RemoveJournal(files, path); }

// The body of a journal whose checksum holds and which begins with `magic`, after the magic.
std::optional<std::span<const std::uint8_t>> CheckedBody(std::span<const std::uint8_t> bytes,
                                                         const std::uint8_t (&magic)[8]) {
  // The layout is the magic, the fields, then a SHA-256 digest of everything before it.
  constexpr std::size_t kDigest = std::tuple_size_v<Sha256Digest>;
  if (bytes.size() < sizeof magic + kDigest) return std::nullopt;
  const std::span<const std::uint8_t> body = bytes.first(bytes.size() - kDigest);
  const Sha256Digest digest = Sha256Of(body.data(), body.size());
  // The checksum covers the magic too and is checked first. Only then is the magic compared, so a
  // journal of the other kind passes this step and is refused by its magic.
  if (!std::equal(digest.begin(), digest.end(), bytes.end() - static_cast<std::ptrdiff_t>(kDigest))) {
    return std::nullopt;
  }
  if (!std::equal(std::begin(magic), std::end(magic), body.begin())) return std::nullopt;
  return body.subspan(sizeof magic);
}

// Writes a four-byte length, then the text's bytes with no terminator; DecodeRestoreJournal reads
// it back with U32 and Bytes.
void PutText(std::vector<std::uint8_t>& out, const std::string& text) {
  PutU32(out, static_cast<std::uint32_t>(text.size()));
  PutBytes(out, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Hashes everything appended so far, so it must be the last thing put.
void PutChecksum(std::vector<std::uint8_t>& out) {
  const Sha256Digest digest = Sha256Of(out.data(), out.size());
  PutBytes(out, digest);
}

// Works in this order: make the folders, create the file anew, write, sync, close, sync the
// folder. CreateNew fails when a journal already sits at path, so that one has to be removed
// first. On any failure the new file is removed, its removal's error ignored.
std::error_code WriteJournalBytes(FileSystem& files, const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::string folder = PathText(NativePath(path).parent_path());
  if (std::error_code error = files.MakeFolders(folder)) return error;
  std::error_code error;
  std::unique_ptr<NewFile> file = files.CreateNew(path, error);
  if (!file) return error;
  error = file->WriteAt(0, bytes.data(), static_cast<std::int64_t>(bytes.size()));
  if (!error) error = file->Sync();
  const std::error_code closed = file->Close();
  // A close error counts only when nothing failed earlier, so the first error is the one returned.
  if (!error) error = closed;
  // Syncing the folder makes the journal's name last, not only its bytes.
  if (!error) error = files.SyncFolder(folder);
  if (error) (void)files.Remove(path);
  return error;
}

// Hashes the n bytes and keeps eight bytes of the digest as the page's fingerprint, which is the
// number a restore journal stores for each page.
std::uint64_t FingerprintOf(Sha256& sha, const std::uint8_t* bytes, std::int64_t n) {
  sha.Update(bytes, static_cast<std::size_t>(n));
  const Sha256Digest digest = sha.Finish();
  std::uint64_t v = 0;
  Reader(digest).U64(v);  // the digest's first eight bytes, read as the journal reads a number
  return v;
}

// Rounds up to whole pages. With a page of P bytes, size 0 gives 0, P gives 1 and P + 1 gives 2.
// For an at that is a multiple of P, it gives the index of the page starting at at.
std::size_t PageCount(std::int64_t size) { return static_cast<std::size_t>((size + kJournalPage - 1) / kJournalPage); }

// Whether the file holds only what a restore cut short leaves, or the recovery of one cut short in
// turn: page by page, every byte as before the restore (the copy's, or a zero where the file grew
// past the copy's end or past the restored size), or the page's restored bytes followed by bytes
// as before. False too when the file or the copy cannot be read.
bool HoldsOnlyTheRestoresBytes(FileDevice& file, FileDevice& copy, const RestoreJournal& journal) {
  const std::int64_t size = file.Size();
  const std::int64_t copySize = journal.File.Size;
  const std::int64_t restored = journal.RestoredSize;
  // A negative size means the file cannot be read. The journal must hold exactly one fingerprint
  // per restored page, or it does not describe this restore.
  if (size < 0 || journal.Pages.size() != PageCount(restored)) return false;
  std::vector<std::uint8_t> now(static_cast<std::size_t>(kJournalPage));
  std::vector<std::uint8_t> old(now.size());
  Sha256 sha;
  for (std::int64_t at = 0; at < size; at += kJournalPage) {
    const std::int64_t length = std::min(kJournalPage, size - at);
    if (file.ReadAt(at, now.data(), length) != length) return false;
    // oldLength is how much of this page the copy covers: with copySize at 2.5 pages, page 2
    // compares half a page against the copy and page 3 none.
    const std::int64_t oldLength = std::clamp<std::int64_t>(copySize - at, 0, length);
    if (oldLength > 0 && copy.ReadAt(at, old.data(), oldLength) != oldLength) return false;
    const auto asBefore = [&](std::int64_t from) {
      for (std::int64_t i = from; i < length; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (i < oldLength && now[k] == old[k]) continue;
        // A byte past the copy's end or past the restored size is accepted when it is zero.
        if ((at + i >= copySize || at + i >= restored) && now[k] == 0) continue;
        return false;
      }
      return true;
    };
    if (asBefore(0)) continue;
    // newLength is how much of this page the restore wrote. With restored at 1.5 pages, page 0 has
    // a whole page, page 1 half and page 2 none, so a changed byte on page 2 fails.
    const std::int64_t newLength = std::clamp<std::int64_t>(restored - at, 0, length);
    // The restored part must match the journal's fingerprint for this page, and what follows it
    // must still be as before.
    if (newLength > 0 && FingerprintOf(sha, now.data(), newLength) == journal.Pages[PageCount(at)] &&
        asBefore(newLength)) {
      continue;
    }
    return false;
  }
  return true;
}

// A restore that did not finish: the file is put back whole from the backup its journal names.
RecoveryResult RecoverRestore(FileSystem& files, FileDevice& file, const std::string& canonicalPath,
                              const std::string& path, const RestoreJournal& journal) {
  RecoveryResult result;
  result.Restore = true;
  const std::optional<FileIdentity> identity = file.Identity();
  // A journal for another path, or another file at this path, is removed and nothing is written.
  if (!identity || journal.CanonicalPath != canonicalPath || !identity->SameFileAs(journal.File)) {
    RemoveQuietly(files, path);
    result.Outcome = Recovery::EarlierFile;
    return result;
  }
  // Any size other than the copy's or the restored size means other writes; the journal is kept
  // and the file left alone.
  if (identity->Size != journal.File.Size && identity->Size != journal.RestoredSize) {
    result.Outcome = Recovery::OtherWrites;
    return result;
  }
  std::unique_ptr<FileDevice> copy = files.OpenReadOnly(journal.Copy);
  // no_such_file_or_directory stays when the copy cannot be opened. A copy whose size differs from
  // the journal's gives io_error. Either way the journal is kept and NotPutBack is reported.
  std::error_code error = std::make_error_code(std::errc::no_such_file_or_directory);
  if (copy && copy->Size() == journal.File.Size) {
    if (!HoldsOnlyTheRestoresBytes(file, *copy, journal)) {
      result.Outcome = Recovery::OtherWrites;
      return result;
    }
    // CopyInPlace brings the file to the copy's size and bytes, and skips pieces that already
    // match.
    error = CopyInPlace(*copy, file);
  } else if (copy) {
    error = std::make_error_code(std::errc::io_error);
  }
  if (error) {
    result.Outcome = Recovery::NotPutBack;
    result.Error = error;
    return result;
  }
  RemoveQuietly(files, path);
  result.Outcome = Recovery::PutBack;
  return result;
}

}  // namespace

// Lays out the magic, the path's four-byte length and its bytes, the device, inode and size in
// eight bytes each, and a four-byte write count. Each write follows as an eight-byte offset, a
// four-byte length, that many Before bytes and that many After bytes, and the checksum comes last.
// Only After's size is stored, so each write's Before must be as long as its After.
std::vector<std::uint8_t> EncodeJournal(const Journal& journal) {
  std::vector<std::uint8_t> out(std::begin(kMagic), std::end(kMagic));
  PutU32(out, static_cast<std::uint32_t>(journal.CanonicalPath.size()));
  PutBytes(out, std::span(reinterpret_cast<const std::uint8_t*>(journal.CanonicalPath.data()),
                          journal.CanonicalPath.size()));
  PutU64(out, journal.File.Device);
  PutU64(out, journal.File.Inode);
  PutU64(out, static_cast<std::uint64_t>(journal.File.Size));
  PutU32(out, static_cast<std::uint32_t>(journal.Writes.size()));
  for (const SaveWrite& w : journal.Writes) {
    PutU64(out, static_cast<std::uint64_t>(w.Offset));
    PutU32(out, static_cast<std::uint32_t>(w.After.size()));
    PutBytes(out, w.Before);
    PutBytes(out, w.After);
  }
  PutChecksum(out);
  return out;
}

// Each read is checked, so a count or length larger than the remaining bytes fails at the first
// read that runs out, whatever its value.
std::optional<Journal> DecodeJournal(std::span<const std::uint8_t> bytes) {
  const std::optional<std::span<const std::uint8_t>> body = CheckedBody(bytes, kMagic);
  if (!body) return std::nullopt;
  Reader in(*body);
  Journal journal;
  std::uint32_t pathLength = 0, count = 0;
  std::uint64_t size = 0;
  std::vector<std::uint8_t> path;
  if (!in.U32(pathLength) || !in.Bytes(pathLength, path) || !in.U64(journal.File.Device) ||
      !in.U64(journal.File.Inode) || !in.U64(size) || !in.U32(count)) {
    return std::nullopt;
  }
  journal.CanonicalPath.assign(path.begin(), path.end());
  journal.File.Size = static_cast<std::int64_t>(size);
  for (std::uint32_t k = 0; k < count; ++k) {
    SaveWrite w;
    std::uint64_t offset = 0;
    std::uint32_t length = 0;
    if (!in.U64(offset) || !in.U32(length) || !in.Bytes(length, w.Before) || !in.Bytes(length, w.After)) {
      return std::nullopt;
    }
    w.Offset = static_cast<std::int64_t>(offset);
    // Offsets above 2^63 - 1 turn negative in the cast and are refused.
    if (w.Offset < 0) return std::nullopt;
    journal.Writes.push_back(std::move(w));
  }
  if (!in.AtEnd()) return std::nullopt;
  return journal;
}

// Lays out the magic, the path text, the device, inode and size, the copy's path text, the
// restored size, one fingerprint for each page and the checksum. No page count is stored:
// PageCount of the restored size gives it back.
std::vector<std::uint8_t> EncodeRestoreJournal(const RestoreJournal& journal) {
  std::vector<std::uint8_t> out(std::begin(kRestoreMagic), std::end(kRestoreMagic));
  PutText(out, journal.CanonicalPath);
  PutU64(out, journal.File.Device);
  PutU64(out, journal.File.Inode);
  PutU64(out, static_cast<std::uint64_t>(journal.File.Size));
  PutText(out, journal.Copy);
  PutU64(out, static_cast<std::uint64_t>(journal.RestoredSize));
  for (const std::uint64_t page : journal.Pages) PutU64(out, page);
  PutChecksum(out);
  return out;
}

std::optional<RestoreJournal> DecodeRestoreJournal(std::span<const std::uint8_t> bytes) {
  const std::optional<std::span<const std::uint8_t>> body = CheckedBody(bytes, kRestoreMagic);
  if (!body) return std::nullopt;
  Reader in(*body);
  RestoreJournal journal;
  std::uint32_t pathLength = 0, copyLength = 0;
  std::uint64_t size = 0, restored = 0;
  std::vector<std::uint8_t> path, copy;
  if (!in.U32(pathLength) || !in.Bytes(pathLength, path) || !in.U64(journal.File.Device) ||
      !in.U64(journal.File.Inode) || !in.U64(size) || !in.U32(copyLength) || !in.Bytes(copyLength, copy) ||
      !in.U64(restored)) {
    return std::nullopt;
  }
  journal.CanonicalPath.assign(path.begin(), path.end());
  journal.Copy.assign(copy.begin(), copy.end());
  journal.File.Size = static_cast<std::int64_t>(size);
  journal.RestoredSize = static_cast<std::int64_t>(restored);
  // Sizes above 2^63 - 1 turn negative in the cast and are refused.
  if (journal.File.Size < 0 || journal.RestoredSize < 0) return std::nullopt;
  // One fingerprint for every page restored, and nothing after them.
  if (journal.RestoredSize > kLargestJournal / 8 * kJournalPage) return std::nullopt;
  // A journal within kLargestJournal holds at most kLargestJournal / 8 eight-byte fingerprints, so
  // the bound above keeps this resize within what such a journal could back.
  journal.Pages.resize(PageCount(journal.RestoredSize));
  for (std::uint64_t& page : journal.Pages) {
    if (!in.U64(page)) return std::nullopt;
  }
  if (!in.AtEnd()) return std::nullopt;
  return journal;
}

std::string JournalFolder() {
  const std::string data = DataFolder();
  // With no data folder there is no journal folder. The empty result makes RecoverUnfinishedSave
  // and HasUnfinishedSave find no journal.
  if (data.empty()) return {};
  return PathText(NativePath(data) / "journals");
}

std::string JournalPath(const std::string& folder, const std::string& canonicalPath) {
  // The name is the first sixteen hex characters of the SHA-256 of the canonical path, so each
  // spelling of one file maps to one journal. Recovery compares the stored path as well, so two
  // paths that share a name are told apart.
  const std::string hex = HexOf(Sha256Of(canonicalPath.data(), canonicalPath.size()));
  return PathText(NativePath(folder) / (hex.substr(0, 16) + ".journal"));
}

std::error_code WriteJournal(FileSystem& files, const std::string& path, const Journal& journal) {
  return WriteJournalBytes(files, path, EncodeJournal(journal));
}

std::error_code WriteRestoreJournal(FileSystem& files, const std::string& path, const RestoreJournal& journal) {
  return WriteJournalBytes(files, path, EncodeRestoreJournal(journal));
}

std::error_code RemoveJournal(FileSystem& files, const std::string& path) {
  // A failed removal returns before the sync. Otherwise the folder is synced so the removal lasts.
  if (std::error_code error = files.Remove(path)) return error;
  return files.SyncFolder(PathText(NativePath(path).parent_path()));
}

// Writes each Before back, from the last write to the first, then syncs. Where writes overlap, the
// earliest write's Before lands last: a byte changed 0 to 1 by A and then 1 to 2 by B is set to 1,
// then to 0.
std::error_code PutBack(FileDevice& file, const std::vector<SaveWrite>& writes) {
  for (auto w = writes.rbegin(); w != writes.rend(); ++w) {
    const auto length = static_cast<std::int64_t>(w->Before.size());
    if (length > 0 && file.WriteAt(w->Offset, w->Before.data(), length) != length) return ErrorOf(file);
  }
  if (!file.Sync()) return ErrorOf(file);
  return {};
}

// Reads the file a piece at a time and fingerprints each page of it. Pieces are whole pages, so no
// page spans two pieces and only the file's last page can be short. An empty file gives an empty
// list.
std::optional<std::vector<std::uint64_t>> PageFingerprints(FileDevice& file, std::error_code& error) {
  const std::int64_t size = file.Size();
  if (size < 0) {
    error = ErrorOf(file);
    return std::nullopt;
  }
  std::vector<std::uint64_t> pages;
  pages.reserve(PageCount(size));
  std::vector<std::uint8_t> piece(static_cast<std::size_t>(std::min(size, kCopyPiece)));
  Sha256 sha;
  for (std::int64_t at = 0; at < size; at += kCopyPiece) {
    const std::int64_t length = std::min(kCopyPiece, size - at);
    if (file.ReadAt(at, piece.data(), length) != length) {
      error = ErrorOf(file);
      return std::nullopt;
    }
    for (std::int64_t page = 0; page < length; page += kJournalPage) {
      pages.push_back(
          FingerprintOf(sha, piece.data() + static_cast<std::size_t>(page), std::min(kJournalPage, length - page)));
    }
  }
  error.clear();
  return pages;
}

// Makes file hold source's bytes exactly. It grows the file first so every piece lands inside it,
// shrinks it only after all writes, and syncs at the end. Running it again over a file already put
// back writes nothing.
std::error_code CopyInPlace(FileDevice& source, FileDevice& file) {
  const std::int64_t size = source.Size();
  const std::int64_t before = file.Size();
  if (size < 0 || before < 0) return std::make_error_code(std::errc::io_error);
  if (size > before) {
    if (std::error_code error = file.Resize(size)) return error;
  }
  std::vector<std::uint8_t> wanted(static_cast<std::size_t>(std::min(size, kCopyPiece)));
  std::vector<std::uint8_t> held(wanted.size());
  for (std::int64_t at = 0; at < size; at += kCopyPiece) {
    const std::int64_t length = std::min(kCopyPiece, size - at);
    if (source.ReadAt(at, wanted.data(), length) != length) return ErrorOf(source);
    // A piece the file already holds is not written again.
    if (file.ReadAt(at, held.data(), length) == length &&
        std::equal(wanted.begin(), wanted.begin() + length, held.begin())) {
      continue;
    }
    if (file.WriteAt(at, wanted.data(), length) != length) return ErrorOf(file);
  }
  if (size < before) {
    if (std::error_code error = file.Resize(size)) return error;
  }
  if (!file.Sync()) return ErrorOf(file);
  return {};
}

RecoveryResult RecoverUnfinishedSave(FileSystem& files, FileDevice& file, const std::string& canonicalPath,
                                     const std::string& folder) {
  RecoveryResult result;
  if (folder.empty() || canonicalPath.empty()) return result;
  const std::string path = JournalPath(folder, canonicalPath);
  std::vector<std::uint8_t> bytes;
  // A journal that is absent, unreadable or larger than the limit leaves the result at its
  // default, and nothing is touched.
  if (!ReadWholeFile(files, path, kLargestJournal, bytes)) return result;
  // The two kinds carry different magics, so at most one of the two decodes succeeds.
  if (const std::optional<RestoreJournal> restore = DecodeRestoreJournal(bytes)) {
    return RecoverRestore(files, file, canonicalPath, path, *restore);
  }
  std::optional<Journal> journal = DecodeJournal(bytes);
  // A journal failing its checksum or layout is removed and reported as TornJournal; the file is
  // not touched.
  if (!journal) {
    RemoveQuietly(files, path);
    result.Outcome = Recovery::TornJournal;
    return result;
  }
  const std::optional<FileIdentity> identity = file.Identity();
  if (!identity || journal->CanonicalPath != canonicalPath || !identity->SameFileAs(journal->File)) {
    RemoveQuietly(files, path);
    result.Outcome = Recovery::EarlierFile;
    return result;
  }
  // The size must be unchanged and every byte must be from before or after the save. Otherwise the
  // journal is kept and nothing is written.
  if (identity->Size != journal->File.Size || !HoldsOnlyTheSavesBytes(file, journal->Writes)) {
    result.Outcome = Recovery::OtherWrites;
    return result;
  }
  // On NotPutBack the journal stays, so a later recovery can try the same writes again.
  if (const std::error_code error = PutBack(file, journal->Writes)) {
    result.Outcome = Recovery::NotPutBack;
    result.Error = error;
    return result;
  }
  // The file is whole again; a journal that stays would only put back the same bytes once more.
  RemoveQuietly(files, path);
  result.Outcome = Recovery::PutBack;
  // The writes just undone go back to the caller.
  result.Writes = std::move(journal->Writes);
  return result;
}

// Reads the journal without changing anything. It answers true only when the journal decodes and
// names this file by path and identity; a journal that fails to decode gives false.
bool HasUnfinishedSave(FileSystem& files, FileDevice& file, const std::string& canonicalPath,
                       const std::string& folder) {
  if (folder.empty() || canonicalPath.empty()) return false;
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(files, JournalPath(folder, canonicalPath), kLargestJournal, bytes)) return false;
  const std::optional<FileIdentity> identity = file.Identity();
  if (const std::optional<RestoreJournal> restore = DecodeRestoreJournal(bytes)) {
    return identity && restore->CanonicalPath == canonicalPath && identity->SameFileAs(restore->File);
  }
  const std::optional<Journal> journal = DecodeJournal(bytes);
  return journal && identity && journal->CanonicalPath == canonicalPath && identity->SameFileAs(journal->File);
}

}  // namespace tovarin
