// The audio layer's part of the frame: voices go to the loudest sounds under way, virtual
// sounds keep their time, the loopback mix is rendered on the virtual clock, and sounds
// that have played out stop. Sources and buses call in when something changes.
#pragma once

#include "engine/core/engine.h"

namespace eng {

class AudioSource;

class AudioSystem final : public EngineSystem {
 public:
  // Joins the frame loop and opens the output, once per engine run.
  static void Ensure();
  // A source starts or resumes: it joins the sounds under way.
  static void Join(AudioSource& source);
  // A source stops or pauses: it gives up its voice and keeps its position.
  static void Leave(AudioSource& source);
  // Hands out voices again after a pause, pitch or start changed who needs one.
  static void Arrange();
  // Pushes source and bus gains to the voices.
  static void RefreshGains();
  // Every sound gives up its voice before the output closes; they carry on virtually.
  static void DropVoices();

  void FrameEnd() override;
  void Shutdown() override;

 private:
  static void Attach(AudioSource& source);
  static void Detach(AudioSource& source);
  static void Finish(AudioSource& source);
  static void Advance(AudioSource& source, double seconds);
};

}  // namespace eng
