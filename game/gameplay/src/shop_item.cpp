#include "game/gameplay/shop_item.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/gameplay/ball_shop.h"

namespace {
void SetShown(const eng::Handle<eng::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

void ShopItem::Awake() {
  if (ID == 0) BallShop::OwnFirstLook();
}

void ShopItem::Start() {
  // Items built in code get their ID after creation.
  if (ID == 0) BallShop::OwnFirstLook();
  Init();
}

void ShopItem::OnEnable() {
  if (!listener_) listener_ = BallShop::Changed.Add([this] { Init(); });
}

void ShopItem::OnDisable() {
  if (listener_) BallShop::Changed.Remove(listener_);
  listener_ = 0;
}

void ShopItem::Init() {
  if (txt) txt->text = std::to_string(price);  // unchanged text costs nothing to redraw
  const bool selected = BallShop::SelectedId() == ID;
  const bool owned = BallShop::IsOwned(ID);
  SetShown(slctd, selected);
  SetShown(buy, !selected && !owned);
  SetShown(selectBttn, !selected && owned);
  SetShown(priceGo, !owned);  // an owned look has no price to show
  if (buy)
    if (auto* button = buy->GetComponent<eng::Button>())
      button->set_interactable(BallShop::Coins() >= price);
}

void ShopItem::Buy() { BallShop::Buy(ID, price); }

void ShopItem::Select() { BallShop::Select(ID); }
