// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// SHA-256 through OpenSSL's libcrypto (the EVP digest interface).
#include <openssl/evp.h>

#include <new>

#include "savefile/sha256.h"

namespace tovarin {

struct Sha256::Context {
  EVP_MD_CTX* Digest = nullptr;
};

namespace {

void Start(EVP_MD_CTX* digest) {
  if (EVP_DigestInit_ex(digest, EVP_sha256(), nullptr) != 1) throw std::bad_alloc();
}

}  // namespace

Sha256::Sha256() : context_(std::make_unique<Context>()) {
  context_->Digest = EVP_MD_CTX_new();
  if (context_->Digest == nullptr) throw std::bad_alloc();
  try {
    Start(context_->Digest);
  } catch (...) {
    EVP_MD_CTX_free(context_->Digest);
    throw;
  }
}

Sha256::~Sha256() { EVP_MD_CTX_free(context_->Digest); }

void Sha256::Update(const void* data, std::size_t size) {
  if (size == 0) return;
  if (EVP_DigestUpdate(context_->Digest, data, size) != 1) throw std::bad_alloc();
}

Sha256Digest Sha256::Finish() {
  Sha256Digest digest{};
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context_->Digest, digest.data(), &length) != 1 || length != digest.size()) {
    throw std::bad_alloc();
  }
  Start(context_->Digest);
  return digest;
}

}  // namespace tovarin
