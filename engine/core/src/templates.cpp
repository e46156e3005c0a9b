/*
 * Maps names to factories and runs the one asked for under a given parent.
 */
#include "engine/core/templates.h"

#include <map>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/world.h"

namespace eng::Templates {
namespace {
// The transparent comparison lets find take a string_view without building a string.
struct State {
  std::map<std::string, Factory, std::less<>> factories;
};

std::map<std::string, Factory, std::less<>>& Registry() {
  return ProcessState::Get<State>().factories;
}
}  // namespace

void Register(std::string_view name, Factory factory) {
  // A later registration under the same name replaces the earlier factory.
  Registry()[std::string(name)] = std::move(factory);
}

bool Exists(std::string_view name) { return Registry().find(name) != Registry().end(); }

GameObject* Instantiate(std::string_view name, Transform* parent) {
  auto it = Registry().find(name);
  if (it == Registry().end()) {
    log::Warning("No template named '" + std::string(name) + "'");
    return nullptr;
  }
  // Stays null if the factory does not return, so callers see the same result as for an unknown
  // name.
  GameObject* root = nullptr;
  World::Guard("Template", [&] { root = it->second(parent); });
  return root;
}

}  // namespace eng::Templates
