/*
 * Keeps a badge image and a caption in step with the current language and fills a container with
 * one toggle per badge. Badges are matched to languages by sprite name, and the resulting map of
 * indices into lang_array serves both the button and the toggles. Awake prepares the image and the
 * map; while enabled, the component shows the current language and then follows the manager's
 * loaded event. A change to lang_array needs a new BuildIconMap, or the stored indices no longer
 * fit.
 */
#include "framework/localization/lang_button.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "framework/core/tesk_debug.h"
#include "framework/localization/lang_toggle.h"
#include "framework/localization/languages.h"
#include "framework/localization/localization_manager.h"

namespace Tesk::Localization {
namespace {

using Languages::Language;
using Utility::TeskDebug;
using Utility::TeskDebugExtensions;

// Captions for the button only. A language absent here, such as English or Swedish, is shown by
// its entry in kNativeNames instead, so a missing row is no error.
constexpr std::pair<Language, std::string_view> kOwnNames[] = {
    {Language::Belarusian, "Мова: Беларуская"},
    {Language::Catalan, "Idioma: català"},
    {Language::Chinese, "语言中文"},
    {Language::Czech, "Jazyk: čeština"},
    {Language::Danish, "Sprog: dansk"},
    {Language::Dutch, "Taal: Nederlands"},
    {Language::Finnish, "Suomalainen"},
    {Language::French, "Langue: Française"},
    {Language::German, "Sprache: Deutsche"},
    {Language::Greek, "ελληνική γλώσσα"},
    {Language::Indonesian, "Bahasa: Indonesia"},
    {Language::Italian, "lingua italiana"},
    {Language::Japanese, "日本語"},
    {Language::Korean, "언어 한국어"},
    {Language::Norwegian, "Norsk språk"},
    {Language::Polish, "Język: Polski"},
    {Language::Portuguese, "Idioma: Portugues"},
    {Language::Romanian, "limba română"},
    {Language::Russian, "Язык: Русский"},
    {Language::Spanish, "Lengua: Española"},
    {Language::Turkish, "Dil Türkçe"},
    {Language::Ukrainian, "Мова: Українська"},
    {Language::Vietnamese, "Tiếng việt"},
    {Language::Hindi, "भाषा हिंदी"},
};

// Every language's name for itself, as a list of languages shows it.
constexpr std::pair<Language, std::string_view> kNativeNames[] = {
    {Language::Arabic, "العربية"},
    {Language::Basque, "Euskara"},
    {Language::Belarusian, "Беларуская"},
    {Language::Bulgarian, "Български"},
    {Language::Catalan, "Català"},
    {Language::Chinese, "简体中文"},
    {Language::Czech, "Čeština"},
    {Language::Danish, "Dansk"},
    {Language::Dutch, "Nederlands"},
    {Language::English, "English"},
    {Language::Estonian, "Eesti"},
    {Language::Faroese, "Føroyskt"},
    {Language::Finnish, "Suomi"},
    {Language::French, "Français"},
    {Language::German, "Deutsch"},
    {Language::Greek, "Ελληνικά"},
    {Language::Hebrew, "עברית"},
    {Language::Hungarian, "Magyar"},
    {Language::Icelandic, "Íslenska"},
    {Language::Indonesian, "Bahasa Indonesia"},
    {Language::Italian, "Italiano"},
    {Language::Japanese, "日本語"},
    {Language::Korean, "한국어"},
    {Language::Latvian, "Latviešu"},
    {Language::Lithuanian, "Lietuvių"},
    {Language::Norwegian, "Norsk"},
    {Language::Polish, "Polski"},
    {Language::Portuguese, "Português"},
    {Language::Romanian, "Română"},
    {Language::Russian, "Русский"},
    {Language::SerboCroatian, "Srpskohrvatski"},
    {Language::Slovak, "Slovenčina"},
    {Language::Slovenian, "Slovenščina"},
    {Language::Spanish, "Español"},
    {Language::Swedish, "Svenska"},
    {Language::Thai, "ไทย"},
    {Language::Turkish, "Türkçe"},
    {Language::Ukrainian, "Українська"},
    {Language::Vietnamese, "Tiếng Việt"},
    {Language::Hindi, "हिन्दी"},
    {Language::Filipino, "Filipino"},
    {Language::Kazakh, "Қазақша"},
    {Language::Taiwanese, "繁體中文"},
};

}  // namespace

std::string LangButton::OwnLanguageName(Language lang) {
  for (const auto& [language, name] : kOwnNames)
    if (language == lang) return std::string(name);
  return NativeName(lang);
}

// A language without a row gives its enumeration name, so the result is usable even for None.
std::string LangButton::NativeName(Language lang) {
  for (const auto& [language, name] : kNativeNames)
    if (language == lang) return std::string(name);
  return EnumName(lang);
}

// Hides the settings when one language or none is offered. The image and the map are set here
// because ShowLanguage, called from OnEnable, relies on both.
void LangButton::Awake() {
  if (Languages::available_languages().size() <= 1 && parentSettings)
    parentSettings->SetActive(false);
  img = gameObject()->GetComponent<eng::Image>();
  BuildIconMap();
}

void LangButton::BuildIconMap() {
  lang_icons.clear();
  for (size_t i = 0; i < lang_array.size(); ++i) {
    const eng::Sprite* sprite = lang_array[i];
    // Empty slots are skipped without a log entry, yet still count in the index, so the stored
    // numbers match positions in lang_array.
    if (!sprite) continue;
    auto lang = Languages::ParseLanguageName(sprite->name());
    if (!lang) {
      TeskDebugExtensions::Error(TeskDebug::Localization,
                                 "Icon Key should be language name, but is: " + sprite->name());
      continue;
    }
    // When two badges name the same language, the later one wins.
    lang_icons[*lang] = int(i);
  }
}

void LangButton::ShowLanguage(Language lang) {
  // Before start-up, or with it switched off, the current language is the device's as it
  // reads, which may be no offered language (or none at all): the texts then fall back to the
  // main language, and so does the button.
  if (!Languages::IsAvailable(lang)) lang = Languages::GetMainLanguage();
  // A missing badge is only logged: the image keeps its previous sprite, while the caption below
  // still changes to the new language.
  auto icon = lang_icons.find(lang);
  if (icon == lang_icons.end())
    TeskDebugExtensions::Error(TeskDebug::Localization,
                               "Language icon not found for name: " + EnumName(lang));
  else if (img)
    img->sprite = lang_array[size_t(icon->second)];
  if (language_text) language_text->text = OwnLanguageName(lang);
}

void LangButton::OnEnable() {
  // Shown once directly, because the event reports only languages loaded after the subscription
  // and the language may have changed while the button was disabled.
  ShowLanguage(Languages::GetLanguage());
  LocalizationManager::OnLanguageLoaded() +=
      Delegate<void(Language)>::Bind(this, &LangButton::ShowLanguage);
}

void LangButton::OnDisable() {
  // Removal works by comparing delegates, so this one must be bound to the same object and method
  // as in OnEnable.
  LocalizationManager::OnLanguageLoaded() -=
      Delegate<void(Language)>::Bind(this, &LangButton::ShowLanguage);
}

void LangButton::SpawnToggles() {
  if (!toggles_parrent || toggle_template.empty()) return;
  // Lets the toggles be made even if Awake has not built the map yet.
  if (lang_icons.empty()) BuildIconMap();
  // Each pass removes the first child until none is left. The destruction has to be immediate:
  // with a deferred one childCount would not fall and the loop would not end.
  while (toggles_parrent->childCount() > 0)
    eng::DestroyImmediate(toggles_parrent->GetChild(0)->gameObject());
  auto* group = toggles_parrent->gameObject()->GetComponent<eng::ToggleGroup>();
  // The map is ordered by language value, so the toggles appear in that order and not in the order
  // of lang_array.
  for (const auto& [lang, index] : lang_icons) {
    eng::GameObject* copy = eng::Templates::Instantiate(toggle_template, toggles_parrent);
    // A template that cannot be instantiated ends the whole run, since the same template serves
    // every language.
    if (!copy) return;
    copy->set_name(EnumName(lang));
    copy->transform().SetLocalScale({1, 1, 1});
    auto* toggle = copy->GetComponent<eng::Toggle>();
    // A copy without a toggle stays in the container, named and scaled, but gets no badge,
    // language or group.
    if (!toggle) continue;
    if (auto* image = toggle->image()) image->sprite = lang_array[size_t(index)];
    if (auto* choice = copy->GetComponent<LangToggle>()) choice->lang = lang;
    if (group) toggle->set_group(group);
  }
}

}  // namespace Tesk::Localization
