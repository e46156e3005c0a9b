// The ball shop on the playground: the control that opens the ball panel, and the panel with
// its list of every ball look, each with its price and its buy or select control; and the
// reward button of the win screen, which hides itself while no rewarded video can play.
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/gameplay/ball_shop.h"
#include "game/gameplay/balls_panel.h"
#include "game/gameplay/reward_button.h"
#include "game/gameplay/shop_item.h"
#include "game/gameplay/snap_scrolling.h"
#include "playground_parts.h"
#include "ui_build.h"

namespace app::playground {
namespace {

constexpr float kItemSize = 300;  // canvas units, square
constexpr int kItemGap = 60;
constexpr int kPriceStep = 50;  // coins more for each later look

// One look of the list: the ball, its price over a coin, and the controls its state needs.
void Item(eng::Transform* content, int id, const eng::Sprite* look) {
  const std::string n = std::to_string(id);
  auto* rt =
      ui::Place(("Ball " + n).c_str(), content, {0.5f, 0.5f}, {0, 0}, {kItemSize, kItemSize});
  auto* item = rt->gameObject()->AddComponent<ShopItem>();
  item->ID = id;
  item->price = id * kPriceStep;
  auto* rt_look = ui::Place("Look", &rt->transform(), {0.5f, 0.5f}, {0, 45}, {160, 160});
  rt_look->gameObject()->AddComponent<eng::Image>()->sprite = look;

  auto* price = ui::Place("Price", &rt->transform(), {0.5f, 0.5f}, {0, -55}, {240, 60});
  ui::AddImage(ui::Place("Coin", &price->transform(), {0.5f, 0.5f}, {-80, 0}, {52, 52}),
               "art/target/coin_0.svg");
  eng::Text* text =
      ui::AddText(ui::Place("Amount", &price->transform(), {0.5f, 0.5f}, {30, 0}, {160, 60}), "",
                  44, eng::Color::White(), eng::TextAnchor::MiddleLeft);
  ui::AddOutline(text, 3);
  item->txt = text;
  item->priceGo = price->gameObject();

  eng::Button* buy =
      ui::LookButton(("Buy " + n).c_str(), &rt->transform(), "buy", {0, -115}, {90, 90});
  buy->onClick.Add([item] { item->Buy(); });
  item->buy = buy->gameObject();
  eng::Button* select =
      ui::LookButton(("Select " + n).c_str(), &rt->transform(), "select", {0, -85}, {90, 90});
  select->onClick.Add([item] { item->Select(); });
  item->selectBttn = select->gameObject();
  auto* mark = ui::Place("Chosen", &rt->transform(), {0.5f, 0.5f}, {0, -85}, {90, 90});
  ui::AddImage(mark, "art/ui/rate_me/star.svg");
  item->slctd = mark->gameObject();
}

}  // namespace

void BuildBallShop(PlaygroundParts& p) {
  BallShop::OwnFirstLook();  // the items start only when the panel first opens
  // Over the HUD, whose overlay canvas would otherwise draw over the panel.
  eng::RectTransform* canvas = ui::OverlayCanvas("Shop canvas", &p.root->transform(), 10);

  eng::Button* open = ui::LookButton("Balls", &canvas->transform(), "balls", {0, 0}, {130, 130});
  auto* open_rt = open->gameObject()->GetComponent<eng::RectTransform>();
  open_rt->SetAnchors({1, 0}, {1, 0});
  open_rt->set_anchoredPosition({-100, 100});

  // The panel: a dimmed view behind the list, the close control at its corner.
  eng::RectTransform* root = ui::Fill("Balls panel", &canvas->transform());
  root->gameObject()->AddComponent<eng::Image>()->color = {0.08f, 0.06f, 0.12f, 0.6f};
  auto* panel = root->gameObject()->AddComponent<BallsPanel>();
  eng::RectTransform* body =
      ui::Place("Body", &root->transform(), {0.5f, 0.5f}, {0, 0}, {1400, 560});
  ui::AddImage(body, "art/ui/panels/panel_balls.svg");
  ui::LookButton("Balls close", &body->transform(), "close", {660, 240}, {100, 100})
      ->onClick.Add([panel] { panel->Hide(); });
  open->onClick.Add([panel] { panel->Show(); });

  auto* view = ui::Place("Balls list", &body->transform(), {0.5f, 0.5f}, {0, -30}, {1320, 440});
  view->gameObject()->AddComponent<eng::Image>()->color = {1, 1, 1, 0.01f};
  view->gameObject()->AddComponent<eng::Mask>();
  auto* scroll = view->gameObject()->AddComponent<eng::ScrollRect>();
  scroll->vertical = false;
  scroll->movementType = eng::MovementType::Unrestricted;
  auto* content = ui::Place("Content", &view->transform(), {0.5f, 0.5f}, {0, 0}, {kItemSize, 440});
  scroll->content = content;
  auto* list = content->gameObject()->AddComponent<SnapScrolling>();
  list->isStatic = true;
  list->panOffset = kItemGap;
  list->snapSpeed = 10;
  list->scaleOffset = 1;
  list->scaleSpeed = 10;
  list->scrollRect = scroll;
  // The same looks, in the same order, as the ball wears.
  const std::vector<const eng::Sprite*> looks = eng::Sprites::LoadFolder("art/balls");
  for (size_t i = 0; i < looks.size(); ++i) {
    Item(&content->transform(), int(i), looks[i]);
    list->instPans.emplace_back(content->transform().GetChild(int(i))->gameObject());
  }
  list->panCount = int(looks.size());
  scroll->onBeginDrag.Add([list](const eng::PointerEventData&) { list->Scrolling(true); });
  scroll->onEndDrag.Add([list](const eng::PointerEventData&) { list->Scrolling(false); });

  root->transform().SetLocalPosition({0, panel->hidden_y, 0});
  root->gameObject()->SetActive(false);
}

void BuildRewardButton(eng::GameObject* win_screen) {
  // Hidden from its first frame while no rewarded video can play.
  eng::GameObject::Create("Reward button", &win_screen->transform())->AddComponent<RewardButton>();
}

}  // namespace app::playground
