// Placeholders until the service panels are built: every call shows nothing.
#include "framework/ui/quit_menu.h"
#include "framework/ui/service_message.h"
#include "framework/ui/warning_panel.h"

namespace Tesk {

// Callers of these Show functions get null and must test it before they chain a setter. The
// ServiceMessage members here are also defined in service_message.cpp, so a program can link only
// one of the two.
ServiceMessage* ServiceMessage::Show(std::string_view, float) { return nullptr; }
void ServiceMessage::Hide(float) {}
void ServiceMessage::SetMessage(std::string_view) {}
void ServiceMessage::SetPosition(int) {}
void ServiceMessage::SetAlligment(int) {}
void ServiceMessage::HideMessage() {}

// The same holds for these members and warning_panel.cpp. Unlike the Show functions, the setters
// return the panel they were called on, which keeps a chain going, but they drop the handlers and
// texts given to them.
bool WarningPanel::IsShown() { return false; }
WarningPanel* WarningPanel::Show(bool, bool) { return nullptr; }
WarningPanel* WarningPanel::Show(std::string_view, bool, bool) { return nullptr; }
WarningPanel* WarningPanel::ShowNoConnection(bool, bool) { return nullptr; }
void WarningPanel::Hide() {}
WarningPanel* WarningPanel::SetTitle(std::string_view) { return this; }
WarningPanel* WarningPanel::SetMessage(std::string_view) { return this; }
WarningPanel* WarningPanel::SetImage(const eng::Sprite*, bool) { return this; }
WarningPanel* WarningPanel::OnAccept(std::function<void()>, bool) { return this; }
WarningPanel* WarningPanel::OnCancel(std::function<void()>, bool) { return this; }
WarningPanel* WarningPanel::OnFadeClick(std::function<void()>, bool) { return this; }
void WarningPanel::HideMessage() {}
void WarningPanel::HideMessage(float) {}

}  // namespace Tesk

namespace Tesk {
// Escape still reaches ShowQuitDialogue through QuitMenu::OnKey, but no question opens and the
// program does not quit.
void QuitMenu::ShowQuitDialogue() {}
void QuitMenu::HideDialogue() {}
}  // namespace Tesk
