// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// SHA-256 through Windows' Cryptography API: Next Generation (bcrypt.dll).
#include "savefile/sha256.h"

// windows.h first: bcrypt.h builds on it.
#include <windows.h>
//
#include <bcrypt.h>

#include <algorithm>
#include <new>

namespace tovarin {

struct Sha256::Context {
  BCRYPT_ALG_HANDLE Algorithm = nullptr;
  BCRYPT_HASH_HANDLE Hash = nullptr;
};

namespace {

bool Succeeded(NTSTATUS status) { return status >= 0; }

// A new hash object; CNG keeps its memory (Windows 7 and later).
BCRYPT_HASH_HANDLE NewHash(BCRYPT_ALG_HANDLE algorithm) {
  BCRYPT_HASH_HANDLE hash = nullptr;
  if (!Succeeded(::BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0))) throw std::bad_alloc();
  return hash;
}

}  // namespace

Sha256::Sha256() : context_(std::make_unique<Context>()) {
  if (!Succeeded(::BCryptOpenAlgorithmProvider(&context_->Algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0))) {
    throw std::bad_alloc();
  }
  try {
    context_->Hash = NewHash(context_->Algorithm);
  } catch (...) {
    ::BCryptCloseAlgorithmProvider(context_->Algorithm, 0);
    throw;
  }
}

Sha256::~Sha256() {
  if (context_->Hash != nullptr) ::BCryptDestroyHash(context_->Hash);
  ::BCryptCloseAlgorithmProvider(context_->Algorithm, 0);
}

void Sha256::Update(const void* data, std::size_t size) {
  auto* bytes = static_cast<UCHAR*>(const_cast<void*>(data));  // CNG takes no const, and reads only
  while (size > 0) {
    const auto chunk = static_cast<ULONG>(std::min<std::size_t>(size, 1u << 30));
    if (!Succeeded(::BCryptHashData(context_->Hash, bytes, chunk, 0))) throw std::bad_alloc();
    bytes += chunk;
    size -= chunk;
  }
}

Sha256Digest Sha256::Finish() {
  Sha256Digest digest{};
  const NTSTATUS finished = ::BCryptFinishHash(context_->Hash, digest.data(), static_cast<ULONG>(digest.size()), 0);
  ::BCryptDestroyHash(context_->Hash);
  context_->Hash = nullptr;
  context_->Hash = NewHash(context_->Algorithm);
  if (!Succeeded(finished)) throw std::bad_alloc();
  return digest;
}

}  // namespace tovarin
