// The editor's services as a device build sees them: no editor, always playing, nothing
// deferred, no dialogs and no asset database.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/application.h"
#include "framework/core/delegate.h"

namespace eng {
class Object;
}

namespace Tesk {

class EditorBridge {
 public:
  static constexpr bool isEditor = false;
  static constexpr bool isPlaying = true;

  static bool GetBoolEditorPrefs(std::string_view, bool defValue) { return defValue; }
  // Work the editor would put off while it is not playing or is compiling; false: the
  // caller goes ahead at once.
  static bool DeferWhileNotPlaying(const Action&) { return false; }
  static bool DeferWhileCompiling(const Action&) { return false; }
  static bool DisplayDialog(std::string_view, std::string_view, std::string_view,
                            std::string_view = {}) {
    return false;
  }
  static void SaveAsset(eng::Object*) {}
  static eng::Object* LoadAssetAtPathOrFindType(std::string_view) { return nullptr; }
  static eng::Object* TryReplaceScriptLinkInAsset(std::string_view, std::string_view) {
    return nullptr;
  }
  static eng::RuntimePlatform GetTargetPlatform() { return eng::Application::platform(); }
  static const std::string& GetApplicationBundle(eng::RuntimePlatform) {
    return eng::Application::identifier();
  }
};

}  // namespace Tesk
