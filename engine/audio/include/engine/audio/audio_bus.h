// Named output groups: a gain stage that multiplies the volume of every source sent to it,
// so a whole group (effects, voice, music) turns up, down or silent at once.
#pragma once

#include <string>
#include <string_view>

namespace eng {

class AudioBus {
 public:
  // The bus of that name, made on first use; buses live as long as the program.
  static AudioBus* Get(std::string_view name);
  // Null when no bus of that name was made.
  static AudioBus* Find(std::string_view name);

  const std::string& name() const { return name_; }
  float volume() const { return volume_; }
  void set_volume(float volume);  // 0..1; out-of-range values are clamped, NaN ignored

 private:
  explicit AudioBus(std::string_view name) : name_(name) {}
  std::string name_;
  float volume_ = 1;
};

}  // namespace eng
