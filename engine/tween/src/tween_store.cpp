/*
 * Keeps the tween records in pools and drives them through time. Create takes a free record and
 * lists it in roots_, and the frame and fixed-step passes hand the live roots on their clocks to
 * Advance. Killing only marks records and queues the root in doomed_; Flush then unlists them and
 * Free returns them to their pool. Flush runs when the outermost Batch ends, so code that may run
 * callbacks opens a Batch first and can go on using its Slot references.
 */
#include "tween_store.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"

namespace eng::tween_detail {

Store& Store::Get() { return ProcessState::Get<Store>(); }

void Store::Register() {
  if (registered_) return;
  Engine::AddSystem(this);
  registered_ = true;
}

// A killed record is refused at once, though it stays in its slot until the flush; a handle from
// before the record was reused fails on the generation.
Slot* Store::Find(Ref r) {
  if (r.index == 0 || r.index >= slots_.size()) return nullptr;
  Slot& s = *slots_[r.index];
  return s.in_use && !s.killed && s.generation == r.generation ? &s : nullptr;
}

// The arguments are wanted totals, not additions. Records in use count too: with 8 tween records,
// asking for 12 makes 4 more and asking for 5 makes none.
void Store::Reserve(int tweens, int sequences) {
  if (slots_.empty()) slots_.push_back(nullptr);  // index 0 stays the empty handle
  auto grow = [this](std::vector<uint32_t>& pool, int want, bool sequence) {
    int have = 0;
    for (auto& s : slots_)
      if (s && s->pooled_as_sequence == sequence) ++have;
    for (; have < want; ++have) {
      auto slot = std::make_unique<Slot>();
      slot->generation = generations_.first();
      slot->pooled_as_sequence = sequence;
      if (sequence) slot->children.reserve(16);
      pool.insert(pool.begin(), uint32_t(slots_.size()));  // the newest are used last
      slots_.push_back(std::move(slot));
    }
  };
  grow(free_tweens_, tweens, false);
  grow(free_sequences_, sequences, true);
  size_t total = slots_.size();
  roots_.reserve(total);
  doomed_.reserve(total);
  free_tweens_.reserve(total);
  free_sequences_.reserve(total);
}

uint32_t Store::Create(bool sequence) {
  Register();
  if (slots_.empty()) Reserve(settings_.tween_capacity, settings_.sequence_capacity);
  auto& pool = sequence ? free_sequences_ : free_tweens_;
  if (pool.empty()) {
    // With 20 records of this kind, all taken, 10 are added; with fewer than 8, 4 are added.
    int tweens = 0, sequences = 0;
    for (auto& s : slots_)
      if (s) ++(s->pooled_as_sequence ? sequences : tweens);
    // Growing by half keeps the growth steps few when a scene needs more than planned.
    int more = std::max(sequence ? sequences : tweens, 8) / 2;
    if (settings_.verbose)
      log::Info(std::string("Tweens: ") + (sequence ? "sequence" : "tween") + " pool of " +
                std::to_string(sequence ? sequences : tweens) + " is full; growing by " +
                std::to_string(more));
    // The other kind passes its present count, so it does not grow.
    Reserve(sequence ? tweens : tweens + more, sequence ? sequences + more : sequences);
  }
  uint32_t index = pool.back();
  pool.pop_back();
  Slot& s = *slots_[index];
  s.in_use = true;
  s.is_sequence = sequence;
  s.ease = settings_.default_ease;
  s.auto_kill = settings_.auto_kill;
  // A new tween starts as a root; once it has a parent, the passes skip it and the next Flush
  // unlists it.
  roots_.push_back(index);
  return index;
}

// Frees the children too, since only the root of a killed tree is queued. The index goes back to
// the pool last, so a tween made while the old callbacks are destroyed cannot take this half-reset
// record.
void Store::Free(uint32_t index) {
  Slot& s = *slots_[index];
  for (const Child& c : s.children)
    if (c.slot != kNone) Free(c.slot);
  // A fresh record in place; the generation and the storage already grown stay.
  uint32_t generation = generations_.Next(s.generation);
  bool as_sequence = s.pooled_as_sequence;
  std::vector<Child> children = std::move(s.children);
  std::string string_id = std::move(s.string_id);
  children.clear();
  string_id.clear();
  s = Slot{};
  s.generation = generation;
  s.pooled_as_sequence = as_sequence;
  s.children = std::move(children);
  s.string_id = std::move(string_id);
  (as_sequence ? free_sequences_ : free_tweens_).push_back(index);
}

void Store::Flush() {
  ++batch_depth_;  // a record's callbacks may hold objects whose destruction kills tweens
  for (;;) {
    // Off the top level before any record is freed, so a reused record is listed once.
    std::erase_if(roots_, [this](uint32_t i) {
      const Slot& s = *slots_[i];
      return !s.in_use || s.killed || s.parent != kNone;
    });
    if (doomed_.empty()) break;
    // Freeing can doom more (through what the callbacks held): those wait for the next round.
    size_t n = doomed_.size();
    for (size_t i = 0; i < n; ++i)
      if (slots_[doomed_[i]]->in_use) Free(doomed_[i]);
    doomed_.erase(doomed_.begin(), doomed_.begin() + std::ptrdiff_t(n));
  }
  --batch_depth_;
}

namespace {
// Marks the whole tree, so handles to the inner tweens stop resolving together with the root's.
void MarkKilled(Store& store, uint32_t index) {
  Slot& s = store.At(index);
  s.killed = true;
  for (const Child& c : s.children)
    if (c.slot != kNone) MarkKilled(store, c.slot);
}
}  // namespace

void Store::Kill(uint32_t index, bool complete, bool quiet) {
  Batch batch;
  Slot& s = *slots_[index];
  if (s.killed) return;
  if (complete && !s.complete) {
    Complete(index);  // may kill it already, through auto-kill
    if (s.killed) return;
  }
  // Marked and queued before the callback runs, so a Kill of the same index from inside on_kill
  // returns at the first check.
  MarkKilled(*this, index);
  doomed_.push_back(index);
  if (!quiet) Call(s.on_kill);
}

void Store::KillAllQuietly() {
  Batch batch;
  // Marking runs no callbacks, so roots_ cannot change under this loop.
  for (uint32_t index : roots_) {
    if (slots_[index]->killed || slots_[index]->parent != kNone) continue;
    MarkKilled(*this, index);
    doomed_.push_back(index);
  }
}

void Store::Complete(uint32_t index) {
  Batch batch;
  Slot& s = *slots_[index];
  if (s.killed || s.complete) return;
  s.delay_done = true;
  if (!StartUp(index, false)) return;
  if (s.duration <= 0) s.complete = true;  // a tween of no length shows its end value
  // An endless tween ends at the close of its current loop; one with 3 loops ends in loop index 2.
  int64_t last = s.loops < 0 ? s.loop : s.loops - 1;
  MoveTo(index, last, s.duration, true);
  if (!s.killed) Finish(index);
}

void Store::Drop(uint32_t index) {
  // A tween inside a sequence takes the whole sequence with it, and on_kill is not called.
  uint32_t root = RootOf(index);
  if (slots_[root]->killed) return;
  if (!settings_.safe_mode)
    log::Warning("Tweens: a tween was dropped because its target was destroyed");
  else if (settings_.verbose)
    log::Info("Tweens: dropped a tween whose target was destroyed");
  Kill(root, false, true);
}

void Store::Advance(uint32_t index, float dt) {
  Slot& s = *slots_[index];
  if (!TargetsAlive(s)) {  // paused ones too: nothing may hold on to what died
    Drop(index);
    return;
  }
  if (!s.playing || s.complete) return;
  if (!s.delay_done) {
    s.delay_elapsed += dt;
    if (s.delay_elapsed < s.delay) return;
    // Time past the delay goes to the tween: a delay of 0.5 with 0.48 elapsed and a step of 0.05
    // leaves 0.03.
    dt = s.delay_elapsed - s.delay;
    s.delay_done = true;
  }
  if (!StartUp(index, false)) return;
  MoveBy(index, dt);
}

void Store::FrameStart() {
  // Keeps Flush from shortening roots_ during the pass; callbacks can still append to it, hence
  // the loop by index.
  Batch batch;
  float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
  // Tweens made during the pass wait for the next one.
  for (size_t i = 0, n = roots_.size(); i < n; ++i) {
    uint32_t index = roots_[i];
    const Slot& s = *slots_[index];
    if (s.killed || s.parent != kNone || s.clock == TweenClock::Fixed) continue;
    Advance(index, s.clock == TweenClock::Unscaled ? unscaled : scaled);
  }
}

void Store::FixedStep() {
  Batch batch;
  float dt = Time::fixedDeltaTime();
  for (size_t i = 0, n = roots_.size(); i < n; ++i) {
    uint32_t index = roots_[i];
    const Slot& s = *slots_[index];
    if (s.killed || s.parent != kNone || s.clock != TweenClock::Fixed) continue;
    Advance(index, dt);
  }
}

void Store::Shutdown() {
  KillAllQuietly();
}

}  // namespace eng::tween_detail
