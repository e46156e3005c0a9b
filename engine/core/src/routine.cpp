/*
 * Runs coroutines and other enumerators as cooperative routines kept in a table of reusable slots.
 * Launch takes a slot and runs the first step at once; Advance records what the routine waits for,
 * and the Step functions scan the table for slots whose wait is over. Handles pair a slot index
 * with a generation, so they can tell their routine from a later one in the same slot. A step or a
 * destructor may start or stop other routines, so slots are looked up again after such calls.
 */
#include "engine/core/routine.h"

#include <vector>

#include "engine/core/component.h"
#include "engine/core/generations.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"

namespace eng {

// Steps a coroutine; its current wait is the value it last awaited.
class CoroutineEnumerator final : public IEnumerator {
 public:
  explicit CoroutineEnumerator(std::coroutine_handle<Routine::promise_type> h) : h_(h) {}
  ~CoroutineEnumerator() override {
    if (h_) h_.destroy();
  }
  bool MoveNext() override {
    if (!h_ || h_.done()) return false;
    // Cleared before resuming, so a step that sets no new wait reads as a default Yield and not as
    // the previous one.
    h_.promise().current = Yield{};
    h_.resume();
    if (auto error = h_.promise().error) {
      h_.promise().error = nullptr;
      std::rethrow_exception(error);
    }
    return !h_.done();
  }
  Yield Current() const override { return h_ ? h_.promise().current : Yield{}; }

 private:
  std::coroutine_handle<Routine::promise_type> h_;
};

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::shared_ptr<IEnumerator> Routine::ToEnumerator() && {
  if (!handle_) return nullptr;
  auto e = std::make_shared<CoroutineEnumerator>(handle_);
  // The enumerator owns the coroutine now; if the handle stayed here, both destructors would
  // destroy the same frame.
  handle_ = {};
  return e;
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(Routine&& r) {
  return Wait(Yield::Nested(std::move(r).ToEnumerator()));
}

namespace {

struct Slot {
  std::shared_ptr<IEnumerator> routine;
  ObjectId host;
  bool has_host = false;
  bool alive = false;
  uint32_t generation = 0;
  Yield::Kind wait = Yield::Kind::NextFrame;
  double until = 0;
  RoutineHandle wait_for;
  int64_t last_frame = -1;
};

struct Scheduler {
  std::vector<Slot> slots{1};  // slot 0 unused: empty handles point there
  std::vector<uint32_t> free;
  size_t running = 0;
  uint64_t ended = 0;  // routines ended so far: a step that ends one may wake others
  Generations generations;
};

Scheduler& S() { return ProcessState::Get<Scheduler>(); }

void End(uint32_t index) {
  Scheduler& s = S();
  Slot& slot = s.slots[index];
  // Makes a second End on the same slot harmless: the index enters the free list once and the
  // running count drops once.
  if (!slot.alive) return;
  slot.alive = false;
  // Handles to this routine hold the old number, so they stop matching even after the slot is
  // reused.
  slot.generation = s.generations.Next(slot.generation);
  // Release after the slot is marked free: the routine's destructor may start or stop others.
  auto routine = std::move(slot.routine);
  slot.wait_for = {};
  s.free.push_back(index);
  --s.running;
  ++s.ended;
  routine.reset();
}

// The host is resolved from its id at each check, so one that no longer resolves counts as gone.
// An inactive host ends its routines too; they are not paused and do not resume when it is
// activated again.
bool HostGone(const Slot& slot) {
  if (!slot.has_host) return false;
  auto* host = static_cast<Component*>(Object::Resolve(slot.host));
  return !host || host->destroyed() || !host->gameObject()->activeInHierarchy();
}

RoutineHandle Launch(std::shared_ptr<IEnumerator> routine, ObjectId host, bool has_host);

// Runs one step of the routine in `index` and records what it waits for next.
void Advance(uint32_t index) {
  Scheduler& s = S();
  uint32_t generation = s.slots[index].generation;
  std::shared_ptr<IEnumerator> routine = s.slots[index].routine;  // kept alive through the step
  // Set before the step, so StepFrame will not step this routine a second time in the same frame.
  // A routine launched in this frame and waiting for NextFrame therefore continues in the next
  // one.
  s.slots[index].last_frame = Time::frameCount();
  bool more = false;
  try {
    more = routine->MoveNext();
  } catch (...) {
    log::CurrentException("Routine");
    more = false;
  }
  // Looked up only after the step, which may have launched routines and so moved the slots to new
  // memory.
  Slot* slot = &s.slots[index];
  if (!slot->alive || slot->generation != generation) return;  // stopped during its step
  if (!more) {
    End(index);
    return;
  }
  Yield y;
  try {
    y = routine->Current();
  } catch (...) {
    log::CurrentException("Routine");
    End(index);
    return;
  }
  slot->wait = y.kind;
  switch (y.kind) {
    case Yield::Kind::Seconds:
      // A 0.5 s wait begun at time 2.0 becomes due in the first frame pass where time reaches 2.5.
      // This is scaled time, so a time scale of 0 holds the wait.
      slot->until = double(Time::time()) + y.seconds;
      break;
    case Yield::Kind::SecondsRealtime:
      slot->until = double(Time::unscaledTime()) + y.seconds;
      break;
    // The nested routine runs its first step right here, under the same host, and the outer one
    // then waits on its handle. If the nested one is null or ends at once, its handle is not
    // running and the outer routine is due in the next frame.
    case Yield::Kind::Routine: {
      ObjectId host = slot->host;
      bool has_host = slot->has_host;
      RoutineHandle nested =
          y.routine ? Launch(std::move(y.routine), host, has_host) : RoutineHandle{};
      slot = &s.slots[index];  // Launch may have grown the table
      slot->wait = Yield::Kind::Handle;
      slot->wait_for = nested;
      break;
    }
    case Yield::Kind::Handle:
      slot->wait_for = y.handle;
      break;
    default:
      break;
  }
}

RoutineHandle Launch(std::shared_ptr<IEnumerator> routine, ObjectId host, bool has_host) {
  if (!routine) return {};
  Scheduler& s = S();
  uint32_t index;
  if (!s.free.empty()) {
    index = s.free.back();
    s.free.pop_back();
  } else {
    index = uint32_t(s.slots.size());
    s.slots.emplace_back().generation = s.generations.first();
  }
  Slot& slot = s.slots[index];
  slot.routine = std::move(routine);
  slot.host = host;
  slot.has_host = has_host;
  slot.alive = true;
  slot.wait = Yield::Kind::NextFrame;
  slot.wait_for = {};
  ++s.running;
  // Built before Advance, which may end the routine and change its generation, or grow the table
  // and leave `slot` dangling. The caller may thus receive a handle whose routine has already
  // ended.
  RoutineHandle handle(index, slot.generation);
  Advance(index);
  return handle;
}

bool Due(const Slot& slot) {
  switch (slot.wait) {
    case Yield::Kind::NextFrame:
      return true;
    case Yield::Kind::Seconds:
      return double(Time::time()) >= slot.until;
    case Yield::Kind::SecondsRealtime:
      return double(Time::unscaledTime()) >= slot.until;
    case Yield::Kind::Handle:
      return !slot.wait_for.running();
    // FixedUpdate and EndOfFrame waits are never due in the frame pass; StepFixed and
    // StepEndOfFrame pick them by their kind.
    default:
      return false;
  }
}

// Ends the routine in slot `i` when its host has gone, else steps it.
void StepOrEnd(uint32_t i) {
  if (HostGone(S().slots[i]))
    End(i);
  else
    Advance(i);
}

template <class Pred>
void StepWhere(Pred due) {
  Scheduler& s = S();
  // Slots appended during the pass are left out, as Launch has already run their first step.
  size_t count = s.slots.size();
  for (uint32_t i = 1; i < count; ++i) {
    Slot& slot = s.slots[i];
    if (!slot.alive) continue;
    if (HostGone(slot)) {
      End(i);
      continue;
    }
    if (due(slot)) Advance(i);
  }
}

}  // namespace

bool RoutineHandle::running() const {
  if (index_ == 0) return false;
  const Scheduler& s = S();
  return index_ < s.slots.size() && s.slots[index_].alive &&
         s.slots[index_].generation == generation_;
}

namespace Routines {

// A null host is allowed: the routine then runs until it ends or is stopped, whatever becomes of
// any object.
RoutineHandle Start(std::shared_ptr<IEnumerator> routine, const Component* host) {
  if (host && (host->destroyed() || !host->gameObject()->activeInHierarchy())) {
    log::Warning("Routine not started: its host '" + host->gameObject()->name() +
                 "' is inactive or destroyed");
    return {};
  }
  return Launch(std::move(routine), host ? host->id() : ObjectId{}, host != nullptr);
}

RoutineHandle Start(Routine routine, const Component* host) {
  return Start(std::move(routine).ToEnumerator(), host);
}

void Stop(RoutineHandle handle) {
  if (handle.running()) End(handle.index());
}

void StopAll(const Component* host) {
  if (!host) return;
  Scheduler& s = S();
  // The size is read on each turn because End releases the routine, whose destructor may start
  // others and grow the table.
  for (uint32_t i = 1; i < s.slots.size(); ++i)
    if (s.slots[i].alive && s.slots[i].has_host && s.slots[i].host == host->id()) End(i);
}

void Stop(const IEnumerator* routine) {
  if (!routine) return;
  Scheduler& s = S();
  for (uint32_t i = 1; i < s.slots.size(); ++i)
    if (s.slots[i].alive && s.slots[i].routine.get() == routine) End(i);
}

void Stop(const IEnumerator* routine, const Component* host) {
  if (!routine || !host) return;
  Scheduler& s = S();
  for (uint32_t i = 1; i < s.slots.size(); ++i)
    if (s.slots[i].alive && s.slots[i].routine.get() == routine && s.slots[i].has_host &&
        s.slots[i].host == host->id())
      End(i);
}

size_t RunningCount() { return S().running; }

ObjectId HostOf(RoutineHandle handle) {
  if (!handle.running()) return {};
  const Slot& slot = S().slots[handle.index()];
  return slot.has_host ? slot.host : ObjectId{};
}

void StepFrame() {
  Scheduler& s = S();
  int64_t frame = Time::frameCount();
  // Suppose slot 1 waits for slot 2. The pass finds slot 1 not due, then slot 2 ends and raises
  // the count, so the loop below runs and steps slot 1 in this same frame. The last_frame test
  // gives each routine one step at most here, so chains of waits run out.
  uint64_t ended = s.ended;
  StepWhere([frame](const Slot& slot) { return slot.last_frame < frame && Due(slot); });
  // A routine waiting for one that ended in the pass wakes in this frame too, whether the
  // pass had gone by its slot before the end or not.
  while (s.ended != ended) {
    ended = s.ended;
    for (uint32_t i = 1, count = uint32_t(s.slots.size()); i < count; ++i) {
      const Slot& slot = s.slots[i];
      if (slot.alive && slot.wait == Yield::Kind::Handle && slot.last_frame < frame && Due(slot))
        StepOrEnd(i);
    }
  }
}

// There is no last_frame test here, since several fixed steps can fall into one frame and a
// waiting routine should run in each.
void StepFixed() {
  StepWhere([](const Slot& slot) { return slot.wait == Yield::Kind::FixedUpdate; });
}

void StepEndOfFrame() {
  StepWhere([](const Slot& slot) { return slot.wait == Yield::Kind::EndOfFrame; });
}

void Reset() {
  Scheduler& s = S();
  for (uint32_t i = 1; i < s.slots.size(); ++i) End(i);
}

}  // namespace Routines
}  // namespace eng
