// MD5 digests of text, for checksums and identifiers (not for anything that must resist attack).
#pragma once

#include <string>
#include <string_view>

namespace eng {

// The MD5 digest of the bytes of `utf8_text` as 32 lowercase hexadecimal digits; empty if the
// digest is unavailable (a crypto library running without MD5).
std::string Md5Hex(std::string_view utf8_text);

}  // namespace eng
