#pragma once
// SHA-256 of a byte stream, fed piece by piece (OpenSSL's libcrypto): the downloads' check, and
// the content tools' digests of built add-ons.
#include <cstddef>
#include <string>

namespace platform {

class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  // Starts again from no bytes.
  void Reset();
  void Update(const char* data, size_t size);
  // 64 lower-case hexadecimal digits of the bytes so far; the state is kept, so more may follow.
  std::string HexDigest() const;

 private:
  void* _context = nullptr;  // EVP_MD_CTX*, kept out of this header
};

}  // namespace platform
