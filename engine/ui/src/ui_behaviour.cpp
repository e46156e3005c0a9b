#include "engine/ui/ui_behaviour.h"

#include "engine/ui/rect_transform.h"

namespace eng {
namespace {
uint32_t g_revision = 1;
}

UiBehaviour::UiBehaviour() { ++g_revision; }
UiBehaviour::~UiBehaviour() { ++g_revision; }

uint32_t UiBehaviour::revision() { return g_revision; }

void UiBehaviour::Awake() { rectTransform(); }

RectTransform* UiBehaviour::rectTransform() const {
  if (auto* self = dynamic_cast<RectTransform*>(const_cast<UiBehaviour*>(this))) return self;
  if (auto* rt = gameObject()->GetComponent<RectTransform>()) return rt;
  return gameObject()->AddComponent<RectTransform>();
}

}  // namespace eng
