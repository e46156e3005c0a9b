/*
 * Converts scene names to Scenes values, passing None as the default, and back.
 */
#include "framework/scenes/scenes.h"

#include "framework/core/utils.h"

namespace Tesk {

Scenes SceneFromName(std::string_view scene_name) {
  return Utils::ToEnum(scene_name, Scenes::None);
}

std::string SceneName(Scenes scene) { return EnumName(scene); }

}  // namespace Tesk
