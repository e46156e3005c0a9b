// Inside the tweening library: the pooled tween records, the engine system that advances
// them, and the playback steps shared by the handles and the library's functions.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/generations.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"

namespace eng::tween_detail {

constexpr uint32_t kNone = 0xffffffffu;

// Up to four channels: a float, a Vec2, a Vec3 or a Color.
struct Values {
  float v[4] = {0, 0, 0, 0};
};

inline Values ToValues(float f) { return {{f, 0, 0, 0}}; }
inline Values ToValues(Vec2 v) { return {{v.x, v.y, 0, 0}}; }
inline Values ToValues(Vec3 v) { return {{v.x, v.y, v.z, 0}}; }
inline Values ToValues(Color c) { return {{c.r, c.g, c.b, c.a}}; }

template <class T>
struct Access {
  std::function<T()> get;
  std::function<void(T)> set;
};
using Accessor =
    std::variant<std::monostate, Access<float>, Access<Vec2>, Access<Vec3>, Access<Color>>;

// A tween or callback placed on a sequence's timeline.
struct Child {
  float start = 0;        // seconds into one loop of the sequence
  uint32_t slot = kNone;  // the tween; kNone for a callback
  std::function<void()> callback;
};

struct Slot {
  uint32_t generation = 0;
  bool pooled_as_sequence = false;  // which pool the record returns to
  bool in_use = false;
  bool is_sequence = false;
  bool killed = false;

  Handle<Object> target;
  bool has_int_id = false;
  int int_id = 0;
  std::string string_id;
  uint32_t parent = kNone;  // the sequence playing this tween

  float duration = 0;  // one loop, seconds
  int loops = 1;       // -1: endless
  LoopType loop_type = LoopType::Restart;
  float delay = 0, delay_elapsed = 0;
  bool delay_done = true;
  TweenClock clock = TweenClock::Scaled;
  bool auto_kill = true;

  int64_t loop = 0;  // the position: loop index and seconds into it
  float local = 0;
  bool started = false, playing = true, complete = false;

  Accessor access;
  Values given, start, end, change;
  Ease ease = Ease::OutQuad;
  bool relative = false, from = false;
  bool punch = false;
  int swings = 1;
  float elasticity = 1;

  std::vector<Child> children;  // sorted by start
  float last_added_at = 0;      // where Join places the next tween
  bool fire_callbacks_at_start = false;

  std::function<void()> on_start, on_play, on_pause, on_update, on_step_complete, on_complete,
      on_kill;
};

class Store final : public EngineSystem {
 public:
  // The one store, process state.
  static Store& Get();

  // The live record behind a handle, or null.
  Slot* Find(Ref r);
  Slot& At(uint32_t index) { return *slots_[index]; }
  Ref RefOf(uint32_t index) const { return {index, slots_[index]->generation}; }

  uint32_t Create(bool sequence);
  void Reserve(int tweens, int sequences);
  TweenSettings& settings() { return settings_; }
  const std::vector<uint32_t>& roots() const { return roots_; }

  // Kills a root tween: completes it first when asked; runs its kill callback unless quiet.
  void Kill(uint32_t index, bool complete, bool quiet = false);
  void KillAllQuietly();
  void Complete(uint32_t index);
  // Drops the root above `index` because a target died or a setter failed.
  void Drop(uint32_t index);

  // Defers freeing records while callbacks run, so no record moves under a caller.
  struct Batch {
    Batch() { ++Get().batch_depth_; }
    ~Batch() {
      if (--Get().batch_depth_ == 0) Get().Flush();
    }
  };

  void FrameStart() override;
  void FixedStep() override;
  void Shutdown() override;

 private:
  void Register();
  void Advance(uint32_t index, float dt);
  void Free(uint32_t index);
  void Flush();

  std::vector<std::unique_ptr<Slot>> slots_;
  std::vector<uint32_t> free_tweens_, free_sequences_;
  std::vector<uint32_t> roots_;   // playing at the top level, in the order made
  std::vector<uint32_t> doomed_;  // killed roots waiting to be freed
  int batch_depth_ = 0;
  bool registered_ = false;
  TweenSettings settings_;
  Generations generations_;
};

// Playback, in tween_playback.cpp.
uint32_t RootOf(uint32_t index);
float FullDuration(const Slot& t);  // infinite when endless
bool StartUp(uint32_t index, bool silent);
// Moves a tween to (loop, local), running what lies between; `silent` skips callbacks.
void MoveTo(uint32_t index, int64_t loop, float local, bool silent);
// Moves a root tween on by `dt` seconds of its clock.
void MoveBy(uint32_t index, float dt);
// Back to the start without callbacks.
void Rewind(uint32_t index);
bool AtEnd(const Slot& t);
// Marks a root complete: its callback, then its kill when it auto-kills.
void Finish(uint32_t index);
// The tweened value through the getter and setter; false (and the tween dropped) when the
// target is gone or they throw.
bool ReadValue(uint32_t index, Values& out);
bool WriteValue(uint32_t index, const Values& v);
// Writes the value for the tween's position.
void RenderLeaf(uint32_t index);
// Runs a user callback; an exception is logged and goes no further.
void Call(const std::function<void()>& fn);
// True when the tween and everything in it still has its target (or never had one).
bool TargetsAlive(const Slot& t);

// Control of root tweens, in tween.cpp; each returns whether it changed anything.
bool PlayRoot(uint32_t index);
bool PauseRoot(uint32_t index);

}  // namespace eng::tween_detail
