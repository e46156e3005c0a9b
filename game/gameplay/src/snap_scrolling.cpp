/*
 * Lays items out in a row, scales them by their distance from the content's position and, once
 * scrolling has slowed, pulls the content to the nearest one. Start records in pansPos the content
 * position that matches each item, and Step reads those to pick, scale and snap. Scrolling marks a
 * drag, which holds off the snap and turns inertia back on.
 */
#include "game/gameplay/snap_scrolling.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace {
float SmoothStep(float from, float to, float t) {
  t = eng::mathf::Clamp01(t);
  // Eases both ends: t = 0.2 becomes 0.104, while 0 and 1 stay put, so a large step lands exactly
  // on the goal.
  t = -2 * t * t * t + 3 * t * t;
  return to * t + from * (1 - t);
}
}  // namespace

float SnapScrolling::TargetScale(float distance, float scale_offset, float pan_offset) {
  const float near = scale_offset * pan_offset;
  // 0 / 0 at the centre with no offsets: the centred item is at its largest.
  const float ratio = distance > 0 ? near / distance : 1;
  // Results run from 0.8 to 1.3. With offsets 2 and 100, near is 200: up to that distance the item
  // is largest, and at 250 it gets 0.8 + 0.3 = 1.1.
  return std::clamp(std::isnan(ratio) ? 1.f : ratio, 0.5f, 1.f) + 0.3f;
}

int SnapScrolling::NearestItem(const std::vector<eng::Vec2>& positions, float content_x) {
  int nearest = 0;
  float best = INFINITY;
  for (size_t i = 0; i < positions.size(); ++i) {
    const float d = std::fabs(content_x - positions[i].x);
    // On a tie the lower index wins.
    if (d < best) {
      best = d;
      nearest = int(i);
    }
  }
  return nearest;
}

void SnapScrolling::Start() {
  contentRect = gameObject()->GetComponent<eng::RectTransform>();
  if (!isStatic && !panTemplate.empty()) {
    instPans.clear();
    for (int i = 0; i < panCount; ++i)
      instPans.emplace_back(eng::Templates::Instantiate(panTemplate, &transform()));
  }
  const size_t count = instPans.size();
  pansPos.assign(count, {});
  pansScale.assign(count, {1, 1});
  float step = float(panOffset);
  // Every item is a copy of one template: the first one's height stands for all.
  if (count && instPans[0])
    if (auto* rect = instPans[0]->GetComponent<eng::RectTransform>()) step += rect->sizeDelta().y;
  float x = 0;
  for (size_t i = 0; i < count; ++i) {
    if (!instPans[i]) continue;
    auto& t = instPans[i]->transform();
    const float y = i == 0 ? 0 : t.localPosition().y;
    t.SetLocalPosition({x, y, 0});
    // Content moves opposite to the item it reveals, hence the minus: with panOffset 20 and height
    // 100, items sit at 0, 120, 240 and pansPos holds 0, -120, -240.
    pansPos[i] = i == 0 ? eng::Vec2{0, 0} : eng::Vec2{-x, -y};
    x += step;
  }
}

void SnapScrolling::FixedUpdate() { Step(eng::Time::fixedDeltaTime()); }

void SnapScrolling::Step(float dt) {
  // front(), back() and the selected index below need at least one item.
  if (!contentRect || pansPos.empty()) return;
  const float content_x = contentRect->anchoredPosition().x;
  if (scrollRect && !isScrolling &&
      (content_x >= pansPos.front().x || content_x <= pansPos.back().x))
    scrollRect->inertia = false;

  selectedPanID = NearestItem(pansPos, content_x);
  for (size_t i = 0; i < instPans.size(); ++i) {
    if (!instPans[i]) continue;
    const float target =
        TargetScale(std::fabs(content_x - pansPos[i].x), scaleOffset, float(panOffset));
    auto& s = pansScale[i];
    s.x = SmoothStep(s.x, target, scaleSpeed * dt);
    s.y = SmoothStep(s.y, target, scaleSpeed * dt);
    instPans[i]->transform().SetLocalScale({s.x, s.y, 0});
  }

  const float speed = scrollRect ? std::fabs(scrollRect->velocity().x) : 0;
  // Leftover inertia would pull against the snap below.
  if (scrollRect && speed < kSnapBelowSpeed && !isScrolling) scrollRect->inertia = false;
  if (speed > kSnapBelowSpeed || isScrolling) return;
  contentVector.x = SmoothStep(content_x, pansPos[size_t(selectedPanID)].x, snapSpeed * dt);
  contentRect->set_anchoredPosition({contentVector.x, contentVector.y});
}

void SnapScrolling::Scrolling(bool scroll) {
  isScrolling = scroll;
  if (scroll && scrollRect) scrollRect->inertia = true;
}
