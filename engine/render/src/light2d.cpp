/*
 * Keeps a process-wide list of the existing lights and turns it into one tint per sorting layer.
 * Lights enter the list in their constructor and leave it in their destructor. LayerTints walks
 * the list afresh on each call, so a changed colour, intensity or target shows at the next one.
 */
#include "engine/render/light2d.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/render/sorting_layers.h"

namespace eng {
namespace {

struct State {
  std::vector<Light2D*> lights;
};

std::vector<Light2D*>& All() { return ProcessState::Get<State>().lights; }

}  // namespace

Light2D::Light2D() { All().push_back(this); }
Light2D::~Light2D() { std::erase(All(), this); }

const std::vector<Light2D*>& Light2D::all() { return All(); }

void Light2D::SetTargetSortingLayers(const std::vector<std::string>& names) {
  targetSortingLayers.clear();
  for (const std::string& name : names) {
    int id = SortingLayers::NameToID(name);
    if (id < 0)
      log::Warning("a light cannot target the unknown sorting layer '" + name + "'");
    else
      targetSortingLayers.push_back(id);
  }
}

bool Light2D::Targets(int id) const {
  return std::find(targetSortingLayers.begin(), targetSortingLayers.end(), id) !=
         targetSortingLayers.end();
}

namespace Lights {

void LayerTints(std::vector<Color>& tints) {
  int layers = SortingLayers::count();
  // Alpha serves as a mark here: it stays 0 until a light adds to the layer and sets it to 1. The
  // last loop can then tell a layer without lights, which becomes white, from one lit by black,
  // which stays black.
  tints.assign(size_t(layers), Color::Clear());
  for (Light2D* light : All()) {
    if (!light->isActiveAndEnabled() || light->destroyed()) continue;
    Color add = light->color * Color(light->intensity, light->intensity, light->intensity, 1);
    for (int id : light->targetSortingLayers) {
      int index = SortingLayers::IndexOfID(id);
      if (index < 0) continue;
      Color& t = tints[size_t(index)];
      t = {t.r + add.r, t.g + add.g, t.b + add.b, 1};
    }
  }
  // Sums are clamped only after the last light: two reds of 0.7 reach 1.4 and come out as 1.
  for (Color& t : tints)
    t = t.a == 0 ? Color::White()
                 : Color(mathf::Clamp01(t.r), mathf::Clamp01(t.g), mathf::Clamp01(t.b), 1);
}

}  // namespace Lights
}  // namespace eng
