// The ordered sorting layers: renderers on a later layer draw over those on an earlier one.
// A layer keeps its id while its place in the order changes; "Default" (id 0) always exists.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng::SortingLayers {

// Sets the order, first drawn first. Names seen before keep their ids, new names get new
// ones; a list without "Default" gets it at the front. Empty and repeated names are skipped.
void Set(const std::vector<std::string>& names_in_order);

int count();
std::vector<std::string> names();        // in draw order
int NameToID(std::string_view name);     // -1 for a layer not in the order
std::string IDToName(int id);            // "" for a layer not in the order
int IndexOfID(int id);                   // place in the draw order, -1 when not in the order
int IndexOfName(std::string_view name);  // -1 when not in the order
bool IsValid(int id);

// The place a renderer on layer `id` draws at: a layer not in the order draws as "Default".
int DrawIndexOfID(int id);

}  // namespace eng::SortingLayers
