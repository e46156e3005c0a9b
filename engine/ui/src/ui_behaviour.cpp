/*
 * Gives UI components their RectTransform and a process-wide revision that rises whenever one is
 * created or destroyed, so a changed number tells callers the set of components differs.
 */
#include "engine/ui/ui_behaviour.h"

#include "engine/core/process_state.h"
#include "engine/ui/rect_transform.h"

namespace eng {
namespace {
struct Revision {
  uint32_t revision = 1;
};

uint32_t& R() { return ProcessState::Get<Revision>().revision; }
}  // namespace

UiBehaviour::UiBehaviour() { ++R(); }
UiBehaviour::~UiBehaviour() { ++R(); }

uint32_t UiBehaviour::revision() { return R(); }

void UiBehaviour::Awake() { rectTransform(); }

// Adds the RectTransform when the object has none, so even this const call can change the object.
RectTransform* UiBehaviour::rectTransform() const {
  if (auto* self = dynamic_cast<RectTransform*>(const_cast<UiBehaviour*>(this))) return self;
  if (auto* rt = gameObject()->GetComponent<RectTransform>()) return rt;
  return gameObject()->AddComponent<RectTransform>();
}

}  // namespace eng
