// A button that opens another application's page in the store.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "game/shell/input_base.h"

namespace eng {
class Image;
class Sprite;
class SpriteRenderer;
}  // namespace eng

class ButtonGoToGameController : public InputBase {
 public:
  std::string BundleID;  // the other application's identifier
  std::vector<const eng::Sprite*> sprites;
  bool radio = false;
  bool is_enabled = true;
  eng::AudioClipPtr click_sound;
  eng::Handle<eng::SpriteRenderer> button_renderer;
  eng::Handle<eng::Image> button_image;
  bool native_size = true;
  bool new_ui = false;  // set when created: the object has an image element
  bool is_active = true;

  void Init();
  void OnButtonPress();

  bool OnTouchDown(eng::Vec2 point) override;
  bool OnTouchMove(eng::Vec2 point) override;
  bool OnTouchUp(eng::Vec2 point) override;
  bool OnTouchExit(eng::Vec2 point) override;

 protected:
  void Awake() override;
  void OnEnable() override { Init(); }

 private:
  void ShowSprite(bool down);
};
