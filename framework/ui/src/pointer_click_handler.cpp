/*
 * Hands each click to the handlers added through OnClick, which skips an empty handler and returns
 * the object for chaining.
 */
#include "framework/ui/pointer_click_handler.h"

namespace Tesk {

PointerClickHandler* PointerClickHandler::OnClick(
    std::function<void(eng::PointerEventData&)> handler) {
  if (handler) click.Add(std::move(handler));
  return this;
}

void PointerClickHandler::Click(eng::PointerEventData& event) { click.Emit(event); }

}  // namespace Tesk
