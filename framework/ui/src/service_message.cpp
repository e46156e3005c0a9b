#include "framework/ui/service_message.h"

#include <string>

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/core/delayed_call_handler.h"
#include "framework/localization/localization_manager.h"

namespace Tesk {
namespace {

// A message often starts with figures and units ("3.2 MB / 12.0 MB"), which would set the line
// reading left to right; in a right-to-left language a right-to-left mark first keeps the whole
// line, its full stop included, in the reader's order.
std::string InReadingOrder(std::string_view text) {
  Languages::Language lang = LocalizationManager::GetLanguage();
  bool right_to_left = lang == Languages::Language::Arabic || lang == Languages::Language::Hebrew;
  return right_to_left ? "\u200F" + std::string(text) : std::string(text);
}

}  // namespace

ServiceMessage* ServiceMessage::Show(std::string_view message, float duration) {
  if (!CheckUIAgent(template_path, false) || !Instance()) {
    CheckAgent();
    Instance()->is_empty_template = true;
    return Instance();
  }
  ServiceMessage* agent = Instance();
  if (agent->is_empty_template) return agent;
  agent->gameObject()->SetActive(true);
  agent->SetMessage(message);
  agent->CancelTimedHide();
  if (duration > 0) agent->HideLater(duration);
  return agent;
}

void ServiceMessage::Hide(float delay) {
  ServiceMessage* agent = Instance();
  if (!agent || agent->is_empty_template) return;
  agent->CancelTimedHide();
  if (delay > 0)
    agent->HideLater(delay);
  else
    agent->HideMessage();
}

void ServiceMessage::SetMessage(std::string_view text) {
  if (is_empty_template) return;
  if (eng::Text* t = message.get()) t->text = InReadingOrder(text);
}

void ServiceMessage::SetPosition(int anchor) {
  if (is_empty_template || anchor < 0 || anchor > 8) return;
  auto* rect = GetComponent<eng::RectTransform>();
  if (!rect) return;
  eng::Vec2 point{float(anchor % 3) * 0.5f, 1 - float(anchor / 3) * 0.5f};
  rect->set_pivot(point);
  rect->SetAnchors(point, point);
}

void ServiceMessage::SetAlligment(int anchor) {
  if (is_empty_template || anchor < 0 || anchor > 8) return;
  if (eng::Text* t = message.get()) t->alignment = eng::TextAnchor(anchor);
}

void ServiceMessage::HideMessage() {
  if (is_empty_template) return;
  CancelTimedHide();
  gameObject()->SetActive(false);
}

void ServiceMessage::AgentDestroy() { CancelTimedHide(); }

void ServiceMessage::CancelTimedHide() {
  if (timed_hide_) DelayedCallHandler::StopDelayedCall(timed_hide_);
  timed_hide_ = {};
}

void ServiceMessage::HideLater(float seconds) {
  // Unscaled: a message shown while the game is paused still goes when its time is up.
  eng::Handle<ServiceMessage> self = this;
  timed_hide_ = DelayedCallHandler::DelayedCall(
      [self] {
        if (ServiceMessage* agent = self.get()) {
          agent->timed_hide_ = {};
          agent->HideMessage();
        }
      },
      seconds);
}

}  // namespace Tesk
