/*
 * Hands 2D physics a callback that ranks objects by render key and negated z: z -1 gives 1.
 */
#include "engine_links.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics2d.h"
#include "engine/render/render_order.h"

namespace app {

void LinkEngineLayers() {
  eng::Physics2D::SetDrawOrder([](const eng::GameObject& go) {
    return eng::DrawOrderKey{eng::RenderOrder::KeyOf(&go), -go.transform().position().z};
  });
}

}  // namespace app
