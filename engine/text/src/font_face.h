// Opened font files: each file is read once into a HarfBuzz font (shaping and character
// look-ups, in font units) and, when first rasterised, a FreeType face over the same bytes.
#pragma once

#include <cstdint>
#include <string>

struct hb_font_t;
struct FT_FaceRec_;

namespace eng {

struct FontFace {
  std::string path;
  int index = 0;  // the face within a collection file
  hb_font_t* hb = nullptr;
  FT_FaceRec_* ft = nullptr;  // opened by FreeTypeFace()
  int ftPixelSize = 0;        // the size ft is set to
  float unitsPerEm = 1000;
  float ascender = 0, descender = 0, lineGap = 0;  // in em; descender counts downwards

  // The glyph of `c`, 0 when the face has none.
  uint32_t GlyphOf(char32_t c) const;
};

namespace FontFaces {

// The id of the face in `path`, read on first use; -1 when the file cannot be read, which
// is logged once per file.
int Open(const std::string& path, int index = 0);
FontFace& Get(int id);
// Differs from the stamp of every earlier registry: ids of an earlier one mean nothing now.
uint32_t stamp();
// The FreeType face of `id` set to `pixel_size`; null when FreeType cannot read it.
FT_FaceRec_* FreeTypeFace(int id, int pixel_size);

}  // namespace FontFaces

}  // namespace eng
