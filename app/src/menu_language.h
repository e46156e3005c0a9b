// The menu's language choice: a button with the current language's badge and name, and the
// list of every offered language that slides in beside it.
#pragma once

namespace eng {
class CanvasGroup;
class Transform;
}  // namespace eng

namespace app {

// Builds both on the menu's canvas; the group holds them, so that the quit confirmation
// can lock them.
eng::CanvasGroup* BuildLanguageControls(eng::Transform* canvas);

}  // namespace app
