/*
 * Asks whether to quit when Escape is pressed, and takes the question back on the next press.
 * OnKey leads to ShowQuitDialogue, which keeps the open panel in `panel`; that handle decides
 * between opening and closing. The key handler is held only between OnEnable and OnDisable.
 */
#include "framework/ui/quit_menu.h"

#include <vector>

#include "engine/core/application.h"
#include "framework/core/key_listener.h"
#include "framework/core/service_container.h"
#include "framework/localization/localization_manager.h"
#include "framework/ui/warning_panel.h"

namespace Tesk {
namespace {

// Whether an open panel sits above the curtain: the question must then be above it too, or
// it would open unseen beneath the curtain.
bool PanelShownAboveFade() {
  if (!ServiceContainer::hasCanvas()) return false;
  std::vector<WarningPanel*> panels;
  ServiceContainer::canvas()->gameObject()->GetComponentsInChildren(panels);
  for (WarningPanel* p : panels)
    if (!p->disposed() && p->layerAboveFade()) return true;
  return false;
}

}  // namespace

void QuitMenu::OnEnable() {
  KeyListener::AddKey(eng::Input::Escape(), KeyListener::KeyHandler::Bind(this, &QuitMenu::OnKey));
}

void QuitMenu::OnDisable() {
  KeyListener::RemoveOnKeyPressed(KeyListener::KeyHandler::Bind(this, &QuitMenu::OnKey));
}

void QuitMenu::OnKey(eng::KeyCode key) {
  if (key == eng::Input::Escape()) ShowQuitDialogue();
}

void QuitMenu::ShowQuitDialogue() {
  // A disposed panel is already on its way out and counts as closed, so Escape then opens a new
  // question.
  if (panel && !panel->disposed()) {
    HideDialogue();
    return;
  }
  std::string text = LocalizationManager::GetString(localizationKey, defaultMessage);
  WarningPanel* question = WarningPanel::Show(text, PanelShownAboveFade(), true);
  // Accepting quits without hiding the panel; cancel and a click on the curtain have no handler
  // and only close it.
  question->SetAcceptCaption(LocalizationManager::GetString("button_yes", "Yes"))
      ->SetCancelCaption(LocalizationManager::GetString("button_no", "No"))
      ->OnAccept([] { eng::Application::Quit(); }, false)
      ->OnCancel(nullptr, true)
      ->OnFadeClick(nullptr, true);
  panel = question;
}

void QuitMenu::HideDialogue() {
  if (WarningPanel* question = panel.get()) question->HideMessage();
  panel.reset();
}

}  // namespace Tesk
