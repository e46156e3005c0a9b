// The sound output under the sources: a device playing at real time, the loopback
// renderer that mixes exactly one frame's worth of samples on the virtual clock (so a run
// sounds and ends the same each time), or nothing at all when no device can be had.
// Voices are the output's playing slots; sources beyond them play virtually.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace eng {

class AudioClip;

enum class AudioOutputMode { None, Device, Loopback };

struct AudioOutputSettings {
  int voices = 32;            // real voices; more sources than this play virtually
  int loopback_rate = 48000;  // Hz mixed on the virtual clock
  bool use_device = true;     // false: no output at all, every source plays virtually
};

namespace AudioOutput {

// Takes effect when the output next opens; an open output closes now and reopens at the
// end of the frame (its sounds carry on virtually meanwhile and then take voices again).
void Configure(const AudioOutputSettings& settings);
const AudioOutputSettings& settings();

// The output opens when the first sound starts: on the virtual clock (--fixed-dt) the
// loopback renderer, otherwise the default device; None before that or without one.
AudioOutputMode mode();
int voiceCount();
int voicesInUse();
int sampleRate();  // Hz of the open output; 0 with none

// Sees each frame's mix on the virtual clock: interleaved stereo, `frames` sample frames.
using MixListener = std::function<void(std::span<const float> interleaved, int frames)>;
void SetMixListener(MixListener listener);

// The audio layer's side.
namespace internal {
bool Open();
void Close();
bool isOpen();
// False once a real device has been unplugged or lost.
bool Connected();
void SetListenerGain(float gain);
// Loopback only: mixes `seconds` of sound (carrying sample fractions over to the next
// call), hands it to the mix listener and returns the sample frames mixed.
int Render(double seconds);

// 0 when every voice is taken.
uint32_t AcquireVoice();
void ReleaseVoice(uint32_t voice);
// Starts `clip` on a voice from `position` (sample frames); false when the output cannot
// take the clip's samples.
bool StartVoice(uint32_t voice, const AudioClip& clip, double position, float gain, float pitch,
                bool loop);
void SetVoiceGain(uint32_t voice, float gain);
void SetVoicePitch(uint32_t voice, float pitch);  // above 0
void SetVoiceLoop(uint32_t voice, bool loop);
void SetVoicePosition(uint32_t voice, double position);
double VoicePosition(uint32_t voice);  // sample frames
bool VoiceEnded(uint32_t voice);       // a clip that played out
void ForgetBuffer(const AudioClip& clip);
}  // namespace internal

}  // namespace AudioOutput
}  // namespace eng
