/*
 * Logs its game object as obsolete when it starts, with the scene name and the explanatory
 * comment, and then switches that object off.
 */
#include "framework/core/obsoleted_template_component.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace Tesk {

void ObsoletedTemplateComponent::Start() {
  eng::Scene* scene = gameObject()->scene();
  eng::log::Error("Game object " + gameObject()->name() + " on scene " +
                  (scene ? scene->name() : std::string()) + " are obsoleted: " + comment);
  gameObject()->SetActive(false);
}

}  // namespace Tesk
