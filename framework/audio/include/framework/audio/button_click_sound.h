// The standard click of a pressable control: the settings' click sound, played through the
// global pause, and a short vibration. On an object, it clicks when the object is clicked.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/event_handlers.h"

namespace Tesk {

class ButtonClickSound final : public eng::Component, public eng::IPointerClickHandler {
 public:
  static void Play();
  void OnPointerClick(eng::PointerEventData&) override { Play(); }
};

}  // namespace Tesk
