/*
 * Collects the engine's state into one JSON object and can write it to a file. The core fields are
 * set first, then each added section is called and its result stored under its name. A section
 * that throws is logged and left out, so the rest of the dump still appears.
 */
#include <charconv>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/process_state.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace eng::Engine {
namespace {
// The layers' sections, in the order first added.
struct Sections {
  std::vector<std::pair<std::string, std::function<nlohmann::json()>>> sections;
};

// A float as the shortest decimal that reads back to it (0.1, not 0.10000000149).
double ShortDecimal(float f) {
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, f).ptr;
  // The plain widened value is the fallback that from_chars leaves in place if it can't parse the
  // text.
  double d = f;
  std::from_chars(text, end, d);
  return d;
}

// Non-finite floats, which JSON lacks, show as the texts the store's file uses.
nlohmann::json PrefsDump() {
  nlohmann::json prefs = nlohmann::json::object();
  for (const std::string& key : Prefs::Keys()) {
    switch (Prefs::KindOf(key)) {
      case Prefs::Kind::Int:
        prefs[key] = Prefs::GetInt(key);
        break;
      case Prefs::Kind::Float: {
        float f = Prefs::GetFloat(key);
        prefs[key] = std::isfinite(f) ? nlohmann::json(ShortDecimal(f))
                     : std::isnan(f)  ? nlohmann::json("nan")
                                      : nlohmann::json(f > 0 ? "inf" : "-inf");
        break;
      }
      case Prefs::Kind::Text:
        prefs[key] = Prefs::GetString(key);
        break;
      case Prefs::Kind::None:
        break;
    }
  }
  return prefs;
}
}  // namespace

// Adding a name again replaces its function and keeps its place. Sections are stored after the
// core fields, so one named "frame" would overwrite the frame number.
void AddDumpSection(std::string name, std::function<nlohmann::json()> section) {
  auto& d = ProcessState::Get<Sections>().sections;
  for (auto& [n, f] : d)
    if (n == name) {
      f = std::move(section);
      return;
    }
  d.emplace_back(std::move(name), std::move(section));
}

nlohmann::json DumpState() {
  nlohmann::json j;
  j["frame"] = Time::frameCount();
  j["time"] = Time::time();
  j["unscaled_time"] = Time::unscaledTime();
  j["time_scale"] = Time::timeScale();
  Scene* active = SceneManager::GetActiveScene();
  j["scene"] = active ? active->name() : "";
  j["objects"] = World::GameObjectCount();
  j["local_time"] = Clock::LocalNow().ToString();
  j["platform"] = Application::PlatformName(Application::platform());
  j["prefs"] = PrefsDump();
  for (auto& [name, fn] : ProcessState::Get<Sections>().sections) {
    try {
      // The assignment evaluates fn() before j[name], so a section that throws does not leave a
      // null entry behind.
      j[name] = fn();
    } catch (...) {
      log::CurrentException("DumpState");
    }
  }
  return j;
}

// Opening the file empties any earlier dump before the new one is gathered. Returns false if the
// file can't be opened or the stream has failed after writing.
bool WriteDumpState(const std::string& path) {
  std::ofstream out(path);
  if (!out) return false;
  // Stored texts need not be valid UTF-8; they are written with replacement characters.
  out << DumpState().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  return bool(out);
}

}  // namespace eng::Engine
