/*
 * Picks a font face for a character by trying families in order and opening their files on demand.
 * Find walks the chain and its fallbacks, FindIn tests one list of families for coverage, and
 * FaceOf turns a family and a style into an opened face, remembering the answer. Families live
 * once in families_; every_ and the lists in by_script_ hold indices into it, so entries may be
 * added but not removed or reordered.
 */
#include "engine/text/font_chain.h"

#include <unicode/uscript.h>

#include <algorithm>

#include "font_face.h"

namespace eng {
namespace {

const std::string kNoto = "/usr/share/fonts/truetype/noto/";
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";

// Without italics the two italic paths stay empty, which FaceOf takes as a style the family lacks.
FontFamily Noto(const std::string& name, bool italics) {
  std::string base = kNoto + name;
  FontFamily f{base + "-Regular.ttf", base + "-Bold.ttf", "", ""};
  if (italics) {
    f.italic = base + "-Italic.ttf";
    f.boldItalic = base + "-BoldItalic.ttf";
  }
  return f;
}

}  // namespace

const FontChain& FontChain::Default() {
  // Never deleted, so the reference stays good for chains that keep it as their fallback until the
  // process ends.
  static const FontChain* chain = [] {
    auto* c = new FontChain();
    // COMMON and INHERITED are listed too, so that characters shared between scripts, such as
    // digits, and combining marks start with the Latin families.
    const int latin[] = {USCRIPT_LATIN, USCRIPT_CYRILLIC, USCRIPT_GREEK, USCRIPT_COMMON,
                         USCRIPT_INHERITED};
    for (int script : latin) {
      c->AddForScript(script, Noto("NotoSans", true));
      c->AddForScript(script,
                      {kDejaVu + "DejaVuSans.ttf", kDejaVu + "DejaVuSans-Bold.ttf",
                       kDejaVu + "DejaVuSans-Oblique.ttf", kDejaVu + "DejaVuSans-BoldOblique.ttf"});
    }
    c->AddForScript(USCRIPT_ARABIC, Noto("NotoSansArabic", false));
    c->AddForScript(USCRIPT_ARABIC, Noto("NotoNaskhArabic", false));
    c->AddForScript(USCRIPT_HEBREW, Noto("NotoSansHebrew", false));
    c->AddForScript(USCRIPT_DEVANAGARI, Noto("NotoSansDevanagari", false));
    c->AddForScript(USCRIPT_THAI, Noto("NotoSansThai", false));
    c->AddForScript(USCRIPT_THAI, Noto("NotoSerifThai", false));
    // One face covers Chinese (both forms), Japanese and Korean; the others where installed.
    const int cjk[] = {USCRIPT_HAN, USCRIPT_HIRAGANA, USCRIPT_KATAKANA, USCRIPT_HANGUL,
                       USCRIPT_BOPOMOFO};
    for (int script : cjk) {
      c->AddForScript(script, {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "", "", ""});
      c->AddForScript(script, {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                               "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", "", ""});
      c->AddForScript(script,
                      {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", "", "", ""});
    }
    return c;
  }();
  return *chain;
}

FontChain::FontChain(std::vector<FontFamily> first, const FontChain* fallback)
    : fallback_(fallback) {
  for (FontFamily& f : first) every_.push_back(AddFamily(std::move(f)));
}

// A family is known by its regular file and face index. Adding the same pair again returns the
// first entry's index and drops the new bold and italic paths, so NotoSans, added for five
// scripts, is opened through one entry.
size_t FontChain::AddFamily(FontFamily family) {
  for (size_t i = 0; i < families_.size(); ++i)
    if (families_[i].files.regular == family.regular && families_[i].files.index == family.index)
      return i;
  families_.push_back({std::move(family), {}, {}});
  return families_.size() - 1;
}

void FontChain::AddForScript(int script, FontFamily family) {
  size_t id = AddFamily(std::move(family));
  // Each script's family also serves as a last resort for other scripts, in order of first
  // addition. This order also decides which face Primary finds.
  if (std::find(every_.begin(), every_.end(), id) == every_.end()) every_.push_back(id);
  for (auto& [s, list] : by_script_)
    if (s == script) {
      list.push_back(id);
      return;
    }
  by_script_.push_back({script, {id}});
}

const std::vector<size_t>& FontChain::ForScript(int script) const {
  // Static because a reference to it is returned; a script without a list just gives FindIn
  // nothing to try.
  static const std::vector<size_t> none;
  for (auto& [s, list] : by_script_)
    if (s == script) return list;
  return none;
}

// Const, yet it fills the mutable cache. The stamp is checked before the cache because face ids
// kept from an earlier registry would no longer be valid.
FaceChoice FontChain::FaceOf(size_t index, FontStyle style) const {
  if (uint32_t stamp = FontFaces::stamp(); stamp != faces_stamp_) {
    // The faces were opened again since (after an engine shutdown).
    for (Family& f : families_) std::fill(std::begin(f.opened), std::end(f.opened), false);
    faces_stamp_ = stamp;
  }
  Family& family = families_[index];
  int s = int(style);
  if (family.opened[s]) return family.styles[s];
  // Set before any file is tried, so a failure is remembered as face -1 and not retried until the
  // stamp changes.
  family.opened[s] = true;
  const FontFamily& f = family.files;
  auto open = [&](const std::string& path) {
    return path.empty() ? -1 : FontFaces::Open(path, f.index);
  };
  // The closest face the family has, and what must be synthesised on top of it.
  struct Option {
    const std::string* path;
    uint8_t synth;
  };
  // Options run from the best match down, and a null path ends them. NotoSansArabic has no italic
  // files, so BoldAndItalic passes over the empty boldItalic path and takes the bold file with
  // kSynthItalic; if that cannot be opened, the empty italic path is passed over too and the
  // regular file gets both flags.
  Option options[4] = {{&f.regular, 0}, {nullptr, 0}, {nullptr, 0}, {nullptr, 0}};
  switch (style) {
    case FontStyle::Normal:
      break;
    case FontStyle::Bold:
      options[0] = {&f.bold, 0};
      options[1] = {&f.regular, kSynthBold};
      break;
    case FontStyle::Italic:
      options[0] = {&f.italic, 0};
      options[1] = {&f.regular, kSynthItalic};
      break;
    case FontStyle::BoldAndItalic:
      options[0] = {&f.boldItalic, 0};
      options[1] = {&f.bold, kSynthItalic};
      options[2] = {&f.italic, kSynthBold};
      options[3] = {&f.regular, kSynthBold | kSynthItalic};
      break;
  }
  FaceChoice choice;
  for (const Option& o : options) {
    if (!o.path) break;
    if (int id = open(*o.path); id >= 0) {
      choice = {id, o.synth};
      break;
    }
  }
  family.styles[s] = choice;
  return choice;
}

FaceChoice FontChain::FindIn(const std::vector<size_t>& families, char32_t c,
                             FontStyle style) const {
  for (size_t f : families) {
    // Coverage is the regular face's: a style face of a family covers the same characters
    // in Debian's packages, and testing one face keeps a missing style file from hiding the
    // family.
    FaceChoice regular = FaceOf(f, FontStyle::Normal);
    // Glyph 0 is .notdef, so it means the face lacks the character. A family whose regular file
    // cannot be opened is passed over whatever its other files hold.
    if (regular.face < 0 || FontFaces::Get(regular.face).GlyphOf(c) == 0) continue;
    FaceChoice styled = FaceOf(f, style);
    if (styled.face >= 0 && FontFaces::Get(styled.face).GlyphOf(c) != 0) return styled;
    // The styled face is absent or lacks this character, so the regular one stands in with the
    // whole style synthesised: 1 | 2 = 3 for BoldAndItalic. Staying in the family ranks above
    // finding a real bold in a later one.
    return {regular.face, uint8_t(style == FontStyle::Normal   ? 0
                                  : style == FontStyle::Bold   ? kSynthBold
                                  : style == FontStyle::Italic ? kSynthItalic
                                                               : kSynthBold | kSynthItalic)};
  }
  return {};
}

FaceChoice FontChain::Find(char32_t c, int script, FontStyle style) const {
  // Both lists of a chain are tried before its fallback, so a family given to a custom chain wins
  // over the default chain's families for the script.
  for (const FontChain* chain = this; chain; chain = chain->fallback_) {
    if (FaceChoice f = chain->FindIn(chain->ForScript(script), c, style); f.face >= 0) return f;
    if (FaceChoice f = chain->FindIn(chain->every_, c, style); f.face >= 0) return f;
  }
  // Nothing has it: the script's own face shows its .notdef box.
  for (const FontChain* chain = this; chain; chain = chain->fallback_)
    for (size_t f : chain->ForScript(script))
      if (FaceChoice choice = chain->FaceOf(f, style); choice.face >= 0) return choice;
  // Reached when the script has no family that opens; the requested style is not applied here.
  return Primary();
}

// Asks for no particular character, so the line metrics do not depend on the text. Face -1 comes
// back only when no regular file in any of the chains opens.
FaceChoice FontChain::Primary() const {
  for (const FontChain* chain = this; chain; chain = chain->fallback_)
    for (size_t f : chain->every_)
      if (FaceChoice choice = chain->FaceOf(f, FontStyle::Normal); choice.face >= 0) return choice;
  return {};
}

}  // namespace eng
