// A scroll view: dragging moves its content inside its viewport (itself when none is set)
// along the enabled axes. Released, the content glides on with its velocity, slowing by
// decelerationRate each second (inertia); past the ends it stretches with resistance while
// dragged and springs back in about `elasticity` seconds (elastic), or stops at the ends
// (clamped). All of it runs on real time, so it works while the game is paused.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/render/geometry.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_behaviour.h"

namespace eng {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect final : public UiBehaviour,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
 public:
  Handle<RectTransform> content;
  Handle<RectTransform> viewport;
  bool horizontal = true, vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second

  // Canvas units a second.
  Vec2 velocity() const { return velocity_; }
  void set_velocity(Vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool isDragging() const { return dragging_; }

  // 0 at the left or bottom end, 1 at the right or top end.
  Vec2 normalizedPosition();
  void set_normalizedPosition(Vec2 p);
  float horizontalNormalizedPosition();
  float verticalNormalizedPosition();
  void set_horizontalNormalizedPosition(float p);
  void set_verticalNormalizedPosition(float p);

  Signal<Vec2> onValueChanged;  // the normalised position, after it moved
  Signal<const PointerEventData&> onBeginDrag;
  Signal<const PointerEventData&> onEndDrag;

  void OnInitializePotentialDrag(PointerEventData& event) override;
  void OnBeginDrag(PointerEventData& event) override;
  void OnDrag(PointerEventData& event) override;
  void OnEndDrag(PointerEventData& event) override;

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  RectTransform* View() const;
  // The content's box and the view's, in the view's own units.
  void UpdateBounds();
  // How far the content must move, with `delta` added to it, to stay within the view.
  Vec2 CalculateOffset(Vec2 delta) const;
  bool LocalPoint(const PointerEventData& event, Vec2* local) const;
  void SetContentPosition(Vec2 position);
  void SetNormalized(float value, int axis);
  float Normalized(int axis);

  struct Box {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
  };
  Box content_bounds_, view_bounds_;
  Vec2 velocity_;
  Vec2 pointer_start_, content_start_, previous_position_;
  bool dragging_ = false;
  bool have_previous_ = false;
};

}  // namespace eng
