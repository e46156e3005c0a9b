/*
 * Shows the loader's progress in three ways: as an image's fill, as a percentage text and as the
 * width of a rectangle. Each component looks up its target if none is set, resets it and
 * subscribes when enabled, then redraws on each progress event. OnDisable must bind the same
 * object and method as OnEnable, or the loader would keep calling a disabled component.
 */
#include "framework/scenes/loading_indicators.h"

#include <cstdio>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Tesk::SceneManagement {

void LoadingIndicator::OnEnable() {
  if (!indicator) indicator = gameObject()->GetComponent<eng::Image>();
  if (indicator) indicator->fillAmount = 0;
  SceneLoaderBase::AddOnLoadProgressChange(
      SceneLoaderBase::ProgressHandler::Bind(this, &LoadingIndicator::OnProgress));
}

void LoadingIndicator::OnDisable() {
  SceneLoaderBase::RemoveOnLoadProgressChange(
      SceneLoaderBase::ProgressHandler::Bind(this, &LoadingIndicator::OnProgress));
}

void LoadingIndicator::OnProgress(float progress) {
  if (indicator) indicator->fillAmount = progress;
}

void LoadingPercent::OnEnable() {
  if (!percent_field) percent_field = gameObject()->GetComponent<eng::Text>();
  if (percent_field) percent_field->text.clear();
  SceneLoaderBase::AddOnLoadProgressChange(
      SceneLoaderBase::ProgressHandler::Bind(this, &LoadingPercent::OnProgress));
}

void LoadingPercent::OnDisable() {
  SceneLoaderBase::RemoveOnLoadProgressChange(
      SceneLoaderBase::ProgressHandler::Bind(this, &LoadingPercent::OnProgress));
}

// Shows one decimal: 0.375 becomes "37.5%". snprintf cuts off whatever would not fit the buffer.
void LoadingPercent::OnProgress(float progress) {
  if (!percent_field) return;
  char text[16];
  std::snprintf(text, sizeof text, "%.1f%%", double(progress) * 100);
  percent_field->text = text;
}

void LoadingProgressRect::OnEnable() {
  if (!rect) rect = gameObject()->GetComponent<eng::RectTransform>();
  if (rect) rect->set_anchorMax({0, 1});
  SceneLoaderBase::AddOnLoadProgressChange(
      SceneLoaderBase::ProgressHandler::Bind(this, &LoadingProgressRect::OnProgress));
}

void LoadingProgressRect::OnDisable() {
  SceneLoaderBase::RemoveOnLoadProgressChange(
      SceneLoaderBase::ProgressHandler::Bind(this, &LoadingProgressRect::OnProgress));
}

// Moves only the right anchor: 0.25 puts it at a quarter of the parent's width, while the top
// anchor stays at 1.
void LoadingProgressRect::OnProgress(float progress) {
  if (rect) rect->set_anchorMax({progress, 1});
}

}  // namespace Tesk::SceneManagement
