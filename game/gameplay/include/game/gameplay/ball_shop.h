// The ball looks the player owns and has chosen, kept in the stored preferences, and the
// notice every shop item and the live ball listen to after a buy or a choice.
#pragma once

#include <string>

#include "engine/core/signal.h"

namespace BallShop {

// "Ball_" and the look's ID: 1 once the look is owned.
std::string OwnedKey(int id);
bool IsOwned(int id);
int Coins();
int SelectedId();
// Look 0 is owned from the first start.
void OwnFirstLook();
// Spends `price` stored coins on the look; false, and nothing changes, when they fall short.
bool Buy(int id, int price);
// Chooses an owned look; false, and the choice stays, for a look not owned. Saves and
// announces in either case so every item refreshes.
bool Select(int id);

struct ChangedTag;
// Raised after any buy or choice.
inline constexpr eng::ProcessSignal<ChangedTag> Changed{};

// The `shop` section of the state dump: coins, owned looks, selected look, panel shown.
void RegisterDump();

}  // namespace BallShop
