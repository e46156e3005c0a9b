/*
 * Maps setting names to strict JSON readers for the framework settings record. Small codec types
 * each turn one JSON shape into one C++ type, and the list and object codecs are built out of the
 * simpler ones. Make joins a record member and a codec into a table row, and callers reach the
 * rows through All or Find. A failing read leaves its target untouched and puts the reason in why,
 * with each outer level adding its own prefix.
 */
#include "settings_fields.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tesk::SettingsFields {
namespace {

using nlohmann::json;

// The codecs share one shape that List and Make rely on: a Value type, a kText flag, and a Read
// that writes out only on success.
struct Bool {
  using Value = bool;
  static constexpr bool kText = false;
  static bool Read(const json& j, bool& out, std::string& why) {
    // The comma operator stores the reason and then yields false as the return value; the other
    // codecs use the same form.
    if (!j.is_boolean()) return why = "expected true or false", false;
    out = j.get<bool>();
    return true;
  }
};

struct Text {
  using Value = std::string;
  // With kText set, a command line value is passed on as a string without JSON parsing, so it
  // needs no quotes.
  static constexpr bool kText = true;
  static bool Read(const json& j, std::string& out, std::string& why) {
    if (!j.is_string()) return why = "expected a text", false;
    out = j.get<std::string>();
    return true;
  }
};

struct Float {
  using Value = float;
  static constexpr bool kText = false;
  static bool Read(const json& j, float& out, std::string& why) {
    // Anything that is not a number becomes NAN, so the one finiteness test below refuses it too.
    double v = j.is_number() ? j.get<double>() : NAN;
    // The range is checked while the value is still a double: 1e39 is finite there but above the
    // float maximum, and converting it would be undefined.
    if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max())
      return why = "expected a number", false;
    out = float(v);
    return true;
  }
};

// A whole number in [Min, Max]; the assets version takes -1 for 0xFFFFFFFF ("no version").
template <class T, long long Min, long long Max>
struct Whole {
  using Value = T;
  static constexpr bool kText = false;
  static bool Read(const json& j, T& out, std::string& why) {
    // The JSON library stores non-negative integers as unsigned, so those are compared unsigned;
    // cast to signed first, 18446744073709551615 would turn into -1 and pass for AssetsVersion.
    // They are not tested against Min, which is enough while Min is zero or less. A value written
    // as 1.0 is a float and is refused.
    if (!j.is_number_integer() ||
        (j.is_number_unsigned() ? j.get<unsigned long long>() > (unsigned long long)Max
                                : j.get<long long>() < Min || j.get<long long>() > Max))
      return why = "expected a whole number from " + std::to_string(Min) + " to " +
                   std::to_string(Max),
             false;
    out = T(j.get<long long>());  // -1 becomes 0xFFFFFFFF for the unsigned version
    return true;
  }
};
using Byte = Whole<uint8_t, 0, 255>;
using AssetsVersion = Whole<uint32_t, -1, 0xFFFFFFFFLL>;

struct Key {
  using Value = eng::KeyCode;
  static constexpr bool kText = true;
  static bool Read(const json& j, eng::KeyCode& out, std::string& why) {
    // Zero stands for no key: a value that isn't a string and a name that maps to 0 are refused
    // alike.
    eng::KeyCode key = j.is_string() ? eng::Input::KeyFromName(j.get<std::string>()) : 0;
    if (key == 0) return why = "expected a key name such as F12", false;
    out = key;
    return true;
  }
};

// Reads an enum by its name in EnumNames, matched exactly and with case. A number is refused even
// if it equals an enumerator's value.
template <class E>
struct Name {
  using Value = E;
  static constexpr bool kText = true;
  static bool Read(const json& j, E& out, std::string& why) {
    if (j.is_string())
      for (const auto& entry : EnumNames<E>::entries)
        if (entry.name == j.get<std::string>()) {
          out = entry.value;
          return true;
        }
    // The reason lists the accepted names, so a new entry in EnumNames shows up in it without a
    // change here.
    why = "expected one of the names";
    for (const auto& entry : EnumNames<E>::entries) why.append(" ").append(entry.name);
    return false;
  }
};

// Reads an array through the codec of its elements. One bad entry refuses the whole list, and an
// empty array is a valid empty list.
template <class Element>
struct List {
  using Value = std::vector<typename Element::Value>;
  static constexpr bool kText = false;
  static bool Read(const json& j, Value& out, std::string& why) {
    if (!j.is_array()) return why = "expected a list", false;
    // Filled apart from out, so a failure at a later entry doesn't leave a half-read list behind.
    Value list;
    for (size_t i = 0; i < j.size(); ++i) {
      typename Element::Value v{};
      // Reasons nest from the inside out: a text given for isSoloGroup in the second audio group
      // ends as "entry 1: member 'isSoloGroup': expected true or false". The index counts from 0.
      if (!Element::Read(j[i], v, why))
        return why = "entry " + std::to_string(i) + ": " + why, false;
      list.push_back(std::move(v));
    }
    out = std::move(list);
    return true;
  }
};

// An object with exactly the members `names`, each read by the given call.
template <class F>
bool ReadObject(const json& j, std::initializer_list<std::string_view> names, std::string& why,
                F read_member) {
  if (!j.is_object()) {
    why = "expected an object with";
    for (auto n : names) why.append(" ").append(n);
    return false;
  }
  // Unknown members are looked for before missing ones, so a misspelt name is reported as itself
  // and not as the absence of the right one.
  for (auto& [key, value] : j.items())
    if (std::find(names.begin(), names.end(), key) == names.end())
      return why = "unknown member '" + key + "'", false;
  // Members are read in the order of names, whatever their order in the file, and the first
  // failure ends the reading.
  for (auto n : names) {
    auto it = j.find(n);
    if (it == j.end()) return why = "missing member '" + std::string(n) + "'", false;
    if (!read_member(n, *it)) return why = "member '" + std::string(n) + "': " + why, false;
  }
  return true;
}

struct Path {
  using Value = PathInfo;
  static constexpr bool kText = false;
  static bool Read(const json& j, PathInfo& out, std::string& why) {
    PathInfo p;
    // ReadObject passes on just the two names listed, so a name that isn't "prefix" has to be
    // "postfix". A third member would need its own branch here.
    if (!ReadObject(j, {"prefix", "postfix"}, why, [&](std::string_view n, const json& v) {
          return Text::Read(v, n == "prefix" ? p.prefix : p.postfix, why);
        }))
      return false;
    out = std::move(p);
    return true;
  }
};

struct AudioGroup {
  using Value = Audio::AudioGroupSettings;
  static constexpr bool kText = false;
  static bool Read(const json& j, Value& out, std::string& why) {
    Value g;
    if (!ReadObject(j, {"isMusicLike", "isSoloGroup", "volume_multiplier"}, why,
                    [&](std::string_view n, const json& v) {
                      if (n == "isMusicLike") return Bool::Read(v, g.isMusicLike, why);
                      if (n == "isSoloGroup") return Bool::Read(v, g.isSoloGroup, why);
                      // The last listed name needs no test, since ReadObject hands over no others.
                      return Float::Read(v, g.volume_multiplier, why);
                    }))
      return false;
    out = g;
    return true;
  }
};

// Member and codec are template arguments, so the lambda captures nothing and can convert to the
// plain function pointer that Field holds.
template <auto Member, class Codec>
constexpr Field Make(std::string_view name) {
  return {name, Codec::kText, [](const json& j, TeskSettingsData& d, std::string& why) {
            // The value is read into a local first, which is why a refused field keeps what the
            // record already had.
            typename Codec::Value v{};
            if (!Codec::Read(j, v, why)) return false;
            d.*Member = std::move(v);
            return true;
          }};
}

using D = TeskSettingsData;
using Lang = Name<Languages::Language>;

// A row here is all a setting needs to be loaded from the file and overridden with --set. The
// strings are the keys of existing settings files: after a rename the old key is reported as
// unknown and the new one as missing. Names must stay unique, because Find returns the first
// match.
const Field kFields[] = {
    Make<&D::android_policy_url, Text>("android_policy_url"),
    Make<&D::ios_policy_url, Text>("ios_policy_url"),
    Make<&D::android_terms_url, Text>("android_terms_url"),
    Make<&D::ios_terms_url, Text>("ios_terms_url"),
    Make<&D::click_btn_sound, Text>("click_btn_sound"),
    Make<&D::audio_controller_debug, Bool>("audio_controller_debug"),
    Make<&D::audio_standard_lang, Lang>("audio_standard_lang"),
    Make<&D::audio_groups, List<AudioGroup>>("audio_groups"),
    Make<&D::scene_loader_debug, Bool>("scene_loader_debug"),
    Make<&D::transition_duration, Float>("transition_duration"),
    Make<&D::first_scene_name, Text>("first_scene_name"),
    Make<&D::video_player_scene_name, Text>("video_player_scene_name"),
    Make<&D::splash_video_path, Text>("splash_video_path"),
    Make<&D::transition_method, Name<SceneManagement::TransitionMethod>>("transition_method"),
    Make<&D::available_languages, List<Lang>>("available_languages"),
    Make<&D::localized_local_storage, List<Lang>>("localized_local_storage"),
    Make<&D::locale_text_format, Byte>("locale_text_format"),
    Make<&D::localized_text_path, Path>("localized_text_path"),
    Make<&D::asset_bundle_storage_enabled, Bool>("asset_bundle_storage_enabled"),
    Make<&D::global_bundle_storage_path, Text>("global_bundle_storage_path"),
    Make<&D::custom_global_assets_version, AssetsVersion>("custom_global_assets_version"),
    Make<&D::asssetbundle_pathes, List<Path>>("asssetbundle_pathes"),
    Make<&D::experimental_logic, Bool>("experimental_logic"),
    Make<&D::portrait_orientation_only, Bool>("portrait_orientation_only"),
    Make<&D::static_awake_initialization, Bool>("static_awake_initialization"),
    Make<&D::resized_capture_hotkey, Key>("resized_capture_hotkey"),
    Make<&D::locking_capture_aspects, Bool>("locking_capture_aspects"),
    Make<&D::content_service_url, Text>("content_service_url"),
    Make<&D::content_service_alt_url, Text>("content_service_alt_url"),
    Make<&D::content_data_url, Text>("content_data_url"),
    Make<&D::store_page_base, Text>("store_page_base"),
    Make<&D::market_page_base, Text>("market_page_base"),
    Make<&D::dynamic_link_url, Text>("dynamic_link_url"),
    Make<&D::store_site_url, Text>("store_site_url"),
    Make<&D::store_lookup_url, Text>("store_lookup_url"),
    Make<&D::weather_location_url, Text>("weather_location_url"),
    Make<&D::weather_service_url, Text>("weather_service_url"),
    Make<&D::weather_api_key, Text>("weather_api_key"),
    Make<&D::hidden_menu_code, Text>("hidden_menu_code"),
    Make<&D::extra_ca_file, Text>("extra_ca_file"),
    Make<&D::desktop_notifications, Bool>("desktop_notifications"),
    Make<&D::remote_config_url, Text>("remote_config_url"),
};

}  // namespace

std::span<const Field> All() { return kFields; }

// Exact match; null means the name is not a framework setting, which callers use as a test.
const Field* Find(std::string_view name) {
  for (const Field& f : kFields)
    if (f.name == name) return &f;
  return nullptr;
}

}  // namespace Tesk::SettingsFields
