// The base of controls: whether they react (their own flag and the canvas groups above), the
// state they show (normal, highlighted, pressed while the touch is down over them, selected,
// disabled) and how they show it on their target graphic: a colour tint cross-faded over
// `colors.fadeDuration`, or a sprite swap on an Image.
#pragma once

#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_behaviour.h"

namespace eng {

class Graphic;
class Image;

enum class Transition { None, ColorTint, SpriteSwap };

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;  // seconds of real time
};

// Sprites shown by a sprite swap; a missing one shows the image's own sprite.
struct SpriteState {
  const Sprite* highlightedSprite = nullptr;
  const Sprite* pressedSprite = nullptr;
  const Sprite* selectedSprite = nullptr;
  const Sprite* disabledSprite = nullptr;
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public UiBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  SpriteState spriteState;
  // The graphic that shows the state; the Graphic on the same object when not set.
  Handle<Graphic> targetGraphic;
  Graphic* target() const;
  Image* image() const;  // the target graphic, when it is an Image

  bool interactable() const { return interactable_; }
  void set_interactable(bool on);
  // Its own flag and every canvas group above it allow it.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const;
  // Makes it the event system's selected object.
  void Select();

  void OnPointerDown(PointerEventData& event) override;
  void OnPointerUp(PointerEventData& event) override;
  void OnPointerEnter(PointerEventData& event) override;
  void OnPointerExit(PointerEventData& event) override;
  void OnSelect(BaseEventData& event) override;
  void OnDeselect(BaseEventData& event) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Follows changes of the canvas groups above.
  void LateUpdate() override;
  // Shows `state` at once or with the fade.
  virtual void DoStateTransition(SelectionState state, bool instant);
  void UpdateState(bool instant);

  bool isPointerInside() const { return pointer_inside_; }
  bool isPointerDown() const { return pointer_down_; }

 private:
  bool interactable_ = true;
  bool pointer_inside_ = false, pointer_down_ = false, has_selection_ = false;
  SelectionState shown_ = SelectionState::Normal;
  bool shown_once_ = false;
};

}  // namespace eng
