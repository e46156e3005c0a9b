/*
 * Helpers for stored times, a persistent unique id, text and motion speed. Times are kept in the
 * preferences as a decimal number that packs ticks and kind bits; SetCurrentTimeToPref writes it,
 * and the HasTimePassed overloads and GetSecondsPassed read it back through StoredUtcTicks. A
 * missing or unreadable time is not an error: the caller's default or an empty result comes back.
 */
#include "framework/core/utils.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/md5.h"
#include "engine/core/prefs.h"
#include "framework/core/catched_exception.h"
#include "framework/core/next_frame_call.h"

namespace Tesk {
namespace {

// The 64-bit binary date form: two kind bits over 62 bits of 100-ns ticks since 0001-01-01.
constexpr uint64_t kLocalKind = uint64_t(1) << 63;
constexpr uint64_t kUtcKind = uint64_t(1) << 62;
constexpr uint64_t kTicksMask = kUtcKind - 1;
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // the end of 9999-12-31
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
// The division gives 3652058 and the one added covers the last, partial day. That many days in
// ticks is about 3.16e18, well inside int64_t.
constexpr int64_t kMaxDays = kMaxTicks / kTicksPerDay + 1;

// The stored instant as UTC ticks; none for anything unreadable.
std::optional<int64_t> StoredUtcTicks(std::string_view key) {
  std::string text = eng::Prefs::GetString(key);
  int64_t binary = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), binary);
  // The whole text must be one number: from_chars stops early at "5x", rejects " 5" and "+5", and
  // reports a value out of range.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  const uint64_t bits = uint64_t(binary);
  const int64_t ticks = int64_t(bits & kTicksMask);
  if (ticks > kMaxTicks) return std::nullopt;
  // With either kind bit set the ticks are already UTC, the local kind included.
  if (bits & (kLocalKind | kUtcKind)) return ticks;
  // At two hours ahead of UTC the offset is 7200 s, so 72,000,000,000 ticks come off.
  return ticks - eng::Clock::UtcOffsetSeconds() * kTicksPerSecond;  // a bare local time
}

bool HasTicksPassed(std::string_view key, int64_t delay_ticks, bool defVal) {
  std::optional<int64_t> stored = StoredUtcTicks(key);
  if (!stored) return defVal;
  // Compared as UTC, so a daylight-saving change neither adds nor takes an hour.
  return eng::Clock::UtcNow().ticks - *stored > delay_ticks;
}

std::string NewGuid() {
  unsigned char bytes[16];
  for (int half = 0; half < 2; ++half) {
    uint64_t bits = eng::Random::NextU64();
    for (int i = 0; i < 8; ++i) bytes[half * 8 + i] = (unsigned char)(bits >> (8 * i));
  }
  bytes[6] = (bytes[6] & 0x0F) | 0x40;  // version 4: random
  bytes[8] = (bytes[8] & 0x3F) | 0x80;  // the standard variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string guid;
  guid.reserve(36);
  for (int i = 0; i < 16; ++i) {
    // Dashes before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits, 36 characters in
    // all.
    if (i == 4 || i == 6 || i == 8 || i == 10) guid += '-';
    guid += kHex[bytes[i] >> 4];
    guid += kHex[bytes[i] & 0x0F];
  }
  return guid;
}

}  // namespace

// The id is made on the first call and stored, so later calls return the same one for as long as
// the preference exists.
std::string Utils::GetUID() {
  std::string uid = eng::Prefs::GetString("UID");
  if (!uid.empty()) return uid;
  uid = NewGuid();
  eng::Prefs::SetString("UID", uid);
  NextFrameCall::SavePrefs();
  return uid;
}

std::string Utils::Md5Sum(std::string_view strToEncrypt) { return eng::Md5Hex(strToEncrypt); }

void Utils::SetCurrentTimeToPref(std::string_view prefKey) {
  const uint64_t utc = uint64_t(eng::Clock::UtcNow().ticks) & kTicksMask;
  // The local kind is the top bit, so the stored number is negative; StoredUtcTicks parses the
  // sign and masks the bit off again.
  eng::Prefs::SetString(prefKey, std::to_string(int64_t(kLocalKind | utc)));
  NextFrameCall::SavePrefs();
}

bool Utils::HasTimePassed(std::string_view prefKey, int days, bool defVal) {
  // Clamped before multiplying, because the largest int in days would overflow int64_t as ticks.
  // The time must be strictly exceeded: exactly the given number of days is not yet passed.
  return HasTicksPassed(prefKey, std::clamp<int64_t>(days, -kMaxDays, kMaxDays) * kTicksPerDay,
                        defVal);
}

bool Utils::HasTimePassed(std::string_view prefKey, std::chrono::nanoseconds delay, bool defVal) {
  // A tick is 100 ns and the rest is cut off: 250 ns becomes 2 ticks.
  return HasTicksPassed(prefKey, delay.count() / 100, defVal);
}

std::optional<double> Utils::GetSecondsPassed(std::string_view prefKey) {
  std::optional<int64_t> stored = StoredUtcTicks(prefKey);
  if (!stored) return std::nullopt;
  // Negative if the stored time lies ahead of the clock, for example after the clock was set back.
  return double(eng::Clock::UtcNow().ticks - *stored) / double(kTicksPerSecond);
}

void Utils::LogException(std::string_view prefix) { CatchedException::Log(prefix); }

void Utils::LogException(std::exception_ptr e, std::string_view prefix) {
  CatchedException::Log(prefix, std::move(e));
}

// Speed needed to cover the distance in the given time: from 2 to 5 in 1.5 s gives 3 / 1.5 = 2. A
// zero duration gives 0 instead of a division by zero.
float Utils::CalcMultiplier(float current, float target, float duration) {
  return duration == 0 ? 0 : std::abs(target - current) / duration;
}

float Utils::CalcMultiplier(eng::Vec2 current, eng::Vec2 target, float duration) {
  return duration == 0 ? 0 : (target - current).Length() / duration;
}

float Utils::CalcMultiplier(eng::Vec3 current, eng::Vec3 target, float duration) {
  return duration == 0 ? 0 : (target - current).Length() / duration;
}

// Removes numeric entities and puts nothing in their place: in "a&#39;b" start is 1 and end is 5,
// so "a" is copied, from moves to 6 and "b" follows, giving "ab".
std::string Utils::UnencodeHtml(std::string_view str) {
  std::string out;
  out.reserve(str.size());
  size_t from = 0;
  for (;;) {
    size_t start = str.find("&#", from);
    // When no start is found, npos is passed on as end, so one test ends the loop for that case
    // and for an entity without a semicolon, whose text is kept.
    size_t end = start == std::string_view::npos ? start : str.find(';', start + 2);
    if (end == std::string_view::npos) break;
    out.append(str.substr(from, start - from));
    from = end + 1;
  }
  out.append(str.substr(from));
  return out;
}

bool Utils::isEditor() { return eng::Application::isEditor(); }

// The result is a view into the argument and must not outlive it.
std::string_view Utils::Trimmed(std::string_view text) {
  const char* blanks = " \t\r\n\f\v";
  size_t first = text.find_first_not_of(blanks);
  // Text of blanks alone ends here, so the search from the back below is sure to find something.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool Utils::SameIgnoringCase(std::string_view a, std::string_view b) {
  // Sizes are compared first because std::equal reads as many characters from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values other than EOF, which a plain char above 127
           // can be, hence the casts.
           return std::tolower((unsigned char)x) == std::tolower((unsigned char)y);
         });
}

}  // namespace Tesk
