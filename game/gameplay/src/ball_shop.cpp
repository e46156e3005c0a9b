/*
 * Keeps the coins, the owned looks and the selected look in the preferences, so there is no second
 * copy to keep in step. Buy and Select write, save and then emit Changed, which makes an enabled
 * BallController reread its look.
 */
#include "game/gameplay/ball_shop.h"

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/prefs.h"
#include "game/gameplay/balls_panel.h"

namespace BallShop {

namespace {
constexpr char kSelectedKey[] = "Ball_Selected_Id";
constexpr char kCoinsKey[] = "Coins";
// Looks probed for the dump; the scene has fewer.
constexpr int kMaxLooks = 64;
}  // namespace

std::string OwnedKey(int id) { return "Ball_" + std::to_string(id); }

bool IsOwned(int id) { return eng::Prefs::GetInt(OwnedKey(id), 0) == 1; }
int Coins() { return eng::Prefs::GetInt(kCoinsKey, 0); }
int SelectedId() { return eng::Prefs::GetInt(kSelectedKey, 0); }

void OwnFirstLook() {
  // The key's presence is tested, not its value, so the write happens once. Id 0 is also what
  // SelectedId returns by default.
  if (eng::Prefs::HasKey(OwnedKey(0))) return;
  eng::Prefs::SetInt(OwnedKey(0), 1);
  eng::Prefs::Save();
}

bool Buy(int id, int price) {
  const int coins = Coins();
  // A negative price would add coins, so it is refused. With 50 coins, a price of 30 leaves 20,
  // and a price of 60 changes nothing.
  if (price < 0 || coins < price) return false;
  eng::Prefs::SetInt(kCoinsKey, coins - price);
  eng::Prefs::SetInt(OwnedKey(id), 1);
  eng::Prefs::Save();
  Changed.Emit();
  return true;
}

bool Select(int id) {
  const bool owned = IsOwned(id);
  // A look that is not owned leaves the selection alone, yet listeners are still told.
  if (owned) eng::Prefs::SetInt(kSelectedKey, id);
  eng::Prefs::Save();
  Changed.Emit();
  return owned;
}

void RegisterDump() {
  eng::Engine::AddDumpSection("shop", [] {
    nlohmann::json owned = nlohmann::json::array();
    for (int id = 0; id < kMaxLooks; ++id)
      if (IsOwned(id)) owned.push_back(id);
    auto* panel = BallsPanel::Instance();
    return nlohmann::json{{"coins", Coins()},
                          {"owned", owned},
                          {"selected", SelectedId()},
                          {"panel_shown", panel && panel->isVisible}};
  });
}

}  // namespace BallShop
