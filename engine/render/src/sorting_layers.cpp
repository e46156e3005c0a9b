/*
 * Keeps a process-wide table of named layers in which a name's id is its place in a list that only
 * grows, so ids stay the same when Set replaces the draw order. Lookups go from name to id and
 * from id to draw index, and give -1 for a layer outside the current order. Set keeps id 0,
 * "Default", in the order.
 */
#include "engine/render/sorting_layers.h"

#include <algorithm>

#include "engine/core/process_state.h"

namespace eng::SortingLayers {
namespace {

struct Registry {
  std::vector<std::string> names_by_id{"Default"};  // every name ever seen, by id
  std::vector<int> order{0};                        // ids in draw order
  std::vector<int> index_by_id{0};                  // -1 for ids not in the order
};

Registry& R() { return ProcessState::Get<Registry>(); }

int IdOf(std::string_view name) {
  auto& ids = R().names_by_id;
  for (size_t i = 0; i < ids.size(); ++i)
    if (ids[i] == name) return int(i);
  return -1;
}

}  // namespace

void Set(const std::vector<std::string>& names_in_order) {
  Registry& r = R();
  r.order.clear();
  for (const std::string& name : names_in_order) {
    if (name.empty()) continue;
    int id = IdOf(name);
    if (id < 0) {
      id = int(r.names_by_id.size());
      r.names_by_id.push_back(name);
    }
    if (std::find(r.order.begin(), r.order.end(), id) == r.order.end()) r.order.push_back(id);
  }
  if (std::find(r.order.begin(), r.order.end(), 0) == r.order.end())
    r.order.insert(r.order.begin(), 0);
  // Rebuilt whole, so layers left out get -1. On a new registry, Set({"Back", "Front"}) gives
  // order {0, 1, 2}; Set({"Front"}) after it gives order {0, 2} and indices {0, -1, 1}.
  r.index_by_id.assign(r.names_by_id.size(), -1);
  for (size_t i = 0; i < r.order.size(); ++i) r.index_by_id[size_t(r.order[i])] = int(i);
}

int count() { return int(R().order.size()); }

std::vector<std::string> names() {
  std::vector<std::string> out;
  for (int id : R().order) out.push_back(R().names_by_id[size_t(id)]);
  return out;
}

int IndexOfID(int id) {
  auto& index = R().index_by_id;
  return id >= 0 && size_t(id) < index.size() ? index[size_t(id)] : -1;
}

int NameToID(std::string_view name) {
  int id = IdOf(name);
  return IndexOfID(id) >= 0 ? id : -1;
}

std::string IDToName(int id) { return IndexOfID(id) >= 0 ? R().names_by_id[size_t(id)] : ""; }
int IndexOfName(std::string_view name) { return IndexOfID(IdOf(name)); }
bool IsValid(int id) { return IndexOfID(id) >= 0; }

// A dropped or unknown id draws with layer 0, which Set puts first when the caller does not name
// it.
int DrawIndexOfID(int id) {
  int index = IndexOfID(id);
  return index >= 0 ? index : IndexOfID(0);
}

}  // namespace eng::SortingLayers
