// The event system: every frame it takes the engine's touches, finds the graphic under each
// (see the canvases' GraphicRaycaster) and sends pointer events to the handler interfaces of
// event_handlers.h: enter and exit, down, up, click (released over the object that took the
// press), and for a drag past the threshold begin, drag, end and drop. It also keeps the
// selected object: a press selects the control under it and deselects the one before.
//
// The last enabled event system is the current one; a disabled one sends nothing.
#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/ui/pointer_event_data.h"

namespace eng {

class EventSystem final : public Component {
 public:
  static EventSystem* current();

  // Screen pixels a touch must move before it counts as a drag.
  int pixelDragThreshold = 10;

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // Deselects the selected object (its deselect handlers) and selects `go` (its select
  // handlers). Selecting from inside a select or deselect handler is ignored.
  void SetSelectedGameObject(GameObject* go);
  bool alreadySelecting() const { return selecting_; }

  // Whether a touch (any, or finger `pointer_id`) is over a UI graphic.
  bool IsPointerOverGameObject(int pointer_id = -1) const;

  // The topmost raycast target under a screen point; false over no UI.
  static bool Raycast(Vec2 screen, RaycastResult* result);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  static constexpr int kMaxPointers = 10;
  struct Pointer {
    bool live = false;
    PointerEventData data;
  };
  Pointer& PointerFor(int finger);
  void Press(PointerEventData& data, GameObject* target);
  void Move(PointerEventData& data, GameObject* target);
  void Release(PointerEventData& data, GameObject* target, bool cancelled);
  void EnterExit(PointerEventData& data, GameObject* target);
  void Drag(PointerEventData& data);

  std::array<Pointer, kMaxPointers> pointers_{};
  Handle<GameObject> selected_;
  bool selecting_ = false;
};

}  // namespace eng
