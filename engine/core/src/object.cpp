/*
 * Gives each object an id made of a slot index and a generation, so that an outdated id resolves
 * to null instead of a dangling pointer. The constructor reuses the most recently freed slot or
 * appends one, and the destructor empties the slot and changes its generation before freeing it.
 */
#include "engine/core/object.h"

#include <vector>

#include "engine/core/generations.h"
#include "engine/core/process_state.h"

namespace eng {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 0;
};

struct Table {
  std::vector<Slot> slots{1};  // slot 0 is the null id
  std::vector<uint32_t> free;
  size_t live = 0;
  Generations generations;
};

Table& T() { return ProcessState::Get<Table>(); }

}  // namespace

Object::Object() {
  Table& t = T();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = uint32_t(t.slots.size());
    t.slots.push_back({nullptr, t.generations.first()});
  }
  t.slots[index].object = this;
  id_ = {index, t.slots[index].generation};
  ++t.live;
}

Object::~Object() {
  Table& t = T();
  Slot& slot = t.slots[id_.index];
  slot.object = nullptr;
  slot.generation = t.generations.Next(slot.generation);  // every old handle now misses
  t.free.push_back(id_.index);
  --t.live;
}

Object* Object::Resolve(ObjectId id) {
  if (id.index == 0) return nullptr;
  Table& t = T();
  if (id.index >= t.slots.size()) return nullptr;
  const Slot& slot = t.slots[id.index];
  // If the object in slot 5 dies and another takes the slot, the old id still says 5 but its
  // generation differs.
  return slot.generation == id.generation ? slot.object : nullptr;
}

size_t Object::LiveCount() { return T().live; }

}  // namespace eng
