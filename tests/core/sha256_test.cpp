// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// SHA-256: the published test vectors, whole and fed in pieces of every size.
#include "savefile/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace tovarin {
namespace {

TEST(Sha256Test, PublishedVectorsWholeAndInPieces) {
  struct Case {
    std::string message;
    const char* digest;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.substr(0, 60));
    EXPECT_EQ(HexOf(Sha256Of(c.message.data(), c.message.size())), c.digest);
    // The same digest however the bytes arrive, and a finished hash starts a new message.
    Sha256 hash;
    hash.Update("junk", 4);
    (void)hash.Finish();
    for (const std::size_t piece : {std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{65537}}) {
      for (std::size_t at = 0; at < c.message.size(); at += piece) {
        hash.Update(c.message.data() + at, std::min(piece, c.message.size() - at));
      }
      EXPECT_EQ(HexOf(hash.Finish()), c.digest) << "in pieces of " << piece;
    }
  }
}

}  // namespace
}  // namespace tovarin
