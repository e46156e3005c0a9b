/*
 * Central access to the current language, its texts and its sounds, with the state kept per engine
 * run. A change goes from SetLanguage to the storage, which loads the sounds and calls
 * AnnounceWhenTextsArrive; that starts the text load, and ResultLoadTextHandler takes the table
 * in. Listeners are told only when no load is left in flight. If a text fails to load, the main
 * language's text is requested instead. Initialize must come first, as without a storage
 * SetLanguage does nothing and sounds cannot be added or found.
 */
#include "framework/localization/localization_manager.h"

#include "engine/core/process_state.h"
#include "framework/core/tesk_debug.h"
#include "framework/core/tesk_settings.h"
#include "framework/localization/languages.h"
#include "framework/localization/loadable_lang_text.h"
#include "framework_texts.h"

namespace Tesk {
namespace {

using Utility::TeskDebug;
using Utility::TeskDebugExtensions;

struct State {
  std::unique_ptr<Localization::LocalizationStorage> storage;
  std::optional<Localization::LocalizationText> text;
  // The language whose texts were asked for last; results for others are stale.
  Languages::Language requested_text = Languages::Language::None;
  // The language to announce once its texts have arrived.
  std::optional<Languages::Language> pending_announce;
  // Loads started whose callback has not come yet; the announcement waits for zero.
  int loads_in_flight = 0;
  // Gone with the state, so that a load started in an earlier engine run reports to nobody.
  std::shared_ptr<int> run = std::make_shared<int>();
};

State& state() { return eng::ProcessState::Get<State>(); }

TextFormat SettingsFormat() { return TextFormat(TeskSettings::settings().locale_text_format); }

void AnnouncePending() {
  if (!state().pending_announce) return;
  Languages::Language lang = *state().pending_announce;
  // Cleared before the handlers run: one of them may set another language, and clearing afterwards
  // would wipe that new announcement.
  state().pending_announce.reset();
  LocalizationManager::OnLanguageLoaded().Invoke(lang);
}

}  // namespace

// The storage is put in place before its InitLanguage runs, since that call leads back into this
// class and to listeners who ask GetLanguage. With None as target the storage detects the language
// itself.
void LocalizationManager::Initialize(
    std::unique_ptr<Localization::LocalizationStorage> storage_handler, Language target) {
  state().storage = std::move(storage_handler);
  if (!state().storage) return;
  if (target != Language::None)
    state().storage->InitLanguage(target);
  else
    state().storage->InitLanguage();
}

void LocalizationManager::SetLanguage(Language lang) {
  if (state().storage) state().storage->InitLanguage(lang);
}

Languages::Language LocalizationManager::GetLanguage() {
  // Without a storage this is the quiet detection, which may name a language that is not offered.
  return state().storage ? state().storage->GetLoadedLang() : Languages::DetectLanguage(false);
}

Languages::Language LocalizationManager::loaded_text_lang() {
  return state().text ? state().text->loaded_lang : Language::None;
}

SafeEvent<void(Languages::Language)>& LocalizationManager::OnLanguageLoaded() {
  return Localization::LocalizationStorage::OnLanguageLoaded();
}

// Returns true only if a load was started that will report back.
bool LocalizationManager::InitLanguageText(Language lang) {
  TextFormat format = SettingsFormat();
  if (format == TextFormat::none) return false;
  // Set before the early return below. With French loaded, a request for German and then French
  // again returns false, yet the late German result is now seen as stale and dropped.
  state().requested_text = lang;
  if (state().text && state().text->loaded_lang == lang) return false;
  // The refused formats never report, so they hold nothing up.
  bool reports = format != TextFormat::Obsolete;
  // Counted before the load starts, so the count is right even if the callback runs inside
  // LoadOnZeroScene.
  if (reports) ++state().loads_in_flight;
  auto loadable = std::make_shared<Localization::LoadableLangText>(
      TeskSettings::settings().localized_text_path, format,
      [run = std::weak_ptr<int>(state().run)](std::optional<LocalizationText> result,
                                              bool successfully, Language lang) {
        // Checked before anything else, because state() would now be that of another run, whose
        // count this load never raised.
        if (run.expired()) return;
        // Lowered before the handler, which may start the fallback load. If French fails, the
        // count goes from 1 to 0, the handler raises it to 1 for English, and the test below holds
        // the announcement back. When English arrives the count is 0 and French is announced,
        // shown with English texts.
        --state().loads_in_flight;
        ResultLoadTextHandler(std::move(result), successfully, lang);
        if (state().loads_in_flight == 0) AnnouncePending();
      },
      lang);
  loadable->LoadOnZeroScene();
  return reports;
}

// Results for a language no longer requested are dropped. On failure the main language is
// requested, unless it is the one that failed, so the fallback takes one step and cannot loop.
void LocalizationManager::ResultLoadTextHandler(std::optional<LocalizationText> result,
                                                bool successfully, Language lang) {
  if (lang != state().requested_text) return;
  if (successfully && result) {
    state().text = std::move(result);
    // The parser does not fill this in; InitLanguageText compares it to avoid loading the same
    // texts twice.
    state().text->loaded_lang = lang;
    return;
  }
  // The previous texts, if any, stay in use meanwhile.
  if (lang != Languages::GetMainLanguage()) InitLanguageText(Languages::GetMainLanguage());
  TeskDebugExtensions::Warning(TeskDebug::Localization,
                               "Text file for " + EnumName(lang) + " not found !");
}

// The language is noted before the load, as the callback may run inside InitLanguageText. The last
// check serves the case where nothing had to be loaded. If the callback has already announced,
// nothing is pending and the call does nothing, so listeners hear it once.
void LocalizationManager::AnnounceWhenTextsArrive(Language lang) {
  state().pending_announce = lang;
  InitLanguageText(lang);
  if (state().loads_in_flight == 0) AnnouncePending();
}

// Looks in the loaded texts, then in the framework's table, then falls back on defValue. If a key
// appears twice, the first entry wins.
std::string LocalizationManager::GetString(std::string_view key, std::string_view defValue) {
  const std::optional<LocalizationText>& text = state().text;
  if (text)
    for (const Localization::LocalTextData& entry : text->data)
      if (entry.key == key) return entry.text;
  // The framework's own table answers for the keys the loaded texts do not have.
  if (auto builtin = Localization::FrameworkTexts::Find(key, EnumName(GetLanguage())))
    return *builtin;
  // The key is known to be missing here, so this call gives the default or logs the missing key.
  if (text) return (*text)(key, defValue);
  // With no text format set there are no texts to wait for, so asking is not an error.
  if (SettingsFormat() != TextFormat::none)
    TeskDebugExtensions::Error(TeskDebug::Localization, "You try to get the string [" +
                                                            std::string(key) + "] early. " +
                                                            std::string(earlyTryMessage));
  return std::string(defValue);
}

std::string_view LocalizationManager::FileExtension(TextFormat format) {
  switch (format) {
    case TextFormat::JsonSingleRoot:
    case TextFormat::JsonSeveralRoot:
      return ".json";
    case TextFormat::XmlSingleRoot:
    case TextFormat::XmlSeveralRoot:
      return ".xml";
    // An empty extension leaves the file name or address it is added to unchanged.
    default:
      return "";
  }
}

void LocalizationManager::AddSoundTo(const eng::AudioClipPtr& clip, Localization::SoundMap& list) {
  if (!clip) {
    TeskDebugExtensions::Error(TeskDebug::Localization, "You try to add the NULL AudioClip");
    return;
  }
  // A name already in the list makes AddSound throw. Catching it here, per clip, keeps the first
  // clip and lets the rest of a folder load.
  try {
    Localization::LocalizationStorage::AddSound(clip, list);
  } catch (...) {
    TeskDebugExtensions::Exception(TeskDebug::Localization,
                                   "Can't add sound [" + clip->name() + "]");
  }
}

void LocalizationManager::AddSound(const eng::AudioClipPtr& clip, bool multilanguage) {
  if (!clip) {
    TeskDebugExtensions::Error(TeskDebug::Localization, "You try to add the NULL AudioClip");
    return;
  }
  if (!state().storage) {
    TeskDebugExtensions::Error(TeskDebug::Localization, "You try to add the AudioClip [" +
                                                            clip->name() + "] early. " +
                                                            std::string(earlyTryMessage));
    return;
  }
  AddSoundTo(
      clip, multilanguage ? state().storage->language_sounds : state().storage->nonlanguage_sounds);
}

// The current language's sounds are searched before the common ones, so a localized clip hides a
// common one of the same name.
eng::AudioClipPtr LocalizationManager::GetSound(std::string_view name) {
  if (!state().storage) {
    TeskDebugExtensions::Error(TeskDebug::Localization, "You try to get the AudioClip [" +
                                                            std::string(name) + "] early. " +
                                                            std::string(earlyTryMessage));
    return nullptr;
  }
  eng::AudioClipPtr clip;
  if (state().storage->TryGetSoundLang(name, clip) ||
      state().storage->TryGetSoundNonLang(name, clip))
    return clip;
  TeskDebugExtensions::Error(TeskDebug::Localization,
                             "Sound [" + std::string(name) + "] not found!");
  return nullptr;
}

// The manager keeps ownership; the pointer is null before Initialize and ends with the storage
// when another replaces it.
Localization::LocalizationStorage* LocalizationManager::storage() { return state().storage.get(); }

const std::optional<Localization::LocalizationText>& LocalizationManager::localization_text() {
  return state().text;
}

}  // namespace Tesk
