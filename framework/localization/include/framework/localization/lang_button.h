// The language control: the current language's badge and name, hiding the language settings
// when only one language is offered, and the making of one toggle per badge.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "framework/core/language.h"

namespace eng {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace eng

namespace Tesk::Localization {

class LangButton final : public eng::Component {
 public:
  // Language to an index into lang_array.
  std::map<Languages::Language, int> lang_icons;
  eng::Image* img = nullptr;
  // Badges, each named exactly like its language ("Russian").
  std::vector<const eng::Sprite*> lang_array;
  eng::Handle<eng::GameObject> parentSettings;  // optional: the language controls
  eng::Transform* toggles_parrent = nullptr;    // optional: where toggles are made
  std::string toggle_template;                  // optional: the template of one toggle
  eng::Handle<eng::Text> language_text;         // optional: the language's own name

  void BuildIconMap();
  // Shows the badge and the name of `lang`.
  void ShowLanguage(Languages::Language lang);
  // Replaces the container's children by one toggle per badge.
  void SpawnToggles();

  // What the button shows: "Язык: Русский" for the languages with a caption of their own,
  // the language's native name otherwise.
  static std::string OwnLanguageName(Languages::Language lang);
  // The language's name for itself in its own script ("Deutsch", "العربية"); the
  // enumeration name for None.
  static std::string NativeName(Languages::Language lang);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Tesk::Localization
