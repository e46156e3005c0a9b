#include "engine/ui/event_system.h"

#include <algorithm>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_handlers.h"
#include "execute_events.h"
#include "ui_raycast.h"

namespace eng {
namespace {

constexpr float kDoubleClickSeconds = 0.3f;

struct State {
  std::vector<EventSystem*> enabled;
};

std::vector<EventSystem*>& Enabled() { return ProcessState::Get<State>().enabled; }

bool IsAbove(const GameObject* ancestor, const GameObject* go) {
  return go && ancestor && go->transform().IsChildOf(&ancestor->transform());
}

}  // namespace

EventSystem* EventSystem::current() {
  auto& v = Enabled();
  return v.empty() ? nullptr : v.back();
}

void EventSystem::OnEnable() { Enabled().push_back(this); }

void EventSystem::OnDisable() {
  std::erase(Enabled(), this);
  // Touches in flight end as cancelled, so that nothing stays pressed or dragged.
  for (Pointer& p : pointers_)
    if (p.live) {
      Release(p.data, nullptr, true);
      p.live = false;
    }
}

bool EventSystem::Raycast(Vec2 screen, RaycastResult* result) {
  ui_internal::UiHit hit;
  bool found = ui_internal::RaycastTopmost(screen, &hit);
  if (result) *result = hit.result;
  return found;
}

bool EventSystem::IsPointerOverGameObject(int pointer_id) const {
  for (int i = 0; i < kMaxPointers; ++i) {
    const Pointer& p = pointers_[size_t(i)];
    if (p.live && (pointer_id < 0 || p.data.pointerId == pointer_id) &&
        p.data.pointerCurrentRaycast.isValid())
      return true;
  }
  return false;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  if (selecting_) return;
  if (selected_.get() == go) return;
  selecting_ = true;
  BaseEventData data;
  ExecuteEvents::Execute<IDeselectHandler>(selected_.get(),
                                           [&](IDeselectHandler& h) { h.OnDeselect(data); });
  selected_ = go;
  ExecuteEvents::Execute<ISelectHandler>(go, [&](ISelectHandler& h) { h.OnSelect(data); });
  selecting_ = false;
}

EventSystem::Pointer& EventSystem::PointerFor(int finger) {
  return pointers_[size_t(std::clamp(finger, 0, kMaxPointers - 1))];
}

void EventSystem::Update() {
  if (current() != this) return;
  Canvas::ForceUpdateCanvases();
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch& touch = Input::GetTouch(i);
    Pointer& pointer = PointerFor(touch.fingerId);
    PointerEventData& data = pointer.data;
    if (touch.phase == TouchPhase::Began) {
      pointer.live = true;
      data.pointerId = touch.fingerId;
    } else if (!pointer.live) {
      continue;  // went down before this event system was there
    }
    data.position = touch.position;
    data.delta = touch.deltaPosition;
    data.used = false;
    ui_internal::UiHit hit;
    ui_internal::RaycastTopmost(touch.position, &hit);
    data.pointerCurrentRaycast = hit.result;
    // A group that is not interactable takes the touch but sends it nowhere.
    GameObject* target = hit.interactable ? hit.result.gameObject.get() : nullptr;
    switch (touch.phase) {
      case TouchPhase::Began:
        Press(data, target);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        Move(data, target);
        break;
      case TouchPhase::Ended:
        Release(data, target, false);
        break;
      case TouchPhase::Canceled:
        Release(data, target, true);
        break;
    }
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled)
      pointer.live = false;
  }
}

void EventSystem::EnterExit(PointerEventData& data, GameObject* target) {
  GameObject* old = data.pointerEnter.get();
  if (old == target) return;
  // The deepest object both branches share keeps the touch.
  Transform* common = nullptr;
  for (Transform* t = old ? &old->transform() : nullptr; t && target; t = t->parent())
    if (IsAbove(t->gameObject(), target)) {
      common = t;
      break;
    }
  for (Transform* t = old ? &old->transform() : nullptr; t && t != common; t = t->parent())
    ExecuteEvents::Execute<IPointerExitHandler>(
        t->gameObject(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
  data.pointerEnter = target;
  for (Transform* t = target ? &target->transform() : nullptr; t && t != common; t = t->parent())
    ExecuteEvents::Execute<IPointerEnterHandler>(
        t->gameObject(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void EventSystem::Press(PointerEventData& data, GameObject* target) {
  data.eligibleForClick = true;
  data.delta = {};
  data.dragging = false;
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  EnterExit(data, target);

  // Pressing elsewhere deselects; a control selects itself when pressed, if it may.
  if (ExecuteEvents::GetEventHandler<ISelectHandler>(target) != selected_.get())
    SetSelectedGameObject(nullptr);

  GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
      target, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(target);
  float now = Time::unscaledTime();
  if (pressed && pressed == data.lastPress.get() && now - data.clickTime < kDoubleClickSeconds)
    ++data.clickCount;
  else
    data.clickCount = 1;
  data.clickTime = now;
  data.pointerPress = pressed;
  data.rawPointerPress = target;
  data.lastPress = pressed;

  GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(target);
  data.pointerDrag = drag;
  if (drag)
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::Move(PointerEventData& data, GameObject* target) {
  EnterExit(data, target);
  Drag(data);
}

void EventSystem::Drag(PointerEventData& data) {
  GameObject* drag = data.pointerDrag.get();
  if (!drag) return;
  if (!data.dragging) {
    float moved = (data.position - data.pressPosition).Length();
    if (data.useDragThreshold && moved < float(pixelDragThreshold)) return;
    ExecuteEvents::Execute<IBeginDragHandler>(drag,
                                              [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    data.dragging = true;
    // A drag is no click; another object that took the press is let go at once.
    data.eligibleForClick = false;
    if (GameObject* pressed = data.pointerPress.get(); pressed && pressed != drag) {
      ExecuteEvents::Execute<IPointerUpHandler>(pressed,
                                                [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
      data.pointerPress = nullptr;
      data.rawPointerPress = nullptr;
    }
  }
  if (data.IsPointerMoving())
    ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Release(PointerEventData& data, GameObject* target, bool cancelled) {
  GameObject* pressed = data.pointerPress.get();
  ExecuteEvents::Execute<IPointerUpHandler>(pressed,
                                            [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  GameObject* click = ExecuteEvents::GetEventHandler<IPointerClickHandler>(target);
  if (!cancelled && pressed && pressed == click && data.eligibleForClick)
    ExecuteEvents::Execute<IPointerClickHandler>(
        pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  else if (!cancelled && data.dragging)
    ExecuteEvents::ExecuteHierarchy<IDropHandler>(target, [&](IDropHandler& h) { h.OnDrop(data); });
  data.eligibleForClick = false;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  if (GameObject* drag = data.pointerDrag.get(); drag && data.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  data.dragging = false;
  data.pointerDrag = nullptr;
  // A lifted finger is over nothing.
  EnterExit(data, nullptr);
}

}  // namespace eng
