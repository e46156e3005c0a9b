// The templates of the framework's service panels: the warning panel ("WarningPanel") and the
// one-line service message ("ServiceMessage"), both drawn on the service canvas. Also the
// dialogue panels a scene places on its own canvas (1080 units high, as ui::OverlayCanvas
// makes), each hidden from its first frame until code shows it.
#pragma once

#include <string_view>

#include "engine/core/math.h"

namespace eng {
class Transform;
}

namespace Tesk {
class DialoguePanel;
class PausePanel;
class PauseToggleButton;
}  // namespace Tesk

namespace app {

void RegisterServicePanels();

// A dialogue panel with a title, a message (none when the key is empty) and a Close button.
// Both texts are keys of the framework's text table, following the language.
Tesk::DialoguePanel* MakeDialoguePanel(eng::Transform* canvas,
                                       std::string_view title_key = "dialogue_title",
                                       std::string_view message_key = "dialogue_message");
// The pause panel: shown while the framework pause holds, with a Resume button; Escape and a
// tap beside the panel resume too.
Tesk::PausePanel* MakePausePanel(eng::Transform* canvas);
// The round pause button: pauses the game, or resumes it when paused. `anchor` is the point
// of the parent it sits at, with the same pivot; `position` in canvas units from there.
Tesk::PauseToggleButton* MakePauseToggleButton(eng::Transform* parent, eng::Vec2 anchor,
                                               eng::Vec2 position);

}  // namespace app
