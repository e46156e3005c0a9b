/*
 * Makes lightning when the animation calls for it. ActivateThunder switches the animator and sets
 * the chance, and each SpawnThunder event then draws lots: a strike flashes the general light and
 * a cover sprite together and plays one or two bolts at random places across the view.
 */
#include "game/world/thunder_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/light2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/render_tweens.h"
#include "engine/tween/tweens.h"
#include "game/shell/get_screen.h"
#include "game/shell/wiring_check.h"

void ThunderController::Bind(const Wiring& w) {
  Thunderbolts.assign(w.bolts.begin(), w.bolts.end());
  GeneralLight = w.general_light;
  Cam = w.camera;
  FlashCover = w.flash_cover;
  WiringCheck("ThunderController")
      .Require(!w.bolts.empty(), "bolts")
      .Require(w.general_light, "general_light")
      .Report();
}

void ThunderController::OnDestroy() { flash_.Kill(); }

void ThunderController::OnAnimationEvent(const eng::AnimationEvent& event) {
  if (event.functionName == "SpawnThunder") SpawnThunder();
}

void ThunderController::ActivateThunder(bool enable, float chance) {
  if (auto* animator = GetComponent<eng::Animator>()) animator->set_enabled(enable);
  ThunderChance = chance;
}

void ThunderController::SpawnThunder() {
  // A chance of 0 never strikes, as the drawn value is never below 0.
  if (!(eng::Random::Value() < ThunderChance) || Thunderbolts.empty()) return;
  const int count = int(Thunderbolts.size());
  const int i = eng::Random::Range(0, count);
  ++strikes_;

  // A flash still running ends first, so the sunlight goes back to its own level.
  flash_.Kill(true);
  flash_ = eng::Tweens::NewSequence();
  if (GeneralLight) {
    eng::Light2D& light = *GeneralLight;
    // Read only after the old flash has been finished; taken in the middle of a flash, the raised
    // level would become the new resting level.
    const float L = light.intensity;
    flash_.Append(eng::Tweens::Intensity(light, L + ThunderIntensityIncrease, 0.1f))
        .Append(eng::Tweens::Intensity(light, L, 0.1f));
  }
  if (FlashCover) {
    eng::SpriteRenderer& cover = *FlashCover;
    // Inserted at 0 and 0.1 so that the cover brightens and fades in step with the light instead
    // of after it.
    flash_.Insert(0, eng::Tweens::Fade(cover, FlashCoverAlpha, 0.1f))
        .Insert(0.1f, eng::Tweens::Fade(cover, 0, 0.1f));
  }
  // Two rounds of 0.2 seconds give a double flash of 0.4 seconds.
  flash_.SetLoops(2);

  InitThunder(i);
  // With a ThunderChance of 0.4, a strike brings a second bolt in 0.2 of the cases. The modulo
  // wraps to the first bolt, so with a single bolt the same one is played again.
  if (eng::Random::Value() < ThunderChance * 0.5f) InitThunder((i + 1) % count);
}

void ThunderController::InitThunder(int index) {
  if (index < 0 || index >= int(Thunderbolts.size()) || !Thunderbolts[index]) return;
  eng::ParticleSystem& bolt = *Thunderbolts[index];
  float left, right;
  if (Cam) {
    // A size of 5 and an aspect of 1.6 give 8, so a camera at x 30 sees 22 to 38, and the inset of
    // 2 keeps strikes between 24 and 36.
    float half_width = Cam->orthographicSize * Cam->aspect();
    left = Cam->transform().position().x - half_width;
    right = Cam->transform().position().x + half_width;
  } else {
    left = GetScreen::left();
    right = GetScreen::right();
  }
  // The edges are world x; the bolt stands on its parent's line, wherever that has moved.
  float x = eng::Random::Range(left + 2, right - 2);
  eng::Transform* parent = bolt.transform().parent();
  float parent_x = parent ? parent->position().x : 0;
  // A strike at world x 34 under a parent at 30 gets a local x of 4.
  bolt.transform().SetLocalPosition({x - parent_x, 0, 0});
  bolt.Play();
}
