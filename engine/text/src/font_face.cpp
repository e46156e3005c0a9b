/*
 * Keeps opened fonts in one registry and hands out integer ids, each the index of its face in a
 * vector that only grows. Open() answers from the key map or reads the font through HarfBuzz, and
 * GlyphOf() then needs nothing else. FreeTypeFace() adds the FreeType side on first demand. Get()
 * and FreeTypeFace() index the vector without a check, so they need an id of 0 or more from the
 * current registry.
 */
#include "font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/generations.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"

namespace eng {
namespace {

struct Registry {
  FT_Library freetype = nullptr;
  std::vector<std::unique_ptr<FontFace>> faces;
  std::unordered_map<std::string, int> ids;  // "path#index" -> id, or -1 for a bad file
  Generations stamp;  // its first() tells this registry from every earlier one

  // The order matters: FreeType faces read bytes held by the HarfBuzz font and belong to the
  // library, so each goes before both.
  ~Registry() {
    for (auto& face : faces) {
      if (face->ft) FT_Done_Face(face->ft);
      hb_font_destroy(face->hb);
    }
    if (freetype) FT_Done_FreeType(freetype);
  }
};

Registry& R() { return ProcessState::Get<Registry>(); }

std::unique_ptr<FontFace> Read(const std::string& path, int index) {
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
  if (!blob) return nullptr;
  // As unsigned, a negative index becomes huge, so this one test rejects it along with an index
  // past the last face.
  if (unsigned(index) >= hb_face_count(blob)) {
    hb_blob_destroy(blob);
    return nullptr;
  }
  hb_face_t* hb_face = hb_face_create(blob, unsigned(index));
  hb_blob_destroy(blob);  // the face holds it
  auto face = std::make_unique<FontFace>();
  face->path = path;
  face->index = index;
  face->hb = hb_font_create(hb_face);  // scaled in font units
  hb_face_destroy(hb_face);
  face->unitsPerEm = float(hb_face_get_upem(hb_font_get_face(face->hb)));
  hb_font_extents_t extents{};
  hb_font_get_h_extents(face->hb, &extents);
  face->ascender = float(extents.ascender) / face->unitsPerEm;
  // HarfBuzz gives a descender below the baseline as negative: -200 at 1000 units per em becomes
  // 0.2.
  face->descender = float(-extents.descender) / face->unitsPerEm;
  face->lineGap = float(extents.line_gap) / face->unitsPerEm;
  return face;
}

}  // namespace

uint32_t FontFace::GlyphOf(char32_t c) const {
  hb_codepoint_t glyph = 0;
  return hb_font_get_nominal_glyph(hb, c, &glyph) ? glyph : 0;
}

namespace FontFaces {

int Open(const std::string& path, int index) {
  Registry& r = R();
  std::string key = path + "#" + std::to_string(index);
  if (auto it = r.ids.find(key); it != r.ids.end()) return it->second;
  std::unique_ptr<FontFace> face = Read(path, index);
  int id = -1;
  if (face) {
    id = int(r.faces.size());
    r.faces.push_back(std::move(face));
  } else {
    log::Warning("font " + key + " cannot be read; the next font of the chain is used");
  }
  // A failure is stored as -1 too, so asking again neither reads the file nor logs.
  r.ids.emplace(std::move(key), id);
  return id;
}

FontFace& Get(int id) { return *R().faces[size_t(id)]; }

uint32_t stamp() { return R().stamp.first(); }

FT_Face FreeTypeFace(int id, int pixel_size) {
  Registry& r = R();
  FontFace& face = *r.faces[size_t(id)];
  if (!face.ft) {
    if (!r.freetype && FT_Init_FreeType(&r.freetype) != 0) return nullptr;
    unsigned length = 0;
    hb_blob_t* blob = hb_face_reference_blob(hb_font_get_face(face.hb));
    const char* data = hb_blob_get_data(blob, &length);
    hb_blob_destroy(blob);  // the hb face keeps the bytes alive as long as the FreeType face
    if (FT_New_Memory_Face(r.freetype, reinterpret_cast<const FT_Byte*>(data), FT_Long(length),
                           face.index, &face.ft) != 0) {
      face.ft = nullptr;
      return nullptr;
    }
  }
  // One FreeType face serves every size of a font, so a caller must finish with its glyph slot
  // before asking for another size.
  if (face.ftPixelSize != pixel_size) {
    if (FT_Set_Pixel_Sizes(face.ft, 0, FT_UInt(pixel_size)) != 0) return nullptr;
    face.ftPixelSize = pixel_size;
  }
  return face.ft;
}

}  // namespace FontFaces
}  // namespace eng
