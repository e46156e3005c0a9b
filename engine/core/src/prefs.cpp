#include "engine/core/prefs.h"

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/process_state.h"

// The store lives in memory and is used from the main thread only. On disk it is
// `prefs.json` with a copy in `prefs.bak`:
//   {"version": 1, "ints": {...}, "floats": {...}, "texts": {...}}
// Non-finite floats are written as the texts "nan", "inf" and "-inf", which JSON lacks.

namespace eng::Prefs {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

constexpr int kFormatVersion = 1;

struct Store {
  Values values;
  std::string folder;  // empty: in memory only
  bool dirty = false;
};

// After the engine shuts down a fresh store is in memory only: settings written during the
// process's exit are kept nowhere.
Store& S() { return ProcessState::Get<Store>(); }

std::string MainPath() { return S().folder + "/prefs.json"; }
std::string BackupPath() { return S().folder + "/prefs.bak"; }

// ---- Reading a file

enum class Loaded { Ok, Missing, Damaged, Newer };

std::optional<Value> ReadInt(const Json& j) {
  if (j.is_number_unsigned()) {
    if (j.get<uint64_t>() > uint64_t(INT_MAX)) return std::nullopt;
    return Value(int(j.get<uint64_t>()));
  }
  if (!j.is_number_integer() || j.get<int64_t>() < INT_MIN || j.get<int64_t>() > INT_MAX)
    return std::nullopt;
  return Value(int(j.get<int64_t>()));
}

std::optional<Value> ReadFloat(const Json& j) {
  if (j.is_number()) {
    double d = j.get<double>();
    if (std::abs(d) > FLT_MAX) return std::nullopt;
    return Value(float(d));
  }
  if (j == "nan") return Value(NAN);
  if (j == "inf") return Value(INFINITY);
  if (j == "-inf") return Value(-INFINITY);
  return std::nullopt;
}

std::optional<Value> ReadText(const Json& j) {
  if (!j.is_string()) return std::nullopt;
  return Value(j.get<std::string>());
}

// A section we did not write (wrong types, out-of-range numbers) makes the whole file
// suspect, so it is set aside whole rather than loaded in part.
bool ReadSection(const Json& doc, const char* name, std::optional<Value> (*read)(const Json&),
                 Values& out) {
  auto section = doc.find(name);
  if (section == doc.end()) return true;
  if (!section->is_object()) return false;
  for (auto& [key, item] : section->items()) {
    std::optional<Value> value = read(item);
    if (!value) return false;
    out.insert_or_assign(key, std::move(*value));
  }
  return true;
}

Loaded ReadFile(const std::string& path, Values& out) {
  // A file over the limit counts as damaged, in the one line Load logs: the reason is dropped.
  std::string why;
  std::optional<std::string> text = Files::Read(path, ReadLimits::kPreferences, &why);
  if (!text) return Files::Exists(path) ? Loaded::Damaged : Loaded::Missing;
  Json doc = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object()) return Loaded::Damaged;  // also a failed parse
  auto version = doc.find("version");
  if (version == doc.end() || !version->is_number_integer()) return Loaded::Damaged;
  if (version->is_number_unsigned() ? version->get<uint64_t>() > uint64_t(kFormatVersion)
                                    : version->get<int64_t>() > kFormatVersion)
    return Loaded::Newer;
  if (version->get<int64_t>() < 1) return Loaded::Damaged;
  Values values;
  if (!ReadSection(doc, "ints", ReadInt, values) ||
      !ReadSection(doc, "floats", ReadFloat, values) ||
      !ReadSection(doc, "texts", ReadText, values))
    return Loaded::Damaged;
  out = std::move(values);
  return Loaded::Ok;
}

// Moves a file that did not load out of the way, keeping it for the user. Gives the new
// name, or empty when the file could not be moved.
std::string SetAside(const std::string& path, const char* why) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = path + "." + why + "-" + stamp;
  std::string aside = base;
  for (int n = 1; Files::Exists(aside); ++n) aside = base + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(path, aside, ec);
  return ec ? std::string() : aside;
}

// Says what became of a file that did not load; false when a damaged file is still in
// the way, so that saving over it would destroy it.
bool Reject(const std::string& path, Loaded why, std::string& report) {
  std::string name = fs::path(path).filename().string();
  if (why == Loaded::Missing) {
    report += name + " is missing";
    return true;
  }
  const char* kind = why == Loaded::Newer ? "newer" : "corrupt";
  report += name + (why == Loaded::Newer ? " is from a newer version" : " is damaged");
  std::string aside = SetAside(path, kind);
  if (aside.empty()) {
    report += " and cannot be set aside";
    return false;
  }
  report += ", set aside as " + fs::path(aside).filename().string();
  return true;
}

void Load(Store& s) {
  std::string main = MainPath();
  Loaded main_state = ReadFile(main, s.values);
  if (main_state == Loaded::Ok) return;
  std::string backup = BackupPath();
  Loaded backup_state = ReadFile(backup, s.values);
  if (main_state == Loaded::Missing && backup_state == Loaded::Missing) return;  // first run

  std::string report = "Preferences: ";
  bool safe = Reject(main, main_state, report);
  // Rewrite the main file at the next save, from the backup or from nothing.
  s.dirty = true;
  if (backup_state == Loaded::Ok) {
    report += "; loaded the backup";
  } else {
    report += "; ";
    safe = Reject(backup, backup_state, report) && safe;
    report += "; starting with empty preferences";
  }
  if (!safe) {
    s.folder.clear();
    report += "; nothing will be saved this run";
  }
  log::Write(backup_state == Loaded::Ok ? log::Level::Warning : log::Level::Error, report);
}

// ---- Writing

Json FloatJson(float f) {
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  return f;
}

std::string Serialize(const Values& values) {
  Json ints = Json::object(), floats = Json::object(), texts = Json::object();
  for (const auto& [key, value] : values) {
    if (const int* i = std::get_if<int>(&value)) ints[key] = *i;
    if (const float* f = std::get_if<float>(&value)) floats[key] = FloatJson(*f);
    if (const std::string* t = std::get_if<std::string>(&value)) texts[key] = *t;
  }
  Json doc = {{"version", kFormatVersion}, {"ints", ints}, {"floats", floats}, {"texts", texts}};
  // Text that is not valid UTF-8 is stored with replacement characters, never refused.
  return doc.dump(1, ' ', false, Json::error_handler_t::replace);
}

// ---- Values

bool Same(int a, int b) { return a == b; }
bool Same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool Same(const std::string& a, std::string_view b) { return a == b; }

// Changing an existing key of the same type reuses its storage: no allocation.
template <class T, class In>
void Set(std::string_view key, In value) {
  Store& s = S();
  auto it = s.values.find(key);
  if (it == s.values.end()) {
    s.values.emplace(std::string(key), Value(std::in_place_type<T>, value));
  } else if (T* held = std::get_if<T>(&it->second)) {
    if (Same(*held, value)) return;
    *held = value;
  } else {
    it->second.template emplace<T>(value);
  }
  s.dirty = true;
}

template <class T>
const T* Find(std::string_view key) {
  const Values& values = S().values;
  auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

void Open(const std::string& folder) {
  Close();
  if (folder.empty()) {
    log::Error("Preferences: no folder given; keeping the preferences in memory only");
    return;
  }
  Store& s = S();
  if (!Files::MakeFolders(folder)) log::Error("Preferences: cannot create the folder " + folder);
  s.folder = folder;
  // No save is under way now (the data folder's lock keeps other programs out), so what a
  // save cut short by a crash left is stale.
  Files::DeleteTemporaries(MainPath());
  Files::DeleteTemporaries(BackupPath());
  Load(s);
}

void Close() {
  Save();
  Store& s = S();
  s.values.clear();
  s.folder.clear();
  s.dirty = false;
}

void SetInt(std::string_view key, int value) { Set<int>(key, value); }
void SetFloat(std::string_view key, float value) { Set<float>(key, value); }
void SetString(std::string_view key, std::string_view value) { Set<std::string>(key, value); }

int GetInt(std::string_view key, int default_value) {
  const int* value = Find<int>(key);
  return value ? *value : default_value;
}

float GetFloat(std::string_view key, float default_value) {
  const float* value = Find<float>(key);
  return value ? *value : default_value;
}

std::string GetString(std::string_view key, std::string_view default_value) {
  const std::string* value = Find<std::string>(key);
  return value ? *value : std::string(default_value);
}

bool HasKey(std::string_view key) { return S().values.contains(key); }

std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  keys.reserve(S().values.size());
  for (const auto& [key, value] : S().values) keys.push_back(key);
  return keys;
}

Kind KindOf(std::string_view key) {
  const Values& values = S().values;
  auto it = values.find(key);
  if (it == values.end()) return Kind::None;
  return Kind(it->second.index() + 1);  // the variant holds int, float, text in that order
}

void DeleteKey(std::string_view key) {
  Store& s = S();
  auto it = s.values.find(key);
  if (it == s.values.end()) return;
  s.values.erase(it);
  s.dirty = true;
}

void DeleteAll() {
  Store& s = S();
  if (s.values.empty()) return;
  s.values.clear();
  s.dirty = true;
}

void Save() {
  Store& s = S();
  if (!s.dirty || s.folder.empty()) return;
  std::string text = Serialize(s.values);
  // Each file is replaced whole by a rename, so both names always hold a complete file.
  // The main file goes first: the backup is never newer than it, so loading the main file
  // first gives the newest complete save, and the backup is there when the main one is
  // damaged some other way.
  if (!Files::Write(MainPath(), text)) {
    log::Error("Preferences: cannot save " + MainPath() + "; the changes stay pending");
    return;
  }
  if (!Files::Write(BackupPath(), text))
    log::Warning("Preferences: cannot write the backup " + BackupPath());
  s.dirty = false;
}

bool Dirty() { return S().dirty; }

}  // namespace eng::Prefs
