/*
 * Finds sound files and hands out shared clips, one per normalized path, from a per-process cache.
 * Load checks that the file exists and wraps Decode in a deferred clip, so the samples are read on
 * first use or on a preload thread. LoadFolder goes through Load and shares its cache. A file that
 * is missing or cannot be decoded is logged and gives an empty clip, not null.
 */
#include "engine/audio/audio_clips.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/process_state.h"
#include "engine/core/read_limits.h"

namespace eng::AudioClips {
namespace {

namespace fs = std::filesystem;

struct State {
  std::unordered_map<std::string, AudioClipPtr> clips;  // by resolved path
};

std::unordered_map<std::string, AudioClipPtr>& Cache() { return ProcessState::Get<State>().clips; }

std::string Resolve(std::string_view path) {
  fs::path p(path);
  if (p.is_relative()) p = fs::path(Paths::assetsPath()) / p;
  // Gives different spellings one cache key: "a/../b.wav" and "b.wav" end up the same. Symbolic
  // links are not followed.
  return p.lexically_normal().string();
}

AudioClipPtr Decode(const std::string& path, const std::string& name) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) {
    log::Error("audio: cannot read sound " + path + ": " + sf_strerror(nullptr));
    return AudioClip::Empty(name);
  }
  AudioClipPtr clip;
  // The size the header announces is checked against this before memory is set aside for it. One
  // second of stereo at 48000 Hz counts 48000 * 2 * 2 = 192000 bytes.
  const ReadLimit& limit = ReadLimits::kDecodedSound;
  if (info.channels < 1 || info.channels > 2) {
    log::Error("audio: " + path + " has " + std::to_string(info.channels) +
               " channels; only mono and stereo play");
  } else if (uint64_t(std::max<sf_count_t>(info.frames, 0)) * uint64_t(info.channels) *
                 sizeof(int16_t) >
             limit.bytes) {
    log::Error("audio: cannot read sound " + path + ": over " +
               std::to_string(limit.bytes / ReadLimits::kMiB) + " MB decoded, the limit for " +
               limit.kind);
  } else {
    std::vector<int16_t> data(size_t(std::max<sf_count_t>(info.frames, 0)) * info.channels);
    sf_count_t read = sf_readf_short(file, data.data(), info.frames);
    // Fewer frames may be read than announced; the rest would play as silence.
    data.resize(size_t(std::max<sf_count_t>(read, 0)) * info.channels);
    clip = AudioClip::Create(name, std::move(data), info.channels, info.samplerate);
    if (clip->empty()) log::Error("audio: no samples in " + path);
  }
  // The branches above fall through to here, so the file is closed whichever one ran.
  sf_close(file);
  return clip ? clip : AudioClip::Empty(name);
}

bool IsSoundFile(const fs::path& path) {
  std::string ext = path.extension().string();
  // The cast matters because tolower is undefined for negative char values.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return ext == ".wav" || ext == ".ogg" || ext == ".flac" || ext == ".aif" || ext == ".aiff";
}

}  // namespace

AudioClipPtr Load(std::string_view path) {
  std::string resolved = Resolve(path);
  auto& cache = Cache();
  if (auto it = cache.find(resolved); it != cache.end()) return it->second;
  std::string name = fs::path(resolved).stem().string();
  std::error_code ec;
  AudioClipPtr clip;
  if (!fs::is_regular_file(resolved, ec)) {
    log::Error("audio: no sound file " + resolved);
    clip = AudioClip::Empty(name);
  } else {
    // Decoding waits for the clip's first use, so a scene pays for the sounds it plays.
    clip = AudioClip::Deferred(name, [resolved, name] { return Decode(resolved, name); });
  }
  // The empty clip of a missing file is cached too, so its error is logged once and a file that
  // appears there later is not picked up.
  cache.emplace(resolved, clip);
  return clip;
}

std::vector<AudioClipPtr> LoadFolder(std::string_view folder) {
  std::string resolved = Resolve(folder);
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(resolved, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && IsSoundFile(it->path())) files.push_back(it->path());
  // Files found before the error are still loaded.
  if (ec) log::Error("audio: cannot read the sound folder " + resolved + ": " + ec.message());
  // Directory order is unspecified; sorting gives the same order on every run.
  std::sort(files.begin(), files.end());
  std::vector<AudioClipPtr> clips;
  for (auto& f : files) clips.push_back(Load(f.string()));
  return clips;
}

}  // namespace eng::AudioClips
