/*
 * Builds store addresses for an app and turns the answers into an ApplicationInfo, by one path for
 * an HTML page and another for a JSON lookup. An address joins a site from the settings, a
 * language code and the escaped id; without a site it is empty. The HTML path first repairs the
 * bytes into valid UTF-8, then walks the page from front to back, so fields must be sought in page
 * order. Both parsers return none when they find no entry. No request is sent here: the parsers
 * take a body already fetched.
 */
#include "framework/platform_services/store_info_loader.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/net/query_value.h"
#include "engine/text/utf8.h"
#include "framework/core/tesk_settings.h"

namespace Tesk::AppStore {
namespace {

using Languages::Language;

struct LanguageCodes {
  Language language;
  std::string_view android;
  std::string_view ios;
};

// One language can need two different codes: Japanese is "ja" in the Android address but "jp" in
// the iOS one. A language without a row gets the fallback of GetLanguageISO2.
constexpr LanguageCodes kLanguageCodes[] = {
    {Language::Arabic, "ar", "bh"},   {Language::Chinese, "zh", "hk"},
    {Language::Czech, "cs", "cz"},    {Language::Danish, "da", "dk"},
    {Language::Greek, "el", "gr"},    {Language::Japanese, "ja", "jp"},
    {Language::Korean, "ko", "kr"},   {Language::Swedish, "sv", "se"},
    {Language::Dutch, "nl", "nl"},    {Language::Finnish, "fi", "fi"},
    {Language::French, "fr", "fr"},   {Language::German, "de", "de"},
    {Language::Italian, "it", "it"},  {Language::Norwegian, "no", "no"},
    {Language::Polish, "pl", "pl"},   {Language::Portuguese, "pt", "pt"},
    {Language::Romanian, "ro", "ro"}, {Language::Russian, "ru", "ru"},
    {Language::Spanish, "es", "es"},  {Language::Thai, "th", "th"},
    {Language::Turkish, "tr", "tr"},
};

// The character a reference names ("amp", "#39", "#x27"); none for one it does not know.
std::optional<uint32_t> ReferencedCharacter(std::string_view name) {
  static constexpr std::pair<std::string_view, uint32_t> kNamed[] = {
      {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}};
  for (auto [n, code] : kNamed)
    if (n == name) return code;
  if (name.size() < 2 || name[0] != '#') return std::nullopt;
  const bool hex = name[1] == 'x' || name[1] == 'X';
  std::string_view digits = name.substr(hex ? 2 : 1);
  // Eight digits at most keep the sum below from overflowing 32 bits: FFFFFFFF just fits, and so
  // does decimal 99999999. A bare "#x" has no digits and is refused here.
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  uint32_t code = 0;
  for (char c : digits) {
    int digit = c >= '0' && c <= '9'          ? c - '0'
                : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                              : -1;
    if (digit < 0) return std::nullopt;
    // Both "#39" (3 * 10 + 9) and "#x27" (2 * 16 + 7) come to 39, the apostrophe.
    code = code * (hex ? 16 : 10) + uint32_t(digit);
  }
  // Zero, values past the last Unicode character and surrogate halves are refused, since the
  // result is written as UTF-8, which has no form for the last two.
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  return code;
}

// HTML character references decoded; one it does not know stays as it is.
std::string DecodeHtml(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    size_t end = text[i] == '&' ? text.find(';', i + 1) : std::string_view::npos;
    std::optional<uint32_t> code;
    // The limit allows a name of up to nine characters, enough for "#x10FFFF", and keeps a stray
    // ampersand from pairing with a semicolon far away.
    if (end != std::string_view::npos && end - i <= 10)
      code = ReferencedCharacter(text.substr(i + 1, end - i - 1));
    // Only the ampersand itself is copied, and the scan goes on right after it, so in "& &lt;" the
    // second reference is still decoded.
    if (!code) {
      out += text[i];
      continue;
    }
    eng::utf8::Append(out, char32_t(*code));
    // Lands on the semicolon, which the loop then steps over. Decoded text is not scanned again:
    // "&amp;lt;" gives "&lt;", not "<".
    i = end;
  }
  return out;
}

// The first `count` characters of UTF-8 text, or all of it when it has no more.
std::string_view FirstCharacters(std::string_view text, size_t count) {
  size_t i = 0;
  for (size_t n = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // inside a character
    // The test comes at the first byte of the character after the last wanted one, so the cut
    // never splits a character. For "aéb" and a count of 2 it stops at byte 3, keeping "a" and the
    // two bytes of "é".
    if (n++ == count) break;
  }
  return text.substr(0, i);
}

size_t CharacterCount(std::string_view text) {
  size_t n = 0;
  // Counts the bytes that start a character, leaving out continuation bytes (binary 10xxxxxx): the
  // four bytes of "aéb" count as 3.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

// Finds the markers of a page one after another, each search where the last one ended.
class PageReader {
 public:
  // Keeps only a view, and the pieces handed out are views too, so the text must outlive the
  // reader and everything taken from it.
  explicit PageReader(std::string_view text) : text_(text) {}
  // Moves past `marker`; false (staying put) when it does not come again.
  bool Skip(std::string_view marker) {
    size_t at = text_.find(marker, pos_);
    if (at == std::string_view::npos) return false;
    pos_ = at + marker.size();
    return true;
  }
  // The text up to the next of `ends` (moving to it); none when no end comes.
  std::optional<std::string_view> Until(std::string_view ends) {
    size_t at = text_.find_first_of(ends, pos_);
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view taken = text_.substr(pos_, at - pos_);
    // The end character itself is not consumed, so the next Skip can still match a marker that
    // begins with it. A failed search leaves the position as it was.
    pos_ = at;
    return taken;
  }
  std::optional<std::string_view> UntilText(std::string_view end) {
    size_t at = text_.find(end, pos_);
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view taken = text_.substr(pos_, at - pos_);
    pos_ = at;
    return taken;
  }
  size_t position() const { return pos_; }
  void set_position(size_t pos) { pos_ = pos; }
  std::string_view text() const { return text_; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// A site address from the settings, without the slash a path would double.
std::string Site(std::string site) {
  while (!site.empty() && site.back() == '/') site.pop_back();
  // All trailing slashes go, so a setting made only of slashes comes out empty and counts as no
  // site.
  return site;
}

// The file name is fixed, and a failed write only logs a warning, so the outcome of the parse does
// not depend on it.
void KeepPageForDiagnosis(const std::string& text) {
  const std::string path = eng::Paths::temporaryCachePath() + "/LastPageAdContent.data";
  if (!eng::Files::Write(path, text)) eng::log::Warning("Could not keep the store page in " + path);
}

}  // namespace

std::string ApplicationInfoLoader::GetAndroidAppInfoURL(std::string_view appId, Language lang) {
  const std::string site = Site(TeskSettings::settings().store_site_url);
  if (site.empty()) return {};
  return site + "/store/apps/details?id=" + eng::EscapeQueryValue(appId) +
         "&hl=" + std::string(GetLanguageISO2(lang, eng::RuntimePlatform::Android));
}

std::string ApplicationInfoLoader::GetiOSAppInfoURL(std::string_view appId, Language lang) {
  const std::string lookup = Site(TeskSettings::settings().store_lookup_url);
  if (lookup.empty()) return {};
  return lookup + "/" + std::string(GetLanguageISO2(lang, eng::RuntimePlatform::IPhonePlayer)) +
         "/lookup?bundleId=" + eng::EscapeQueryValue(appId);
}

std::string ApplicationInfoLoader::GetiOSAppInfoURLByiTunesId(std::string_view id, Language lang) {
  const std::string lookup = Site(TeskSettings::settings().store_lookup_url);
  if (lookup.empty()) return {};
  return lookup + "/" + std::string(GetLanguageISO2(lang, eng::RuntimePlatform::IPhonePlayer)) +
         "/lookup?id=" + eng::EscapeQueryValue(id);
}

std::string_view ApplicationInfoLoader::GetLanguageISO2(Language lang,
                                                        eng::RuntimePlatform platform) {
  const bool ios = platform == eng::RuntimePlatform::IPhonePlayer;
  for (const LanguageCodes& codes : kLanguageCodes)
    if (codes.language == lang) return ios ? codes.ios : codes.android;
  return ios ? "us" : "en";
}

// Fields whose markers are missing keep the value they had in the `info` passed in. Only a page
// without the icon fails as a whole.
std::optional<ApplicationInfo> ApplicationInfoLoader::ParseAndroidPage(std::string_view body,
                                                                       ApplicationInfo info) {
  // The entry lies in the last part of a long page; the window may cut a character in two.
  if (body.size() > 400000) body = body.substr(350000);
  // Must stay alive until the return, as the reader's pieces point into it. A body of 500000 bytes
  // has by now been reduced to its last 150000.
  const std::string text = DecodeUtf8(body);
  PageReader page(text);

  for (;;) {
    if (!page.Skip("<img src=\"")) {
      eng::log::Warning("Parse wrong Applciation page");
      KeepPageForDiagnosis(text);
      return std::nullopt;
    }
    std::optional<std::string_view> icon = page.Until("\"");
    if (!icon) continue;  // no closing quote: the next Skip fails too
    // Other images come before the wanted one, so each address is checked and the search moves on
    // until one contains this size mark. The later fields are sought after this point.
    if (icon->find("=w240") != std::string_view::npos) {
      info.artworkUrl100 = *icon;
      break;
    }
  }
  // The second Skip passes an inner tag: in itemprop="name"><span>Foo</span> it moves behind
  // <span>, and the text up to the next "<" is Foo.
  if (page.Skip("itemprop=\"name\">") && page.Skip(">"))
    if (auto name = page.Until("<")) info.trackName = DecodeHtml(*name);
  // The marker stops at "dev" so that it matches both a "developer?id=" and a "dev?id=" link. What
  // follows it, up to the quote, is put after the prefix.
  if (page.Skip("href=\"/store/apps/dev"))
    if (auto developer = page.Until("\""))
      info.artistId =
          std::string(ApplicationInfo::androidAccountIdPrefix) + std::string(*developer);
  // A srcset entry may carry a size after a space, so the address ends at a space or at the
  // closing quote, whichever comes first.
  if (page.Skip("data-screenshot-item-index=") && page.Skip("srcset=\""))
    if (auto screenshot = page.Until(" \"")) info.set_imageURL(std::string(*screenshot));
  if (page.Skip("<meta itemprop=\"description\" ") && page.Skip("content=\""))
    if (auto description = page.UntilText("\">")) {
      // Counted in characters, not bytes. A text of 100 stays whole, while one of 101 becomes 95
      // characters and three dots, 98 in all.
      info.description = CharacterCount(*description) > 100
                             ? std::string(FirstCharacters(*description, 95)) + "..."
                             : std::string(*description);
    }
  if (page.Skip(">Current Version<")) {
    size_t dot = page.text().find('.', page.position());
    if (dot != std::string_view::npos && dot > 0) {
      page.set_position(dot - 1);
      if (auto version = page.Until("<")) info.version = *version;
    }
  }
  return info;
}

std::optional<ApplicationInfo> ApplicationInfoLoader::ParseiOSLookup(std::string_view body) {
  // With exceptions turned off, broken JSON gives a discarded value, which is not an object and so
  // fails the check below like any other wrong answer.
  nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
  const nlohmann::json* results = nullptr;
  if (answer.is_object() && answer.contains("results") && answer["results"].is_array())
    results = &answer["results"];
  if (!results) {
    eng::log::Error("AppiOSLookup: the answer is not a lookup result");
    return std::nullopt;
  }
  if (results->empty()) {
    eng::log::Error("AppiOSLookup is empty");
    return std::nullopt;
  }
  // Only the first result is used. It is turned back into text because FromJson reads text.
  eng::ReadResult<ApplicationInfo> entry = ApplicationInfo::FromJson(results->front().dump());
  if (!entry) eng::log::Error("AppiOSLookup: " + entry.error);
  return entry.value;
}

// Returns valid UTF-8 for any input: good sequences are copied, and each byte that starts none
// becomes the replacement character U+FFFD. The page functions above can then count and cut
// characters without checking.
std::string ApplicationInfoLoader::DecodeUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    size_t length = lead < 0x80                    ? 1
                    : lead >= 0xC2 && lead <= 0xDF ? 2
                    : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                   : 0;
    // A sequence running past the end of the input is not whole, so its bytes are never read
    // beyond the view.
    bool whole = length > 0 && i + length <= bytes.size();
    for (size_t k = 1; whole && k < length; ++k) {
      const unsigned char c = static_cast<unsigned char>(bytes[i + k]);
      unsigned char low = 0x80, high = 0xBF;  // the second byte's range narrows for some leads
      // E0 and F0 would otherwise allow overlong forms, ED the surrogates, and F4 values above
      // 10FFFF.
      if (k == 1 && lead == 0xE0) low = 0xA0;
      if (k == 1 && lead == 0xED) high = 0x9F;
      if (k == 1 && lead == 0xF0) low = 0x90;
      if (k == 1 && lead == 0xF4) high = 0x8F;
      whole = c >= low && c <= high;
    }
    if (whole) {
      out.append(bytes.substr(i, length));
      i += length;
    } else {
      out += "\xEF\xBF\xBD";
      // Only one byte is dropped, so a good character right after a broken lead survives: E2 41
      // gives U+FFFD and then "A".
      ++i;
    }
  }
  return out;
}

}  // namespace Tesk::AppStore
