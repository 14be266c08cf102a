/*
 * Computes SHA-256 through one OpenSSL context, which the constructor allocates and starts, Update
 * feeds and the destructor frees. HexDigest leaves that context unfinished, so digests can be
 * taken midway through a stream.
 */
#include "platform/net/sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace platform {

namespace {
EVP_MD_CTX* Context(void* context) {
  return static_cast<EVP_MD_CTX*>(context);
}
}  // namespace

Sha256::Sha256() : _context(EVP_MD_CTX_new()) {
  if (!_context) throw std::bad_alloc();
  Reset();
}

Sha256::~Sha256() {
  EVP_MD_CTX_free(Context(_context));
}

void Sha256::Reset() {
  if (EVP_DigestInit_ex(Context(_context), EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("cannot start SHA-256");
}

void Sha256::Update(const char* data, size_t size) {
  if (size > 0) EVP_DigestUpdate(Context(_context), data, size);
}

std::string Sha256::HexDigest() const {
  // A copy is finished, so the running state can take more bytes.
  EVP_MD_CTX* copy = EVP_MD_CTX_new();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  bool ok = copy && EVP_MD_CTX_copy_ex(copy, Context(_context)) == 1 &&
            EVP_DigestFinal_ex(copy, digest, &length) == 1;
  // Freed before the throw, so a failed digest leaks no copy; a null pointer is accepted here.
  EVP_MD_CTX_free(copy);
  if (!ok) throw std::runtime_error("cannot finish SHA-256");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: byte 0xAF becomes "af", so 32 digest bytes give 64 digits.
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 0xF];
  }
  return out;
}

}  // namespace platform
