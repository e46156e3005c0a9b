/*
 * Passes a click on to Click unless the object's Selectable is not interactable; without a
 * Selectable the click goes through.
 */
#include "framework/ui/pointer_click_base.h"

#include "engine/core/game_object.h"
#include "engine/ui/selectable.h"

namespace Tesk {

void PointerClickBase::OnPointerClick(eng::PointerEventData& event) {
  if (!selectable) selectable = GetComponent<eng::Selectable>();
  if (eng::Selectable* control = selectable.get(); control && !control->IsInteractable()) return;
  Click(event);
}

}  // namespace Tesk
