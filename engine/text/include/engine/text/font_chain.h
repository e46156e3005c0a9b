// The fonts a text is drawn with: families tried in order for each script, so that every
// character finds a face that has it. The default chain is made of Debian's font packages
// (Noto for Latin, Cyrillic, Greek, Arabic, Hebrew, Devanagari and Thai; WenQuanYi Micro
// Hei, or Noto CJK or Droid where installed, for Chinese, Japanese and Korean).
//
// A font file that cannot be read is logged once and the chain goes on to the next one.
// Faces are opened on first need, so an absent file that no text reaches costs nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

enum class FontStyle : uint8_t { Normal, Bold, Italic, BoldAndItalic };

// One family's files; a style without its own file is made from the regular face by
// FreeType's emboldening and slant.
struct FontFamily {
  std::string regular{}, bold{}, italic{}, boldItalic{};
  int index = 0;  // the face within collection files (.ttc)
};

// Synthesised styles, for a face used in a style it does not have.
enum : uint8_t { kSynthBold = 1, kSynthItalic = 2 };

// A face of the chain as a text uses it.
struct FaceChoice {
  int face = -1;  // see FontFaces; -1 when no face could be read at all
  uint8_t synth = 0;
  constexpr bool operator==(const FaceChoice&) const = default;
};

class FontChain {
 public:
  // The chain of Debian's font packages.
  static const FontChain& Default();

  // Families tried first for every script, then the whole of `fallback` (if any).
  explicit FontChain(std::vector<FontFamily> first, const FontChain* fallback = &Default());
  FontChain(const FontChain&) = delete;
  FontChain& operator=(const FontChain&) = delete;

  // Adds a family to the families tried for `script` (an ICU UScriptCode).
  void AddForScript(int script, FontFamily family);

  // The face for `c` within a run of `script`: the script's families first, then every
  // family of the chain in order, then the fallback chain; the first face for the script
  // (showing .notdef) when none has it.
  FaceChoice Find(char32_t c, int script, FontStyle style) const;
  // The face whose line metrics a text of this chain uses.
  FaceChoice Primary() const;

 private:
  FontChain() = default;
  struct Family {
    FontFamily files;
    FaceChoice styles[4];  // per FontStyle, once opened
    bool opened[4] = {};
  };
  FaceChoice FaceOf(size_t family, FontStyle style) const;
  FaceChoice FindIn(const std::vector<size_t>& families, char32_t c, FontStyle style) const;
  size_t AddFamily(FontFamily family);
  const std::vector<size_t>& ForScript(int script) const;

  mutable std::vector<Family> families_;
  mutable uint32_t faces_stamp_ = 0;  // the FontFaces registry the opened faces are from
  std::vector<size_t> every_;         // the families tried for every script, in order
  std::vector<std::pair<int, std::vector<size_t>>> by_script_;
  const FontChain* fallback_ = nullptr;
};

}  // namespace eng
