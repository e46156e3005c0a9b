// A material shared by renderers: its colour multiplies theirs, so fading one material fades
// every renderer that uses it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"

namespace eng {

struct Material {
  std::string name;
  Color color = Color::White();

  static std::shared_ptr<Material> Create(std::string name, Color color = Color::White()) {
    return std::make_shared<Material>(Material{std::move(name), color});
  }
};

}  // namespace eng
