/*
 * Wraps OpenAL: opens a sound device or, when the engine runs on a fixed step, a loopback
 * renderer, and keeps a pool of voices made up front. The calls share one per-process State;
 * AudioSystem opens the output, acquires, starts and releases voices, and pulls the loopback mix
 * through Render. Samples are uploaded when a clip first starts, and the buffer id is cached in
 * the clip with the generation of the output that made it, so ids from a closed output are not
 * reused.
 */
#include "engine/audio/audio_output.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio_system.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"

namespace eng {

// Reaches a clip's cached output buffer.
struct AudioClipBuffer {
  static uint32_t& id(const AudioClip& c) { return c.buffer_; }
  static uint32_t& generation(const AudioClip& c) { return c.buffer_generation_; }
};

namespace AudioOutput {
namespace {

struct State {
  AudioOutputSettings settings;
  AudioOutputMode mode = AudioOutputMode::None;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  // voices lists every source made and free_voices those not handed out; the difference in size is
  // the number in use.
  std::vector<ALuint> voices, free_voices, buffers;
  std::vector<float> mix;  // loopback: one frame's worth of interleaved stereo
  // The fraction of a frame left over from the last Render, carried into the next.
  double pending_frames = 0;
  int rate = 0;
  uint32_t generation = 1;  // buffers of an older output are gone
  float listener_gain = 1;
  bool has_disconnect = false;
  MixListener listener;
};

State& S() { return ProcessState::Get<State>(); }

// Opens a renderer that writes the mix to memory. On failure the device may stay open; Open then
// calls Close, which frees it.
bool OpenLoopback(State& s) {
  int rate = std::clamp(s.settings.loopback_rate, 8000, 192000);
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
  s.device = alcLoopbackOpenDeviceSOFT(nullptr);
  if (!s.device) return false;
  if (!alcIsRenderFormatSupportedSOFT(s.device, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT))
    return false;
  // No limiter and no head-related filtering: the mix is the plain sum of the voices.
  // clang-format off
  const ALCint attributes[] = {
      ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
      ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
      ALC_FREQUENCY, rate,
      ALC_HRTF_SOFT, ALC_FALSE,
      ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE,
      0};
  // clang-format on
  s.context = alcCreateContext(s.device, attributes);
  if (!s.context) return false;
  s.rate = rate;
  double frame_seconds = std::max(Engine::options().fixed_dt, 1.0 / 60);
  // At a step of 0.02 s and 48000 Hz this is 960 + 2 frames, or 1924 floats. The spare frames
  // leave room for the carried fraction; Render splits anything longer into chunks.
  s.mix.assign(size_t(std::ceil(frame_seconds * rate) + 2) * 2, 0.f);
  return true;
}

bool OpenDevice(State& s) {
  s.device = alcOpenDevice(nullptr);
  if (!s.device) return false;
  const ALCint attributes[] = {ALC_HRTF_SOFT, ALC_FALSE, 0};
  s.context = alcCreateContext(s.device, attributes);
  if (!s.context) return false;
  ALCint rate = 0;
  alcGetIntegerv(s.device, ALC_FREQUENCY, 1, &rate);
  s.rate = rate;
  // Kept because Connected may ask for ALC_CONNECTED only where the extension exists.
  s.has_disconnect = alcIsExtensionPresent(s.device, "ALC_EXT_disconnect");
  return true;
}

void MakeVoices(State& s) {
  bool direct = alIsExtensionPresent("AL_SOFT_direct_channels");
  for (int i = 0; i < std::max(0, s.settings.voices); ++i) {
    // Clears an older error, which would otherwise pass for a failure of the call below.
    alGetError();
    ALuint v = 0;
    alGenSources(1, &v);
    // The implementation may offer fewer sources than asked for; the output goes on with those it
    // has.
    if (alGetError() != AL_NO_ERROR) break;
    // Flat 2D sound: every voice sits on the listener, stereo clips keep their channels.
    alSourcei(v, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(v, AL_POSITION, 0, 0, 0);
    alSourcef(v, AL_ROLLOFF_FACTOR, 0);
    if (direct) alSourcei(v, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    s.voices.push_back(v);
  }
  // Handed out from the back: the first voice goes first.
  s.free_voices.assign(s.voices.rbegin(), s.voices.rend());
}

}  // namespace

void Configure(const AudioOutputSettings& settings) {
  // Must come before Close, because it reads each sound's position from its voice. It also marks
  // the output as due, so the next Ensure or FrameEnd opens it with the new settings.
  AudioSystem::DropVoices();
  internal::Close();
  S().settings = settings;
}

const AudioOutputSettings& settings() { return S().settings; }
AudioOutputMode mode() { return S().mode; }
int voiceCount() { return int(S().voices.size()); }
int voicesInUse() { return int(S().voices.size() - S().free_voices.size()); }
int sampleRate() { return S().rate; }
void SetMixListener(MixListener listener) { S().listener = std::move(listener); }

namespace internal {

bool Open() {
  State& s = S();
  // A repeated call keeps the open output and its voices.
  if (s.mode != AudioOutputMode::None) return true;
  if (!s.settings.use_device) return false;
  bool loopback = Engine::options().fixed_dt > 0;
  bool ok = loopback ? OpenLoopback(s) : OpenDevice(s);
  if (ok) ok = alcMakeContextCurrent(s.context);
  if (!ok) {
    log::Warning(loopback ? "audio: no loopback renderer; sounds play silently"
                          : "audio: no sound device; sounds play silently");
    Close();
    return false;
  }
  s.mode = loopback ? AudioOutputMode::Loopback : AudioOutputMode::Device;
  s.pending_frames = 0;
  // The gain may have been set while no output was open.
  alListenerf(AL_GAIN, s.listener_gain);
  MakeVoices(s);
  log::Info("audio: " + std::string(loopback ? "loopback" : "device") + " output at " +
            std::to_string(s.rate) + " Hz with " + std::to_string(s.voices.size()) + " voices");
  return true;
}

// Also cleans up after a failed Open, so the context and the device are each tested on their own.
void Close() {
  State& s = S();
  if (s.context) {
    // The al calls below act on the current context.
    alcMakeContextCurrent(s.context);
    // Sources go first, since a buffer still attached to a source cannot be deleted.
    if (!s.voices.empty()) alDeleteSources(ALsizei(s.voices.size()), s.voices.data());
    if (!s.buffers.empty()) alDeleteBuffers(ALsizei(s.buffers.size()), s.buffers.data());
    // A context must not be current when it is destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(s.context);
  }
  if (s.device) alcCloseDevice(s.device);
  s.context = nullptr;
  s.device = nullptr;
  s.voices.clear();
  s.free_voices.clear();
  s.buffers.clear();
  s.mix.clear();
  s.rate = 0;
  s.has_disconnect = false;
  // Makes the buffer ids cached in clips stale. An attempt that never finished opening uploaded
  // nothing, so it does not count.
  if (s.mode != AudioOutputMode::None) ++s.generation;
  s.mode = AudioOutputMode::None;
}

bool isOpen() { return S().mode != AudioOutputMode::None; }

bool Connected() {
  State& s = S();
  // Without the extension a loss cannot be noticed, so the output counts as connected.
  if (!s.has_disconnect) return true;
  ALCint connected = ALC_TRUE;
  alcGetIntegerv(s.device, ALC_CONNECTED, 1, &connected);
  return connected == ALC_TRUE;
}

void SetListenerGain(float gain) {
  State& s = S();
  // Stored even while closed, for the next Open.
  s.listener_gain = gain;
  if (isOpen()) alListenerf(AL_GAIN, gain);
}

int Render(double seconds) {
  State& s = S();
  if (s.mode != AudioOutputMode::Loopback || s.mix.empty()) return 0;
  // At 44100 Hz a step of 1/64 s is 689.0625 frames: 689 are rendered and 0.0625 is carried, so
  // every 16th call renders 690 and no time is lost.
  s.pending_frames += std::max(0.0, seconds) * s.rate;
  int frames = int(s.pending_frames);
  s.pending_frames -= frames;
  int chunk = int(s.mix.size() / 2);
  for (int done = 0; done < frames;) {
    int n = std::min(chunk, frames - done);
    alcRenderSamplesSOFT(s.device, s.mix.data(), n);
    // The samples hold only during the call, as the next chunk overwrites them.
    if (s.listener) s.listener(std::span<const float>(s.mix.data(), size_t(n) * 2), n);
    done += n;
  }
  return frames;
}

uint32_t AcquireVoice() {
  State& s = S();
  // OpenAL never names a source 0, so 0 can stand for no voice.
  if (s.free_voices.empty()) return 0;
  ALuint v = s.free_voices.back();
  s.free_voices.pop_back();
  return v;
}

void ReleaseVoice(uint32_t voice) {
  State& s = S();
  // Once the output has closed, its voices are already deleted and must not enter the new pool.
  if (!voice || !isOpen()) return;
  alSourceStop(voice);
  alSourcei(voice, AL_BUFFER, 0);  // a clip's buffer can then be deleted
  s.free_voices.push_back(voice);
}

namespace {
ALuint BufferFor(const AudioClip& clip) {
  State& s = S();
  uint32_t& id = AudioClipBuffer::id(clip);
  uint32_t& generation = AudioClipBuffer::generation(clip);
  // Both tests are needed: an id from an older generation may by now name another clip's buffer.
  if (generation == s.generation && id) return id;
  alGetError();
  ALuint b = 0;
  alGenBuffers(1, &b);
  if (alGetError() != AL_NO_ERROR) return 0;
  // Mono goes up as stereo: played through direct channels it keeps its full level on both
  // sides, where a mono voice would be panned to the centre and sound quieter.
  const std::vector<int16_t>& data = clip.data();
  std::vector<int16_t> doubled;
  if (clip.channels() == 1) {
    doubled.resize(data.size() * 2);
    // Samples 5, -3 become 5, 5, -3, -3.
    for (size_t i = 0; i < data.size(); ++i) doubled[2 * i] = doubled[2 * i + 1] = data[i];
  }
  const std::vector<int16_t>& upload = clip.channels() == 1 ? doubled : data;
  alBufferData(b, AL_FORMAT_STEREO16, upload.data(), ALsizei(upload.size() * sizeof(int16_t)),
               clip.frequency());
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &b);
    return 0;
  }
  // Listed so that Close can delete it even if the clip lives on.
  s.buffers.push_back(b);
  id = b;
  generation = s.generation;
  return b;
}
}  // namespace

bool StartVoice(uint32_t voice, const AudioClip& clip, double position, float gain, float pitch,
                bool loop) {
  ALuint buffer = BufferFor(clip);
  if (!buffer) return false;
  // OpenAL refuses a new buffer on a playing source.
  alSourceStop(voice);
  alSourcei(voice, AL_BUFFER, ALint(buffer));
  alSourcef(voice, AL_GAIN, gain);
  alSourcef(voice, AL_PITCH, pitch);
  alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  // Needs the buffer in place, since the offset is checked against it, and comes before the play
  // call so the sound starts there.
  SetVoicePosition(voice, position);
  alSourcePlay(voice);
  return true;
}

void SetVoiceGain(uint32_t voice, float gain) { alSourcef(voice, AL_GAIN, gain); }
void SetVoicePitch(uint32_t voice, float pitch) { alSourcef(voice, AL_PITCH, pitch); }
void SetVoiceLoop(uint32_t voice, bool loop) {
  alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void SetVoicePosition(uint32_t voice, double position) {
  // The offset counts frames, not single samples, so it is the same number for a mono clip and its
  // doubled upload.
  alSourcei(voice, AL_SAMPLE_OFFSET, ALint(std::max(0.0, position)));
}

double VoicePosition(uint32_t voice) {
  ALfloat offset = 0;
  alGetSourcef(voice, AL_SAMPLE_OFFSET, &offset);
  return offset;
}

bool VoiceEnded(uint32_t voice) {
  // Starting from stopped means a failed query counts as ended.
  ALint state = AL_STOPPED;
  alGetSourcei(voice, AL_SOURCE_STATE, &state);
  return state == AL_STOPPED;
}

void ForgetBuffer(const AudioClip& clip) {
  State& s = S();
  uint32_t id = AudioClipBuffer::id(clip);
  // A buffer of an older generation went with its output, and its id may since have been given out
  // again.
  if (!id || AudioClipBuffer::generation(clip) != s.generation || !isOpen()) return;
  ALuint b = id;
  alDeleteBuffers(1, &b);
  std::erase(s.buffers, b);
}

}  // namespace internal
}  // namespace AudioOutput
}  // namespace eng
