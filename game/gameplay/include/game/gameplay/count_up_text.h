// A number on the win screen that counts up to its value, one unit per delay, with the
// "coins" sound while it counts.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class Text;
}

class CountUpText final : public eng::Component {
 public:
  bool animate = true;              // count up, or show the value at once
  float delay = 0.2f;               // seconds per counted unit, scaled time
  std::function<void()> onCounted;  // at the end of a count that started from 0
  eng::Handle<eng::Text> text;      // found when created
  int value = 0;                    // the number shown
  bool countedFromZero = false;     // the count started from 0

  void CountUp(int from, int value);

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  eng::Routine Count(int target);
  void Show(int shown);
  void StopCoinsSound();
  eng::RoutineHandle routine_;
};
