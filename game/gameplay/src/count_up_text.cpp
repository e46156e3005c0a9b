/*
 * Counts a text up to a target, one unit per `delay`, with the "coins" sound looping meanwhile.
 * CountUp prepares the state and starts Count, which ends the sound and then calls `onCounted` if
 * the count began at 0. With `animate` off, the target appears at once and nothing else happens.
 */
#include "game/gameplay/count_up_text.h"

#include <charconv>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "framework/audio/audio_controller_base.h"

using Tesk::Audio::AudioControllerBase;

namespace {
constexpr const char* kCoinsSound = "coins";
}

void CountUpText::Awake() { text = GetComponent<eng::Text>(); }

void CountUpText::OnDisable() {
  // The routine is what normally stops the loop, so a disable during the count has to do it.
  if (routine_) StopCoinsSound();
}

void CountUpText::Show(int shown) {
  if (!text) return;
  char buf[16];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, shown);
  text->text.assign(buf, ec == std::errc() ? size_t(end - buf) : 0);
}

void CountUpText::StopCoinsSound() {
  if (AudioControllerBase::IsSoundPlaying(kCoinsSound)) AudioControllerBase::StopSound(kCoinsSound);
}

void CountUpText::CountUp(int from, int target) {
  if (!animate) {
    Show(target);
    return;
  }
  value = from;
  countedFromZero = from == 0;
  eng::log::Info("Animation: " + std::to_string(target) + " > " + std::to_string(from));
  // Replaces a running count, as both routines would share `value`.
  if (routine_) StopRoutine(routine_);
  Show(value);
  routine_ = StartRoutine(Count(target));
  if (auto clip = AudioControllerBase::GetSound(kCoinsSound))
    AudioControllerBase::Play(std::vector<eng::AudioClipPtr>{clip}).Group(0).Loop(true).Start();
}

eng::Routine CountUpText::Count(int target) {
  while (value < target) {
    ++value;
    Show(value);
    co_await eng::WaitSeconds{delay};
  }
  StopCoinsSound();
  if (onCounted && countedFromZero) onCounted();
}
