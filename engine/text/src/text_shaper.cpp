/*
 * Turns UTF-8 text into runs of positioned glyphs measured in ems. Shape decodes and parses the
 * text, resets the per-unit arrays and cuts the result at newlines; each non-empty piece then gets
 * bidi levels, break flags, scripts and faces, and is shaped in stretches where level, script and
 * face agree. Scripts are settled before faces because the face search takes the script. Text
 * indices count UTF-16 units of the parsed text, not bytes or characters.
 */
#include "engine/text/text_shaper.h"

#include <hb.h>
#include <unicode/ubidi.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include "engine/core/process_state.h"
#include "engine/text/utf8.h"
#include "font_face.h"

namespace eng {
namespace {

// The ICU and HarfBuzz objects, made once: opening a break iterator costs far more than
// laying out a short text.
struct Tools {
  UBiDi* bidi = ubidi_open();
  UBreakIterator* lines = Open(UBRK_LINE);
  UBreakIterator* chars = Open(UBRK_CHARACTER);
  hb_buffer_t* buffer = hb_buffer_create();
  // Scratch for the text in hand: Shape clears or refills these three on each call, so nothing in
  // them carries over to the next text.
  std::u16string utf16;
  std::vector<int> scripts;       // per unit, resolved
  std::vector<FaceChoice> faces;  // per unit

  static UBreakIterator* Open(UBreakIteratorType type) {
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* it = ubrk_open(type, "", nullptr, 0, &status);
    return U_SUCCESS(status) ? it : nullptr;
  }
  ~Tools() {
    ubidi_close(bidi);
    if (lines) ubrk_close(lines);
    if (chars) ubrk_close(chars);
    hb_buffer_destroy(buffer);
  }
};

Tools& T() { return ProcessState::Get<Tools>(); }

bool IsCommon(int script) { return script == USCRIPT_COMMON || script == USCRIPT_INHERITED; }

// Characters that belong with the one before them and stay in its face where it has them.
bool JoinsPrevious(char32_t c) {
  int8_t type = u_charType(c);
  // Default ignorables such as U+200D (joiner) or U+FE0F (variation selector) act on their
  // neighbours, which works only if they are shaped in the same run.
  return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK ||
         type == U_COMBINING_SPACING_MARK ||
         u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

FontStyle Combine(FontStyle base, const RichStyle& rich) {
  // Styles add up: rich text can switch bold (1) or italic (2) on but never off, so a bold base
  // with an italic span gives 1 | 2 = 3.
  return FontStyle(uint8_t(base) | (rich.bold ? 1 : 0) | (rich.italic ? 2 : 0));
}

hb_script_t HbScript(int script) {
  const char* name = uscript_getShortName(UScriptCode(script));
  return name ? hb_script_from_string(name, -1) : HB_SCRIPT_COMMON;
}

// Sets `flag` on each unit where a boundary falls, the first unit included. With no iterator or a
// failed setText the flags stay as they were.
void MarkBreaks(UBreakIterator* it, const char16_t* text, int length, uint8_t flag,
                uint8_t* flags) {
  UErrorCode status = U_ZERO_ERROR;
  if (!it) return;
  ubrk_setText(it, text, length, &status);
  if (U_FAILURE(status)) return;
  // The iterator also reports the end of the text as a boundary; `p < length` drops it, as that
  // index lies outside the paragraph and, in the last one, outside the array.
  for (int p = ubrk_first(it); p != UBRK_DONE && p < length; p = ubrk_next(it)) flags[p] |= flag;
}

// Scripts of one paragraph, with common characters (spaces, digits, punctuation) and marks
// taking the script next to them within the same direction.
void ResolveScripts(const std::u16string& text, const std::vector<uint8_t>& levels, int start,
                    int end, std::vector<int>& scripts) {
  // The forward pass lets a common character copy the script before it, so in Latin text followed
  // by Greek the space between them becomes Latin. Both units of a surrogate pair get the same
  // script.
  for (int i = start; i < end;) {
    int at = i;
    UChar32 c;
    U16_NEXT(text.data(), i, end, c);
    UErrorCode status = U_ZERO_ERROR;
    int script = uscript_getScript(c, &status);
    if (U_FAILURE(status)) script = USCRIPT_COMMON;
    if (IsCommon(script) && at > start && levels[size_t(at - 1)] == levels[size_t(at)])
      script = scripts[size_t(at - 1)];
    for (int k = at; k < i; ++k) scripts[size_t(k)] = script;
  }
  // The backward pass fills what had nothing to copy, such as an opening bracket at the start of a
  // paragraph, which takes the script of the letter after it. Text with no scripted neighbour at
  // its level stays common.
  for (int i = end - 1; i > start; --i)
    if (IsCommon(scripts[size_t(i - 1)]) && levels[size_t(i - 1)] == levels[size_t(i)])
      scripts[size_t(i - 1)] = scripts[size_t(i)];
}

void ChooseFaces(const ShapedText& out, const FontChain& chain, FontStyle style, int start, int end,
                 Tools& t) {
  const std::u16string& text = out.rich.text;
  for (int i = start; i < end;) {
    int at = i;
    UChar32 c;
    U16_NEXT(text.data(), i, end, c);
    FaceChoice face;
    if (at > start && JoinsPrevious(c)) {
      // The unit before holds the whole previous character's face, even if that was a surrogate
      // pair, because the loop below writes both units. An ignorable keeps this face even without
      // a glyph there; a mark the face lacks goes on to the chain search.
      FaceChoice before = t.faces[size_t(at - 1)];
      if (before.face >= 0 && (FontFaces::Get(before.face).GlyphOf(c) != 0 ||
                               u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)))
        face = before;
    }
    if (face.face < 0)
      face = chain.Find(c, t.scripts[size_t(at)], Combine(style, out.rich.StyleAt(size_t(at))));
    for (int k = at; k < i; ++k) t.faces[size_t(k)] = face;
  }
}

// Appends the run's glyphs to `out.glyphs` and records their range in `run`. A run with no face
// keeps an empty range, and its units keep an advance of 0.
void ShapeRun(ShapedText& out, ShapedText::Run& run, int script, const ShapedText::Paragraph& p,
              hb_buffer_t* buffer) {
  run.glyphStart = run.glyphEnd = int(out.glyphs.size());
  if (run.face.face < 0) return;
  const FontFace& face = FontFaces::Get(run.face.face);
  hb_buffer_clear_contents(buffer);
  // The whole paragraph is passed, with the run as a window in it, so that HarfBuzz sees the
  // characters on either side; Arabic letters at a run's edge need them to pick their joined
  // forms.
  hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(out.rich.text.data() + p.start),
                      p.end - p.start, unsigned(run.start - p.start), run.end - run.start);
  hb_buffer_set_direction(buffer, run.level & 1 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_set_script(buffer, HbScript(script));
  hb_buffer_set_language(buffer, hb_language_get_default());
  hb_shape(face.hb, buffer, nullptr, 0);

  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  float unit = 1.f / face.unitsPerEm;
  // FreeType's emboldening widens each glyph by 1/24 em.
  float bold_extra = run.face.synth & kSynthBold ? 1.f / 24.f : 0.f;
  for (unsigned k = 0; k < count; ++k) {
    float advance = float(pos[k].x_advance) * unit;
    // Zero-width glyphs such as combining marks stay at zero, or bold text would drift apart at
    // each mark. With 1000 units per em, a bold advance of 500 becomes 0.5 + 0.0417 = 0.5417.
    if (advance != 0) advance += bold_extra;
    // Clusters count from the start of the paragraph, the text handed to the buffer, so `p.start`
    // rather than `run.start` makes them indices into the full text.
    int cluster = p.start + int(info[k].cluster);
    out.glyphs.push_back({info[k].codepoint, cluster, advance, float(pos[k].x_offset) * unit,
                          float(pos[k].y_offset) * unit});
    // Glyphs of one cluster add up on its first unit. For an "fi" ligature the whole advance sits
    // on the "f" and the "i" keeps 0.
    out.advance[size_t(cluster)] += advance;
  }
  run.glyphEnd = int(out.glyphs.size());
}

void ShapeParagraph(ShapedText& out, const ShapedText::Paragraph& p, const FontChain& chain,
                    FontStyle style, Tools& t) {
  const char16_t* text = out.rich.text.data() + p.start;
  int length = p.end - p.start;
  UErrorCode status = U_ZERO_ERROR;
  // The first strongly directional character sets the paragraph's direction, left to right if
  // there is none. On failure the levels stay 0 and the paragraph left to right, as Shape set
  // them.
  ubidi_setPara(t.bidi, text, length, UBIDI_DEFAULT_LTR, nullptr, &status);
  const UBiDiLevel* levels = U_SUCCESS(status) ? ubidi_getLevels(t.bidi, &status) : nullptr;
  if (levels && U_SUCCESS(status)) {
    // The levels belong to the shared bidi object and are overwritten by the next paragraph, hence
    // the copy.
    std::copy(levels, levels + length, out.levels.begin() + p.start);
    out.paragraphs.back().rightToLeft = ubidi_getParaLevel(t.bidi) & 1;
  }

  uint8_t* flags = out.flags.data() + p.start;
  MarkBreaks(t.lines, text, length, ShapedText::kLineStart, flags);
  MarkBreaks(t.chars, text, length, ShapedText::kCharStart, flags);
  for (int i = 0; i < length; ++i)
    if (u_isUWhiteSpace(text[i])) flags[i] |= ShapedText::kSpace;

  ResolveScripts(out.rich.text, out.levels, p.start, p.end, t.scripts);
  ChooseFaces(out, chain, style, p.start, p.end, t);

  for (int i = p.start; i < p.end;) {
    ShapedText::Run run{i, i + 1, out.levels[size_t(i)], t.faces[size_t(i)], 0, 0};
    int script = t.scripts[size_t(i)];
    // A trailing surrogate always joins the run, so a pair is never split; other units must match
    // the run's level, face and script.
    while (run.end < p.end &&
           (U16_IS_TRAIL(out.rich.text[size_t(run.end)]) ||
            (out.levels[size_t(run.end)] == run.level && t.faces[size_t(run.end)] == run.face &&
             t.scripts[size_t(run.end)] == script)))
      ++run.end;
    // Shaping comes before the push because it fills in the glyph range of this local `run`, which
    // is then copied.
    ShapeRun(out, run, script, p, t.buffer);
    out.runs.push_back(run);
    i = run.end;
  }
}

}  // namespace

void Shape(std::string_view utf8, bool rich, const FontChain& chain, FontStyle style,
           ShapedText& out) {
  Tools& t = T();
  t.utf16.clear();
  utf8::AppendUtf16(utf8, t.utf16);
  ParseRichText(t.utf16, rich, out.rich);

  size_t n = out.rich.text.size();
  out.paragraphs.clear();
  out.runs.clear();
  out.glyphs.clear();
  // Sized only after parsing, since these arrays are indexed by units of `out.rich.text`.
  out.advance.assign(n, 0.f);
  out.flags.assign(n, 0);
  out.levels.assign(n, 0);
  t.scripts.assign(n, USCRIPT_COMMON);
  t.faces.assign(n, FaceChoice{});

  FaceChoice primary = chain.Primary();
  if (primary.face >= 0) {
    const FontFace& face = FontFaces::Get(primary.face);
    out.ascender = face.ascender;
    out.descender = face.descender;
    out.lineGap = face.lineGap;
  } else {
    out.ascender = 0.8f;
    out.descender = 0.2f;
    out.lineGap = 0;
  }

  // Newlines belong to no paragraph. "a\nb" gives [0,1) and [2,3); "a\n" gives [0,1) and an empty
  // [2,2), and empty text still gives one empty paragraph.
  for (size_t start = 0;;) {
    size_t end = out.rich.text.find(u'\n', start);
    if (end == std::u16string::npos) end = n;
    out.paragraphs.push_back({int(start), int(end), false});
    if (end > start) ShapeParagraph(out, out.paragraphs.back(), chain, style, t);
    if (end == n) break;
    start = end + 1;
  }
}

}  // namespace eng
