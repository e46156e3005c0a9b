// The UI kit's fields of the dump's "framework" section.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace Tesk {

// "ordered_views": the stack from the top down, each view's type, object name (null once
// lost), order and visibility.
nlohmann::json OrderedViewsState();
// "service_panels": what the framework shows: the open warning panels (those waiting hidden
// beneath a higher view too) with their preset, texts and visibility, the service message with
// its text, the access gate and the no-internet plugs.
nlohmann::json ServicePanelsState();
// Adds both to the framework's dump section.
void AddUiDumpParts();

}  // namespace Tesk
