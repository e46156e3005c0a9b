// The base of the UI components: each lives on an object with a RectTransform, and making
// or removing one tells the rectangles to look again at what their object carries.
#pragma once

#include <cstdint>

#include "engine/core/component.h"

namespace eng {

class RectTransform;

class UiBehaviour : public Component {
 public:
  // The object's RectTransform, added when it has none.
  RectTransform* rectTransform() const;
  // Active, enabled and not being destroyed.
  bool IsActive() const { return isActiveAndEnabled() && !destroyed(); }

  // Changes whenever a UI component is made or deleted anywhere.
  static uint32_t revision();

 protected:
  UiBehaviour();
  ~UiBehaviour() override;
  // Gives the object its RectTransform; a subclass that wakes up too calls this first.
  void Awake() override;
};

// A component that may be null, destroyed or off counts as absent.
inline bool IsLive(const UiBehaviour* c) { return c && c->IsActive(); }

}  // namespace eng
