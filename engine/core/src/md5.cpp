/*
 * Hashes the text's bytes with OpenSSL and writes the 16-byte digest as 32 lowercase hex digits,
 * or gives an empty string on failure.
 */
#include "engine/core/md5.h"

#include <openssl/evp.h>

namespace eng {

std::string Md5Hex(std::string_view utf8_text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!EVP_Digest(utf8_text.data(), utf8_text.size(), digest, &length, EVP_md5(), nullptr) ||
      length != 16)
    return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex(32, '0');
  for (unsigned i = 0; i < 16; ++i) {
    // High half first: byte 0x3a becomes "3a".
    hex[2 * i] = kHex[digest[i] >> 4];
    hex[2 * i + 1] = kHex[digest[i] & 15];
  }
  return hex;
}

}  // namespace eng
