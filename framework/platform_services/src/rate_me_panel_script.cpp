/*
 * Fades the background image in from clear to target_alpha at each enabling, and announces the
 * panel to the ordered views and the module's sound switch. Disabling stops the fade, turns the
 * sound off and takes the panel out of the views. Visibility changes only the local scale, so a
 * hidden panel stays enabled and registered.
 */
#include "framework/platform_services/rate_me_panel_script.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "framework/core/do_smooth_instruction.h"
#include "framework/platform_services/rate_me_module.h"

namespace Tesk::RateMePlugin {

void PanelScript::OnEnable() {
  if (!background) background = GetComponent<eng::Image>();
  if (eng::Image* image = background.get()) {
    image->color.a = 0;
    // The fade keeps its own handle and tests it at each step, so an image that goes away midway
    // is passed over.
    eng::Handle<eng::Image> target = background;
    auto fade = DoSmoothInstruction::Create(0.f, target_alpha, fade_seconds, [target](float alpha) {
      if (target) target->color.a = alpha;
    });
    // Real time: the panel may show while the game's time stands still.
    fade->SetUnscaleTime(true);
    fade_ = eng::Routines::Start(fade, this);
  }
  OrderedViewsManager::AddView(this, order);
  RateMeModule::PlaySound(true);
}

void PanelScript::OnDisable() {
  eng::Routines::Stop(fade_);
  RateMeModule::PlaySound(false);
  OrderedViewsManager::RemoveView(this);
}

void PanelScript::OnVisibilityChanged(bool visible) {
  const float scale = visible ? 1.f : 0.f;
  transform().SetLocalScale({scale, scale, scale});
}

}  // namespace Tesk::RateMePlugin
