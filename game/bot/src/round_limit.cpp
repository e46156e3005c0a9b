/*
 * Quits the application at a frame's end once the finished rounds reach the limit.
 */
#include "round_limit.h"

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/process_state.h"
#include "game/gameplay/playground_controller.h"

namespace bot {
namespace {

class RoundLimit final : public eng::EngineSystem {
 public:
  int rounds = 0;
  void FrameEnd() override {
    if (PlaygroundController::RoundsFinished() >= rounds) eng::Application::Quit();
  }
};

}  // namespace

void LimitRounds(int n) {
  RoundLimit& limit = eng::ProcessState::Get<RoundLimit>();
  limit.rounds = n;
  // Taken out first, so a repeated call changes the limit without registering the object twice.
  eng::Engine::RemoveSystem(&limit);
  eng::Engine::AddSystem(&limit);
}

}  // namespace bot
