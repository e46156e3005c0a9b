/*
 * Decides which sounds under way get a real voice and keeps time for the others, called virtual.
 * Join and Leave maintain the list of sounds; Arrange gives voices to the loudest through Attach
 * and takes them back through Detach, which saves the position. Once a frame FrameEnd opens a due
 * output, arranges, renders the loopback mix, advances virtual sounds and finishes those that have
 * played out. All of it shares one per-process State.
 */
#include "audio_system.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"

namespace eng {
namespace {

struct State {
  AudioSystem system;
  std::vector<AudioSource*> sounds;   // playing and not paused
  std::vector<AudioSource*> wanting;  // reused by Arrange
  uint64_t starts = 0;
  bool joined = false;
  // Allows one attempt to open; DropVoices sets it again.
  bool open_due = true;
  State() {
    sounds.reserve(64);
    wanting.reserve(64);
  }
};

State& S() { return ProcessState::Get<State>(); }

const char* ModeName(AudioOutputMode mode) {
  switch (mode) {
    case AudioOutputMode::Device:
      return "device";
    case AudioOutputMode::Loopback:
      return "loopback";
    default:
      return "none";
  }
}

nlohmann::json Dump() {
  int virtual_sounds = 0;
  for (AudioSource* s : S().sounds) virtual_sounds += s->isVirtual();
  return {{"output", ModeName(AudioOutput::mode())},
          {"voices", AudioOutput::voiceCount()},
          {"voices_in_use", AudioOutput::voicesInUse()},
          {"playing", S().sounds.size()},
          {"virtual", virtual_sounds}};
}

}  // namespace

void AudioSystem::Ensure() {
  State& s = S();
  // Keeps a late Play from opening the output again.
  if (Engine::isShuttingDown()) return;
  if (!s.joined) {
    s.joined = true;
    Engine::AddSystem(&s.system);
    Engine::AddDumpSection("audio", Dump);
  }
  if (s.open_due) {
    // Cleared before the attempt, so a failed open is not repeated every frame.
    s.open_due = false;
    AudioOutput::internal::Open();
  }
}

void AudioSystem::Join(AudioSource& source) {
  State& s = S();
  Ensure();
  // A restart or resume counts as a new start, so it loses a tie against sounds started earlier.
  source.start_order_ = ++s.starts;
  if (!source.in_mix_) {
    source.in_mix_ = true;
    s.sounds.push_back(&source);
  }
  if (source.voice_) {
    // A restart: the voice's old position no longer counts.
    AudioOutput::internal::ReleaseVoice(source.voice_);
    source.voice_ = 0;
  }
  Arrange();
}

void AudioSystem::Leave(AudioSource& source) {
  Detach(source);
  if (!source.in_mix_) return;
  source.in_mix_ = false;
  std::erase(S().sounds, &source);
}

void AudioSystem::Attach(AudioSource& source) {
  uint32_t voice = AudioOutput::internal::AcquireVoice();
  // With no voice free the sound stays virtual.
  if (!voice) return;
  if (!AudioOutput::internal::StartVoice(voice, *source.clip_, source.position_, source.Gain(),
                                         std::abs(source.pitch_), source.loop_)) {
    AudioOutput::internal::ReleaseVoice(voice);
    return;
  }
  source.voice_ = voice;
}

// Moves timekeeping from the voice to position_. The position has to be read before the release,
// which stops the voice and removes its buffer.
void AudioSystem::Detach(AudioSource& source) {
  uint32_t voice = source.voice_;
  if (!voice) return;
  // A voice that played out since the last frame ends its sound at the next advance.
  if (!source.loop_ && AudioOutput::internal::VoiceEnded(voice))
    source.position_ = source.clip_->samples();
  else
    source.position_ = AudioOutput::internal::VoicePosition(voice);
  AudioOutput::internal::ReleaseVoice(voice);
  source.voice_ = 0;
}

// Leaves the source in the list, so FrameEnd and Shutdown can call it while walking that list.
void AudioSystem::Finish(AudioSource& source) {
  if (source.voice_) AudioOutput::internal::ReleaseVoice(source.voice_);
  source.voice_ = 0;
  source.playing_ = source.paused_ = false;
  source.position_ = 0;
  source.in_mix_ = false;  // dropped from the list by the caller
}

void AudioSystem::Advance(AudioSource& source, double seconds) {
  double frames = source.clip_->samples();
  // Half a second at 44100 Hz and pitch 2 adds 44100 frames.
  source.position_ += seconds * source.clip_->frequency() * std::abs(source.pitch_);
  if (source.position_ < frames) return;
  // The remainder covers steps longer than the clip: position 2300 in a clip of 1000 frames
  // becomes 300.
  if (source.loop_)
    source.position_ = std::fmod(source.position_, frames);
  else
    Finish(source);
}

void AudioSystem::Arrange() {
  State& s = S();
  s.wanting.clear();
  for (AudioSource* source : s.sounds) {
    if (source->Advancing())
      s.wanting.push_back(source);
    else
      Detach(*source);  // held sounds make no sound and need no voice
  }
  size_t voices = size_t(AudioOutput::voiceCount());
  if (s.wanting.size() > voices) {
    // The loudest keep or take the voices; on a tie a sound that has one keeps it.
    std::sort(s.wanting.begin(), s.wanting.end(), [](AudioSource* a, AudioSource* b) {
      float ga = a->Gain(), gb = b->Gain();
      if (ga != gb) return ga > gb;
      if ((a->voice_ != 0) != (b->voice_ != 0)) return a->voice_ != 0;
      return a->start_order_ < b->start_order_;
    });
    // Losers give up their voices first, so that the loop below finds them free.
    for (size_t i = voices; i < s.wanting.size(); ++i) Detach(*s.wanting[i]);
  }
  for (size_t i = 0; i < std::min(voices, s.wanting.size()); ++i)
    if (!s.wanting[i]->voice_) Attach(*s.wanting[i]);
}

void AudioSystem::RefreshGains() {
  // Only levels change here; the next Arrange settles whether the new gains move a voice to
  // another sound.
  for (AudioSource* source : S().sounds)
    if (source->voice_) AudioOutput::internal::SetVoiceGain(source->voice_, source->Gain());
}

void AudioSystem::DropVoices() {
  for (AudioSource* source : S().sounds) Detach(*source);
  S().open_due = true;
}

void AudioSystem::FrameEnd() {
  State& s = S();
  if (AudioOutput::mode() == AudioOutputMode::Device && !AudioOutput::internal::Connected()) {
    log::Warning("audio: the sound device was lost; sounds play silently");
    // Saves the positions while the voices still exist, so the sounds carry on virtually.
    DropVoices();
    AudioOutput::internal::Close();
    // Undoes the flag DropVoices has just set; the lost device is not tried again until the next
    // DropVoices.
    s.open_due = false;
  }
  if (s.open_due) {
    s.open_due = false;
    AudioOutput::internal::Open();
  }
  // Comes before Render, so a sound given a voice now is heard in this frame's mix.
  Arrange();
  // On the virtual clock its exact step, so sounds end on the same frame every run.
  double fixed = Engine::options().fixed_dt;
  double seconds = fixed > 0 ? fixed : Time::unscaledDeltaTime();
  // Virtual sounds move by the whole frames really rendered, which keeps them in step with the
  // voiced ones: 689 frames at 44100 Hz, not exactly 1/64 s.
  if (AudioOutput::mode() == AudioOutputMode::Loopback)
    seconds = double(AudioOutput::internal::Render(fixed)) / AudioOutput::sampleRate();
  bool finished = false;
  for (AudioSource* source : s.sounds) {
    if (source->voice_) {
      // The output moves a voiced sound itself, so only its end is looked for.
      if (!source->loop_ && AudioOutput::internal::VoiceEnded(source->voice_)) Finish(*source);
    } else if (source->Advancing()) {
      Advance(*source, seconds);
    }
    finished |= !source->in_mix_;
  }
  // Erasing inside the loop would invalidate its iterators.
  if (finished) std::erase_if(s.sounds, [](AudioSource* source) { return !source->in_mix_; });
}

void AudioSystem::Shutdown() {
  State& s = S();
  // Runs before Close, while the voices can still be released.
  for (AudioSource* source : s.sounds) Finish(*source);
  s.sounds.clear();
  AudioOutput::internal::Close();
}

}  // namespace eng
