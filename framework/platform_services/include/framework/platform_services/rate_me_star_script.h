// One star of the rate-me panel. Pressing it raises the class-wide OnStarClicked with its
// answer and its world x; every star then lights when the pressed x is at or right of its own,
// so the chosen star and those left of it are lit. A selectable, so that touch lists find it.
#pragma once

#include "engine/ui/selectable.h"
#include "framework/core/safe_event.h"

namespace eng {
class Image;
}

namespace Tesk::RateMePlugin {

class StarScript : public eng::Selectable {
 public:
  static constexpr float dim_alpha = 0.39215687f;

  // (positive, world x of the pressed star)
  static SafeEvent<void(bool, float)>& OnStarClicked();

  bool positive = false;              // choosing it is a positive answer
  eng::Handle<eng::Image> starImage;  // the image on the same object when not set

  StarScript();
  // Lit (alpha 1) or dimmed.
  virtual void SetActive(bool active);
  void OnPointerDown(eng::PointerEventData& event) override;
  // The press as a touch would make it.
  void Press();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void StarClicked(bool positive, float x);
  eng::Image* image() const;
};

}  // namespace Tesk::RateMePlugin
