// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "savefile/differences.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "savefile/equipment.h"
#include "savefile/file_device.h"

namespace tovarin {
namespace {

// Bytes read from each file at a time.
constexpr std::int64_t kChunkSize = std::int64_t{1} << 20;

using Span = std::pair<std::int64_t, std::int64_t>;  // [first, end)

// Matches values by name. The note lambda keeps only pairs that differ, and it marks their bytes
// as covered only when both files store the value at the same place. Covered bytes are later left
// out of the byte runs.
void CompareValues(const EditSession& a, const EditSession& b, Differences& out, std::vector<Span>& covered) {
  const SavefileState& sa = a.State();
  const SavefileState& sb = b.State();
  auto note = [&](NamedValue va, NamedValue vb) {
    if (!va.DiffersFrom(vb)) return;
    if (va.SamePlaceAs(vb)) covered.emplace_back(va.Offset, va.Offset + va.Length);
    out.Values.push_back({std::move(va), std::move(vb)});
  };

  std::vector<NamedValue> valuesB = NamedValues(b);
  std::unordered_map<std::string, std::size_t> byName;
  // emplace keeps the first index when a name repeats, and a value of `a` whose name is absent
  // from `b` is not reported here.
  for (std::size_t k = 0; k < valuesB.size(); ++k) byName.emplace(valuesB[k].Name, k);
  for (NamedValue& va : NamedValues(a)) {
    const auto found = byName.find(va.Name);
    if (found != byName.end()) note(std::move(va), std::move(valuesB[found->second]));
  }

  // Items are compared only when both equipment tables are loaded; otherwise only the named values
  // above are reported.
  if (!sa.EquipmentLoaded() || !sb.EquipmentLoaded()) return;
  const int countA = sa.EquipmentCount, countB = sb.EquipmentCount;
  // Items present in both files are compared word by word, up to the shorter word list.
  for (int k = 0; k < std::min(countA, countB); ++k) {
    std::vector<NamedValue> wordsA = NamedItemValues(sa, k), wordsB = NamedItemValues(sb, k);
    for (std::size_t w = 0; w < wordsA.size() && w < wordsB.size(); ++w)
      note(std::move(wordsA[w]), std::move(wordsB[w]));
  }
  // Indices past the shorter table belong to one file only. Their record, at table offset +
  // k*kItemRecordSize, is covered only when both tables start at the same offset. With a table
  // offset of 1000 and k = 3, that is [1000+3*size, 1000+4*size).
  for (int k = std::min(countA, countB); k < std::max(countA, countB); ++k) {
    out.Items.push_back({k, k < countA});
    if (sa.EquipmentOffset() == sb.EquipmentOffset()) {
      const std::int64_t at = sa.EquipmentOffset() + static_cast<std::int64_t>(k) * kItemRecordSize;
      covered.emplace_back(at, at + kItemRecordSize);
    }
  }
}

// Sorted, and merged where they meet or overlap.
std::vector<Span> Merged(std::vector<Span> spans) {
  // Spans are half-open, so [4,8) and [8,12) meet and become [4,12); overlapping spans merge to
  // their furthest end.
  std::sort(spans.begin(), spans.end());
  std::vector<Span> merged;
  for (const Span& s : spans) {
    if (!merged.empty() && s.first <= merged.back().second) {
      merged.back().second = std::max(merged.back().second, s.second);
    } else {
      merged.push_back(s);
    }
  }
  return merged;
}

// Collects the runs of differing bytes that no value covers, byte by byte in file order.
class RunCollector {
 public:
  // `covered` must be sorted and merged, because Covered only moves forward through it; positions
  // must also be passed in increasing order.
  RunCollector(Differences& out, std::vector<Span> covered) : out_(out), covered_(std::move(covered)) {}

  void Compare(std::int64_t at, const std::uint8_t* a, const std::uint8_t* b, std::int64_t n) {
    // When no run is open, an identical chunk is skipped with memcmp. When a run is open, the
    // bytes are walked so that the first equal or covered byte ends it.
    if (!inRun_ && std::memcmp(a, b, static_cast<std::size_t>(n)) == 0) return;
    for (std::int64_t i = 0; i < n; ++i) {
      const std::int64_t p = at + i;
      if (a[i] != b[i] && !Covered(p)) {
        Differ(p, a[i], b[i]);
      } else if (inRun_) {
        End();
      }
    }
  }
  // Bytes that are the same in both files (holes both have) end a run.
  void Same() {
    if (inRun_) End();
  }
  void Finish() { Same(); }

 private:
  // next_ skips spans that end at or before p and never moves back, so each call costs amortised
  // constant time over a pass in file order.
  bool Covered(std::int64_t p) {
    while (next_ < covered_.size() && covered_[next_].second <= p) ++next_;
    return next_ < covered_.size() && covered_[next_].first <= p;
  }
  void Differ(std::int64_t p, std::uint8_t a, std::uint8_t b) {
    // Opens a run at the first differing byte; later calls only move Last forward.
    if (!inRun_) {
      inRun_ = true;
      run_ = ByteRun{p, p, {}, {}};
    }
    run_.Last = p;
    // Only the first kShownRunBytes bytes of each side are kept; Last still tracks the full
    // length.
    if (static_cast<std::int64_t>(run_.A.size()) < kShownRunBytes) {
      run_.A.push_back(a);
      run_.B.push_back(b);
    }
  }
  void End() {
    inRun_ = false;
    // Once kMostReportedRuns runs are kept, further runs are only counted.
    if (static_cast<int>(out_.Runs.size()) < kMostReportedRuns) {
      out_.Runs.push_back(std::move(run_));
    } else {
      ++out_.FurtherRuns;
    }
  }

  Differences& out_;
  std::vector<Span> covered_;
  std::size_t next_ = 0;
  bool inRun_ = false;
  ByteRun run_;
};

// Whether the file holds a hole at `at`, and where the next data after it starts (or `end`).
std::int64_t HoleEnd(const FileDevice& file, std::int64_t at, std::int64_t end) {
  // Returns `at` when data starts there or DataAt returns a value before `at`, `end` when DataAt
  // is negative, and otherwise the data offset capped at `end`.
  const std::int64_t data = file.DataAt(at);
  if (data == at) return at;
  if (data < 0) return end;
  return data > at ? std::min(data, end) : at;
}

void CompareBytes(const EditSession& a, const EditSession& b, Differences& out, std::vector<Span> covered) {
  FileDevice& fa = *a.State().File;
  FileDevice& fb = *b.State().File;
  const std::int64_t common = std::min(out.SizeA, out.SizeB);
  RunCollector runs(out, Merged(std::move(covered)));
  // The buffer holds min(1 MiB, common) bytes and at least one, so the vector is never empty. With
  // common 300 it is 300 bytes; with common 0 it is 1 byte and the loop below never runs.
  std::vector<std::uint8_t> bufferA(static_cast<std::size_t>(std::min(kChunkSize, std::max<std::int64_t>(common, 1))));
  std::vector<std::uint8_t> bufferB(bufferA.size());
  std::int64_t at = 0;
  while (at < common) {
    // Where both files have a hole, both hold zeros.
    const std::int64_t skip = std::min(HoleEnd(fa, at, common), HoleEnd(fb, at, common));
    if (skip > at) {
      runs.Same();
      at = skip;
      continue;
    }
    const std::int64_t n = std::min(static_cast<std::int64_t>(bufferA.size()), common - at);
    // A short read names the file and stops. Runs found so far stay in the report, and Finish
    // below still closes an open run.
    if (fa.ReadAt(at, bufferA.data(), n) != n) {
      out.Unreadable = a.State().FileName;
      break;
    }
    if (fb.ReadAt(at, bufferB.data(), n) != n) {
      out.Unreadable = b.State().FileName;
      break;
    }
    runs.Compare(at, bufferA.data(), bufferB.data(), n);
    at += n;
  }
  // Closes a run that reaches the end of the common length.
  runs.Finish();
}

}  // namespace

// The covered spans are filled but discarded; parts, sizes and byte runs stay empty.
Differences CompareNamedValues(const EditSession& a, const EditSession& b) {
  Differences out;
  std::vector<Span> covered;
  CompareValues(a, b, out, covered);
  return out;
}

// Works in this order: parts loaded from one file only, then named values, then sizes. A negative
// size names that file as unreadable and skips the byte comparison, though parts and values are
// already filled.
Differences CompareSavefiles(const EditSession& a, const EditSession& b) {
  Differences out;
  const SavefileState& sa = a.State();
  const SavefileState& sb = b.State();
  for (int p = 0; p < kDataPartCount; ++p) {
    const auto part = static_cast<DataPart>(p);
    if (sa.Loaded(part) != sb.Loaded(part)) out.Parts.push_back(part);
  }
  std::vector<Span> covered;
  CompareValues(a, b, out, covered);
  out.SizeA = sa.File->Size();
  out.SizeB = sb.File->Size();
  if (out.SizeA < 0 || out.SizeB < 0) {
    out.Unreadable = out.SizeA < 0 ? sa.FileName : sb.FileName;
    return out;
  }
  CompareBytes(a, b, out, std::move(covered));
  return out;
}

}  // namespace tovarin
