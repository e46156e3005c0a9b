// A small sequencer: tracks of clips placed on a time line (start, duration, clip-in,
// speed, weight), whose behaviours are told when a clip starts, every frame while it
// runs, and when it pauses or ends. A director plays, pauses and scrubs one timeline.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace eng::timeline {

class Director;

// What a behaviour is told each time: the clip's blend weight, its own time in seconds
// (clip-in and speed applied), and whether the time was set by hand (scrubbing).
struct FrameInfo {
  float weight = 1;
  double localTime = 0;
  bool scrubbing = false;
};

// The run-time side of one clip.
class ClipBehaviour {
 public:
  virtual ~ClipBehaviour() = default;
  virtual void OnClipPlay(const FrameInfo&) {}
  virtual void ProcessFrame(const FrameInfo&) {}
  virtual void OnClipPause(const FrameInfo&) {}
};

// What a clip holds; makes the clip's behaviour when the director builds its graph.
class ClipAsset {
 public:
  virtual ~ClipAsset() = default;
  virtual std::string name() const { return "Clip"; }
  // Seconds; the clip's natural length.
  virtual double duration() const { return 5; }
  // Null gives an empty clip.
  virtual std::shared_ptr<ClipBehaviour> CreatePlayable(const Director& director) = 0;
};

struct TimelineClip {
  double start = 0;      // seconds on the time line
  double duration = 5;   // seconds on the time line
  double clipIn = 0;     // seconds skipped at the clip's start
  double timeScale = 1;  // speed
  float weight = 1;
  std::string displayName;
  std::shared_ptr<ClipAsset> asset;

  double end() const { return start + duration; }
  bool Contains(double t) const { return t >= start && t < end(); }
  double LocalTime(double t) const { return clipIn + (t - start) * timeScale; }
};

class Track {
 public:
  virtual ~Track() = default;
  // The director builds its graph: the track may prepare its clips first.
  virtual void OnEnable(const Director&) {}
  std::string name;
  std::vector<TimelineClip> clips;
};

struct Timeline {
  std::string name;
  std::vector<std::shared_ptr<Track>> tracks;
  double duration() const;
};

enum class DirectorUpdateMode { GameTime, UnscaledGameTime };

class Director final : public Component {
 public:
  std::shared_ptr<Timeline> asset;
  DirectorUpdateMode timeUpdateMode = DirectorUpdateMode::GameTime;

  void Play();
  // Holds the time; running clips are paused.
  void Pause();
  // Back to the start; running clips are paused and the graph is dropped.
  void Stop();
  // Scrubs: moves the time by hand and evaluates the clips there without starting them.
  void SetTime(double seconds);
  double time() const { return time_; }
  bool isPlaying() const { return playing_; }

 protected:
  void Update() override;
  void OnDisable() override { Stop(); }

 private:
  struct Slot {
    const TimelineClip* clip;
    std::shared_ptr<ClipBehaviour> behaviour;
    bool running = false;
  };
  void Build();
  void Evaluate(bool scrubbing);
  void PauseAll();

  std::vector<Slot> slots_;
  double time_ = 0;
  bool playing_ = false, built_ = false;
};

}  // namespace eng::timeline
