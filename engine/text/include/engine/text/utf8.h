// UTF-8 decoding for text: ill-formed input becomes U+FFFD and is never an error.
#pragma once

#include <string>
#include <string_view>

namespace eng::utf8 {

constexpr char32_t kReplacement = 0xFFFD;

// The code point at `i`, moving `i` past it. Each maximal ill-formed subsequence (a stray
// byte, a cut sequence, an overlong form, a surrogate, beyond U+10FFFF) gives one U+FFFD.
char32_t Next(std::string_view text, size_t& i);

// Appends `text` as UTF-16 to `out`: line ends (CR LF, CR) become LF, a tab becomes a
// space and other control characters are dropped, since no font draws them.
void AppendUtf16(std::string_view text, std::u16string& out);

// Appends the code point `c` to `out` in UTF-8.
void Append(std::string& out, char32_t c);

}  // namespace eng::utf8
