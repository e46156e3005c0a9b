/*
 * Supplies the scene management's start-up hooks and its parts of the framework dump. The dump
 * parts read the loader and the curtain through their public getters and change nothing there.
 */
#include "framework/scenes/scenes_startup.h"

#include <nlohmann/json.hpp>
#include <typeinfo>

#include "framework/core/catched_exception.h"
#include "framework/scenes/scene_loader_base.h"
#include "framework/scenes/service_fade.h"
#include "framework/scenes/splash_movie.h"
#include "framework/scenes/transition_handler.h"
#include "framework/services/framework_dump.h"

namespace Tesk::SceneManagement {
namespace {

nlohmann::json SceneLoaderState() {
  nlohmann::json j;
  // Stays JSON null when no change is running, so the key is present either way.
  nlohmann::json transition = nullptr;
  // Holding the pointer keeps the handler alive while its fields are read.
  if (TransitionPtr running = SceneLoaderBase::GetTransitionHandler())
    transition = {{"type", CatchedException::ClassName(typeid(*running))},
                  {"target", running->target_scene},
                  {"state", TransitionHandler::PhaseName(running->phase())},
                  {"progress", SceneLoaderBase::lastLoadProgress()}};
  j["transition"] = transition;
  j["suspended_scene"] = SceneLoaderBase::GetSuspendedSceneName();
  j["previous_scene"] = SceneLoaderBase::GetPreviousSceneName();
  nlohmann::json loadables = nlohmann::json::array();
  // A braced list of pairs that each start with a string becomes a JSON object, so every loadable
  // adds one object to the array.
  for (const auto& entry : SceneLoaderBase::loadables())
    if (entry)
      loadables.push_back({{"identifier", entry->identifier()}, {"done", entry->isDone()}});
  j["loadables"] = loadables;
  nlohmann::json offers = nlohmann::json::array();
  // Uses listedOffers, since offers() would create the offers just because a dump was taken.
  for (const auto& offer : SceneLoaderBase::listedOffers())
    offers.push_back({{"type", CatchedException::ClassName(typeid(*offer))},
                      {"scene", offer->OfferScene()},
                      {"priority", offer->priority()}});
  j["offers"] = offers;
  return j;
}

}  // namespace

FrameworkSceneHooks SceneStartupHooks() {
  return {{"SplashMovie.Play", &SplashMovie::Play},
          {"SceneLoaderBase.StaticAwake", &SceneLoaderBase::StaticAwake}};
}

void AddSceneDumpParts() {
  AddFrameworkDumpPart("scene_loader", &SceneLoaderState);
  // Passes a function rather than values, so alpha and active are read when it is called.
  AddFrameworkDumpPart("fade", [] {
    return nlohmann::json{{"alpha", ServiceFade::alpha()}, {"active", ServiceFade::active()}};
  });
}

}  // namespace Tesk::SceneManagement
