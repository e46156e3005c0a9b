// One item of the ball panel: its look's price, and the selected mark, buy control or select
// control that fits the look's state. Refreshes on every buy or choice while enabled.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

class ShopItem final : public eng::Component {
 public:
  int ID = 0;
  int price = 0;
  eng::Handle<eng::Text> txt;
  eng::Handle<eng::GameObject> buy, slctd, priceGo, selectBttn;

  void Init();
  void Buy();
  void Select();

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int listener_ = 0;
};
