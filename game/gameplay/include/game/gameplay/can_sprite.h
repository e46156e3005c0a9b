// One look of a target's can: the whole can and the crushed can shown once it is hit.
#pragma once

namespace eng {
class Sprite;
}

struct CanSprite {
  const eng::Sprite* Can = nullptr;
  const eng::Sprite* CanCrushed = nullptr;
};
