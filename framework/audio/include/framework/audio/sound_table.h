// Sounds by name: the clips of "Sounds/NonLanguage/" and of the current language's folder
// "Sounds/MultiLanguage/" + language name, loaded on first use and again when the
// language changes. A language folder's clip wins over a language-free one of that name.
#pragma once

#include <string_view>

#include "engine/audio/audio_clip.h"
#include "framework/core/language.h"

namespace Tesk::Audio::SoundTable {

using LanguageQuery = Languages::Language (*)();

// Where the current language comes from; until set, the settings' standard voice language.
void SetLanguageQuery(LanguageQuery query);
Languages::Language CurrentLanguage();

// Null when no clip has that name (any letter case).
eng::AudioClipPtr Get(std::string_view name);
// Adds a clip made in code under its own name, for every language.
void Add(eng::AudioClipPtr clip);

}  // namespace Tesk::Audio::SoundTable
