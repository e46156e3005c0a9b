/*
 * Runs the store's update check as part of the start-up loading. Init makes a loadable, with a
 * platform object that talks to the plugin on Android and with none elsewhere, and adds it to the
 * scene loader. The plugin is not called there but on the loadable's first step, through
 * CheckForUpdates, and its answers come back to the loadable through a listener. In the editor
 * nothing is made.
 */
#include "framework/platform_services/in_app_update.h"

#include <stdexcept>
#include <string>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/process_state.h"
#include "engine/platform/native_bridge.h"
#include "framework/core/catched_exception.h"
#include "framework/core/tesk_debug.h"
#include "framework/scenes/scene_loader_base.h"

namespace Tesk::Services {

namespace {

struct State {
  std::shared_ptr<InAppUpdateLoadable> loadable;
};

State& S() { return eng::ProcessState::Get<State>(); }

// The store's update flow, through the plugin. Its listener answers on the plugin's thread
// and only stores the loadable's counters.
class AndroidPlatform final : public InAppUpdatePlatform {
 public:
  void CheckForUpdates(const std::shared_ptr<InAppUpdateLoadable>& loadable) override {
    using eng::NativeBridge::Listener;
    using eng::NativeBridge::Value;
    // A strong pointer here would close a ring: the loadable holds the platform, the platform
    // holds the listener, and the listener's handlers would hold the loadable.
    std::weak_ptr<InAppUpdateLoadable> weak = loadable;
    // A missing first argument, or one that is not a 64-bit integer, reads as 0.
    auto number = [](std::span<const Value> args) -> int64_t {
      const int64_t* n = args.empty() ? nullptr : std::get_if<int64_t>(&args[0]);
      return n ? *n : 0;
    };
    listener_ = Listener::Create(std::string(InAppUpdate::listener_interface),
                                 Listener::Delivery::OnCallingThread);
    listener_
        ->On("onSkippedAppUpdate",
             [weak](auto) {
               if (auto l = weak.lock()) l->OnSkippedAppUpdate();
             })
        .On("onBeginLoadAppUpdate",
            [weak, number](auto args) {
              if (auto l = weak.lock()) l->OnBeginLoadAppUpdate(number(args));
            })
        .On("onLoadProgressAppUpdated", [weak, number](auto args) {
          if (auto l = weak.lock()) l->OnLoadProgressAppUpdated(number(args));
        });
    const eng::NativeBridge::Arg args[] = {listener_};
    eng::NativeBridge::Result r = eng::NativeBridge::Call(InAppUpdate::bridge_class, "check", args);
    // The loadable's MoveNext catches this, logs it and ends the wait, so a failed call does not
    // stop the start-up.
    if (!r.ok) throw std::runtime_error(r.error);
  }

 private:
  // Kept as a member so that it outlives the call; the loadable releases it with the platform when
  // it finishes.
  std::shared_ptr<eng::NativeBridge::Listener> listener_;
};

}  // namespace

void InAppUpdate::Init() {
  if (eng::Application::isEditor()) return;
  std::shared_ptr<InAppUpdatePlatform> platform;
  if (eng::Application::isAndroid()) platform = std::make_shared<AndroidPlatform>();
  auto loadable = std::make_shared<InAppUpdateLoadable>(std::move(platform));
  // Off Android the check is skipped now, so the start-up does not wait a frame for it.
  if (!eng::Application::isAndroid()) loadable->OnSkippedAppUpdate();
  S().loadable = loadable;
  SceneManagement::SceneLoaderBase::AddLoadable(loadable);
}

void InAppUpdate::AddStartupHook() {
  eng::Engine::AddStartupHook(eng::HookTiming::BeforeSceneLoad, "InAppUpdate.Init", [] {
    // Whatever Init throws is logged and stops here instead of passing into the engine's hook
    // call.
    try {
      Init();
    } catch (...) {
      CatchedException::Log("InAppUpdate.Init");
    }
  });
}

std::shared_ptr<InAppUpdateLoadable> InAppUpdate::loadable() { return S().loadable; }

}  // namespace Tesk::Services
