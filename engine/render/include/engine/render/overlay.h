// The immediate-mode overlay: Dear ImGui windows drawn on the SDL renderer above everything
// while enabled, fed by the engine's touches (finger 0 is the pointer) and keys.
#pragma once

#include <functional>

namespace eng::Overlay {

// Starts the overlay on the open window; without a window it stays off.
bool Init();
bool isReady();
void SetEnabled(bool enabled);
bool enabled();

// Windows are drawn each frame, in the order added, by calling ImGui inside `draw`.
int AddWindow(std::function<void()> draw);
void RemoveWindow(int id);

// Whether the overlay took the pointer this frame (the game should then ignore it).
bool wantsPointer();

}  // namespace eng::Overlay
