// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The window grid of the table searches and the read they share.
#include "savefile/window_scan.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace tovarin {
namespace {

// The shared read starts with pieces of 64 KiB, enough for a search that ends in its first
// windows, and doubles them up to 256 KiB, which the searches test while the bytes are still in
// the processor's cache. Between pieces the buffer keeps the few bytes the searches still need
// (at most the reach of a test and the bytes behind it, well below 4 KiB), so it never holds more
// than 260 KiB, whatever the size of the file. It grows with the pieces, and no further than the
// rest of the file needs: a small file, or searches that end in the first piece, take little.
constexpr std::int64_t kFirstPiece = std::int64_t{64} << 10;
constexpr std::int64_t kLargestPiece = std::int64_t{256} << 10;
constexpr std::int64_t kKeptAtMost = std::int64_t{4} << 10;
// The buffer starts at a file offset that is a multiple of this, at or below the first byte a
// search needs: the blocks the searches' filters look at start at multiples of 16 and are then in
// hand.
constexpr std::int64_t kPieceAlignment = 64;

std::int64_t AlignDown(std::int64_t offset) { return offset - offset % kPieceAlignment; }

}  // namespace

WindowSearch::WindowSearch(const Grid& grid) : grid_(grid), windowStart_(grid.Start), next_(grid.Start) {}

void WindowSearch::LimitWindows(std::int64_t lastWindowStart) {
  lastWindowStart_ = std::min(lastWindowStart_, lastWindowStart);
}

std::int64_t WindowSearch::NeededFrom() const {
  return std::max(next_, windowStart_ + grid_.FirstTested) - grid_.Behind;
}

void WindowSearch::Finish(bool withBest) {
  if (withBest && best_.Found()) match_ = ScanMatch{windowStart_, best_.Position - windowStart_};
  done_ = true;
}

void WindowSearch::Abandon() {
  match_ = ScanMatch{};
  done_ = true;
}

void WindowSearch::Take(const FileBytes& bytes, bool fileEnds) {
  std::int64_t end = bytes.End;
  if (end > shareUntil_) {
    end = shareUntil_;
    fileEnds = false;
  }
  while (!done_) {
    if (windowStart_ > std::min(lastWindowStart_, kLargestOffset)) return Finish(false);
    const std::int64_t windowEnd = windowStart_ + kScanWindowSize;
    // Whether the window's bytes are all known: n is then the count its read yields.
    const bool whole = fileEnds || end >= windowEnd;
    const std::int64_t n = std::min(windowEnd, end) - windowStart_;
    if (whole && n <= 0) return Finish(false);
    // The window tests positions up to n - Reach; a position below end - Reach is tested whatever
    // the window's final size.
    const std::int64_t hi = std::min(windowStart_ + n - grid_.Reach, kLargestOffset);
    const std::int64_t lo = std::max(next_, windowStart_ + grid_.FirstTested);
    if (lo <= hi) {
      const Hit hit = Test(bytes, lo, hi, best_.Found() ? best_.Rank : kAnyRank);
      next_ = hi + 1;
      if (hit.Found() && (!best_.Found() || hit.Rank < best_.Rank)) best_ = hit;
      // Nothing beats the best rank; and nothing lies beyond the largest offset.
      if ((best_.Found() && best_.Rank == 0) || next_ > kLargestOffset) return Finish(true);
    }
    if (!whole) return;
    if (best_.Found()) return Finish(true);
    windowStart_ += kScanWindowStep;
  }
}

void ScanTogether(FileDevice& file, std::initializer_list<WindowSearch*> searches,
                  const std::function<void()>& afterEachPiece) {
  auto taking = [&](std::int64_t readEnd) {
    return std::any_of(searches.begin(), searches.end(),
                       [&](const WindowSearch* s) { return !s->Done() && !s->Waiting(readEnd); });
  };
  // The first byte a search taking bytes at `readEnd` still needs (beyond the end when none does).
  auto neededFrom = [&](std::int64_t readEnd) {
    std::int64_t from = std::numeric_limits<std::int64_t>::max();
    for (const WindowSearch* s : searches) {
      if (!s->Done() && !s->Waiting(readEnd)) from = std::min(from, s->NeededFrom());
    }
    return from;
  };
  std::int64_t reached = -1;  // the end of the bytes read so far
  try {
    std::int64_t base = neededFrom(reached);
    if (base == std::numeric_limits<std::int64_t>::max()) return;
    base = AlignDown(std::max<std::int64_t>(base, 0));
    const std::int64_t size = file.Size();  // -1 when the device does not know it
    std::unique_ptr<std::uint8_t[]> buffer;
    std::int64_t capacity = 0;
    std::int64_t filled = 0;
    std::int64_t piece = kFirstPiece;
    while (true) {
      // Room for this piece after the bytes kept (at most 260 KiB), but no more than the rest of
      // the file and one byte (the read that reaches the end is short); a file that grew since its
      // size was taken gets room for the whole piece.
      std::int64_t room = filled + piece;
      if (size >= 0 && size - base + 1 > filled) room = std::min(room, size - base + 1);
      if (room > capacity) {
        auto larger = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(room));
        if (filled > 0) std::memcpy(larger.get(), buffer.get(), static_cast<std::size_t>(filled));
        buffer = std::move(larger);
        capacity = room;
      }
      const std::int64_t wanted = std::min(piece, capacity - filled);
      const std::int64_t got = file.ReadAt(base + filled, buffer.get() + filled, wanted);
      if (got < 0 || got > wanted) break;
      filled += got;
      const bool fileEnds = got < wanted;
      const FileBytes bytes{buffer.get(), base, base + filled};
      for (WindowSearch* s : searches) {
        if (!s->Done() && !s->Waiting(base)) s->Take(bytes, fileEnds);
      }
      reached = bytes.End;
      if (afterEachPiece) afterEachPiece();
      if (fileEnds || !taking(reached)) return;
      // Keep what the searches still need, from an aligned offset; skip what none of them needs.
      const std::int64_t needed = neededFrom(reached);
      const std::int64_t keep = std::clamp(AlignDown(needed), base, reached);
      if (reached - keep > kKeptAtMost) break;  // cannot happen: no test reaches that far
      std::memmove(buffer.get(), buffer.get() + (keep - base), static_cast<std::size_t>(reached - keep));
      filled = reached - keep;
      base = filled > 0 ? keep : AlignDown(needed);
      piece = std::min(piece * 2, kLargestPiece);
    }
  } catch (...) {
  }
  for (WindowSearch* s : searches) {
    if (!s->Done() && !s->Waiting(reached)) s->Abandon();
  }
}

}  // namespace tovarin
