// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The window grid the table searches test the file by, and one front-to-back read of the file
// that several searches share: each tests its own windows over the bytes as they arrive.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>

#include "savefile/file_device.h"

namespace tovarin {

// Every search tests the file window by window: windows of 65534 bytes, each starting 61438 bytes
// after the one before, so that consecutive windows overlap by 4096 bytes.
inline constexpr int kScanWindowSize = 65534;
inline constexpr int kScanWindowStep = 61438;
// The bytes of a window a table search leaves untested: the Skills search tests no position below
// it, the Weapon Skills and Equipment searches (and the count of carried items) none of a window's
// last 1280 bytes.
inline constexpr std::int64_t kWindowMargin = 1280;
// Offsets are 32-bit: nothing is searched or reported beyond this.
inline constexpr std::int64_t kLargestOffset = 2147483647;

// Where a search found what it looks for: the window's file offset and the position within it.
struct ScanMatch {
  std::int64_t WindowStart = -1;
  std::int64_t Position = -1;
  bool Found() const { return Position >= 0; }
  std::int64_t Offset() const { return WindowStart + Position; }  // X
  bool operator==(const ScanMatch&) const = default;
};

// Bytes of the file at hand: Data[k] is the byte at file offset Base + k, up to End.
struct FileBytes {
  const std::uint8_t* Data = nullptr;
  std::int64_t Base = 0;
  std::int64_t End = 0;
  const std::uint8_t* At(std::int64_t offset) const { return Data + (offset - Base); }
};

// One search over its window grid. The match it takes is the one its windows give: the first
// window (in file order) with a passing position, and in that window the passing position of the
// best rank (0 is best), the lowest of them. A window of n bytes (n < 65534 only at the end of
// the file) tests the positions FirstTested to n - Reach; a window that yields nothing, one that
// starts beyond the largest 32-bit offset or beyond the search's own limit, or a read error ends
// the search without a match. A position the window before already tested, and found nothing at,
// is not tested again: it holds the same bytes.
class WindowSearch {
 public:
  struct Grid {
    std::int64_t Start;        // the first window's file offset
    std::int64_t FirstTested;  // the lowest position a window tests
    std::int64_t Reach;        // a window tests a position only when it holds this many bytes from it on
    std::int64_t Behind;       // how many bytes before a position its test looks at
  };
  explicit WindowSearch(const Grid& grid);
  virtual ~WindowSearch() = default;

  bool Done() const { return done_; }
  const ScanMatch& Match() const { return match_; }
  // Only windows that start at or before `lastWindowStart` are tested (never raised again).
  void LimitWindows(std::int64_t lastWindowStart);
  std::int64_t WindowLimit() const { return lastWindowStart_; }
  // Takes the bytes of a shared read only below `offset`; beyond it the search waits for a read of
  // its own (see Resume).
  void ShareUntil(std::int64_t offset) { shareUntil_ = offset; }
  void Resume() { shareUntil_ = kEverything; }
  // Not done, but has taken every byte the read may give it.
  bool Waiting(std::int64_t readEnd) const { return !done_ && readEnd >= shareUntil_; }
  // The first file offset whose byte the search still needs.
  std::int64_t NeededFrom() const;

  // Tests every position the bytes decide; `fileEnds`: the file ends at bytes.End.
  void Take(const FileBytes& bytes, bool fileEnds);
  // Ends the search without a match (an error while reading).
  void Abandon();

 protected:
  static constexpr int kAnyRank = std::numeric_limits<int>::max();
  struct Hit {
    std::int64_t Position = -1;  // a file offset
    int Rank = 0;
    bool Found() const { return Position >= 0; }
  };
  // The passing position of the best rank below `rankBelow` among the file offsets from..to, the
  // lowest of that rank; the bytes hold at least from - Behind to to + Reach - 1.
  virtual Hit Test(const FileBytes& bytes, std::int64_t from, std::int64_t to, int rankBelow) const = 0;

 private:
  static constexpr std::int64_t kEverything = std::numeric_limits<std::int64_t>::max();
  void Finish(bool withBest);

  Grid grid_;
  std::int64_t windowStart_;
  std::int64_t next_;  // the first position not yet tested
  std::int64_t lastWindowStart_ = kLargestOffset;
  std::int64_t shareUntil_ = kEverything;
  Hit best_;  // in the current window
  ScanMatch match_;
  bool done_ = false;
};

// Reads the file once, front to back from the first byte any of the searches needs, in pieces
// through one buffer of bounded size, and hands each piece to every search that is not done,
// until each is done or waits. `afterEachPiece` runs after every piece (to let one search bound
// another). A read that fails, or any error, ends every search still taking bytes without a match.
void ScanTogether(FileDevice& file, std::initializer_list<WindowSearch*> searches,
                  const std::function<void()>& afterEachPiece = nullptr);

}  // namespace tovarin
