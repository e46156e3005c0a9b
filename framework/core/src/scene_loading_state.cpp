/*
 * Answers whether a level is loading by asking a registered query function, and says false while
 * none is set.
 */
#include "framework/core/scene_loading_state.h"

#include "engine/core/process_state.h"

namespace Tesk {
namespace {

struct State {
  SceneLoadingState::Query query = nullptr;
};

State& S() { return eng::ProcessState::Get<State>(); }

}  // namespace

void SceneLoadingState::SetQuery(Query query) { S().query = query; }

bool SceneLoadingState::IsLoadingLevel() {
  Query query = S().query;
  return query && query();
}

}  // namespace Tesk
