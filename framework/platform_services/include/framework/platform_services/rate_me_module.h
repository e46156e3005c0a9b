// Rate-me: asks the player for one to five stars and, on a positive answer, opens the in-app
// review. Keeps the three answer counters (stored at once, kept across launches), decides
// whether the dialog may show, and runs the answers its panel's components report.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "framework/core/delegate.h"
#include "framework/core/enum_names.h"

namespace eng {
class GameObject;
}

namespace Tesk::RateMePlugin {

class RateMeModule {
 public:
  enum class DialogState : int32_t { Hide = 0, ShowWithScene = 1, ShowPanelOnly = 2 };
  using CloseHandler = Delegate<void(bool)>;

  static constexpr std::string_view closed_key = "RateMeModule:closed";
  static constexpr std::string_view negative_key = "RateMeModule:negative";
  static constexpr std::string_view positive_key = "RateMeModule:positive";
  static constexpr std::string_view resourcesFolderName = "RateMeModuleRes/";
  static constexpr std::string_view panel_template = "RateMeModuleRes/RateMeCanvas";
  static constexpr int blockDialogAfterNegativeReviewLimit = 2;
  static constexpr int blockDialogAfterCloseLimit = 3;
  static constexpr float default_interval = 60;  // seconds between two showings
  static constexpr float auto_review_delay = 1;  // real seconds from a positive star to the review
  static constexpr int voice_group = 1;

  // `show` false hides; otherwise shows when `ignoreInternalDelay` or CanShow(now), with its
  // own scene (`load_scene`) or as the stand-alone panel. Whether it is shown.
  static bool ShowDialogue(bool show, bool ignoreInternalDelay = false, bool load_scene = false);
  static bool IsVisible();
  // The player has never answered positively, answered negatively fewer than 2 times and
  // closed the dialog fewer than 3 times.
  static bool IsValidEvaluation();
  // Reachable network, `now` (unscaled seconds) past the interval, and a valid evaluation.
  static bool CanShow(float now);
  static void SetInterval(float seconds);
  static void SetIntervalNotScene(float seconds) { SetInterval(seconds); }
  static float dialogInterval();
  static float lastDialogTime();  // unscaled seconds before which it may not show again
  static DialogState dialogState();
  // Shows or hides; false when refused (a missing panel template) and for Hide.
  static bool SetDialogueState(DialogState state);

  // Stops the voice prompt; with `play`, starts the current language's in the voice group.
  static void PlaySound(bool play);
  // The prompt of the current language, else the English one, else empty (logged).
  static std::string GetLocalisedText();
  // The same looked up in `text`, the contents of the text resource.
  static std::string FindLocalisedText(std::string_view text, std::string_view language);
  // The voice clip of the current language, else the English one; null when neither exists.
  static eng::AudioClipPtr GetLocalisedAudio();
  // Opens the in-app review with no completion callback.
  static void RateApplication();

  // Raised with whether the answer was positive when the dialog ends.
  static void AddCloseHandler(const CloseHandler& handler);
  static void RemoveCloseHandler(const CloseHandler& handler);

  // The answers the panel reports.
  static void OnRateStarClicked(bool positive, float x);
  static void OnRateButtonClicked();
  static void OnDialogClosed();

  static int countOfCloseDialog();
  static int countOfNegativeReview();
  static int countOfPositiveReview();
  static bool positive();  // the last star chosen was a positive one
  static void set_positive(bool positive);
  // The stand-alone panel, if made.
  static eng::GameObject* panel();

  // valid, the three counters and whether it shows, for the state dump.
  static nlohmann::json Dump();
  // Adds Dump to the framework's dump as "rate_me".
  static void AddDumpPart();
};

}  // namespace Tesk::RateMePlugin

template <>
struct Tesk::EnumNames<Tesk::RateMePlugin::RateMeModule::DialogState> {
  using T = Tesk::RateMePlugin::RateMeModule::DialogState;
  static constexpr EnumEntry<T> entries[] = {
      {T::Hide, "Hide"}, {T::ShowWithScene, "ShowWithScene"}, {T::ShowPanelOnly, "ShowPanelOnly"}};
};
