// Lightning: at each strike occasion given by its object's animator, a bolt (sometimes two)
// at a random place across the screen and a double flash of the sunlight.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/animator.h"
#include "engine/tween/tween.h"

namespace eng {
class Camera;
class Light2D;
class ParticleSystem;
class SpriteRenderer;
}  // namespace eng

class ThunderController : public eng::Component, public eng::AnimationEventReceiver {
 public:
  // The scene references of the lightning. Required: the bolts and the sunlight that
  // flashes. Optional: the camera (the screen's edges without it) and the flash cover.
  struct Wiring {
    std::vector<eng::ParticleSystem*> bolts;
    eng::Light2D* general_light = nullptr;
    eng::Camera* camera = nullptr;
    eng::SpriteRenderer* flash_cover = nullptr;
  };

  std::vector<eng::Handle<eng::ParticleSystem>> Thunderbolts;  // two bolts
  float ThunderIntensityIncrease = 0.2f;                       // what a flash adds to the sunlight
  float ThunderChance = 0;  // probability that an occasion gives a strike
  eng::Handle<eng::Light2D> GeneralLight;
  // The playing camera, whose view the bolts fall in; without it, the screen's edges.
  eng::Handle<eng::Camera> Cam;
  // A full-screen white sprite whose alpha follows the flash above full sunlight: the scene
  // lights can only darken. May be absent.
  eng::Handle<eng::SpriteRenderer> FlashCover;
  float FlashCoverAlpha = 0.35f;  // the cover's alpha at the height of a flash

  // Takes the scene references; one warning names the required ones left empty.
  void Bind(const Wiring& wiring);
  // Arms (or disarms) the strike occasions and sets their chance.
  void ActivateThunder(bool enable, float chance);
  // One strike occasion.
  void SpawnThunder();
  void InitThunder(int index);

  void OnAnimationEvent(const eng::AnimationEvent& event) override;

  int strikes() const { return strikes_; }

 protected:
  void OnDestroy() override;

 private:
  eng::Sequence flash_;
  int strikes_ = 0;
};
