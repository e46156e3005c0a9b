/*
 * Splits marked-up UTF-16 text into plain text and a style index for each of its units.
 * ParseRichText() makes two passes: the first recognises tags with ReadTag() and pairs each
 * closing tag with an opening one, the second copies the text, leaves out the paired tags and
 * switches style where they stood. Whatever is not part of a pair, such as an unknown or unclosed
 * tag, stays visible as text.
 */
#include "engine/text/rich_text.h"

#include <array>

namespace eng {
namespace {

enum class TagKind : uint8_t { Bold, Italic, Color };

struct Tag {
  size_t start, end;  // the units of "<...>"
  TagKind kind;
  bool closing;
  uint32_t rgba;
  // Set on both tags of a pair; the second pass removes only these.
  bool paired;
};

struct NamedColor {
  std::u16string_view name;
  uint32_t rgba;
};

// Red is in the highest byte and alpha in the lowest. Names match exactly, so "Red" is not found.
constexpr std::array<NamedColor, 22> kNamedColors = {{
    {u"aqua", 0x00FFFFFF},      {u"black", 0x000000FF},  {u"blue", 0x0000FFFF},
    {u"brown", 0xA52A2AFF},     {u"cyan", 0x00FFFFFF},   {u"darkblue", 0x0000A0FF},
    {u"fuchsia", 0xFF00FFFF},   {u"green", 0x008000FF},  {u"grey", 0x808080FF},
    {u"lightblue", 0xADD8E6FF}, {u"lime", 0x00FF00FF},   {u"magenta", 0xFF00FFFF},
    {u"maroon", 0x800000FF},    {u"navy", 0x000080FF},   {u"olive", 0x808000FF},
    {u"orange", 0xFFA500FF},    {u"purple", 0x800080FF}, {u"red", 0xFF0000FF},
    {u"silver", 0xC0C0C0FF},    {u"teal", 0x008080FF},   {u"white", 0xFFFFFFFF},
    {u"yellow", 0xFFFF00FF},
}};

int HexDigit(char16_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes a name, or '#' with six or eight hex digits. Six digits get full alpha: "#FF8000" is read
// as 0x00FF8000 and becomes 0xFF8000FF. `rgba` is written only on success.
bool ParseColor(std::u16string_view value, uint32_t* rgba) {
  if (value.empty() || value[0] != '#') return NamedTagColor(value, rgba);
  value.remove_prefix(1);
  if (value.size() != 6 && value.size() != 8) return false;
  uint32_t v = 0;
  for (char16_t c : value) {
    int d = HexDigit(c);
    if (d < 0) return false;
    v = (v << 4) | uint32_t(d);
  }
  *rgba = value.size() == 6 ? (v << 8) | 0xFF : v;
  return true;
}

// A known tag starting at `at` (a '<'), or false.
bool ReadTag(std::u16string_view s, size_t at, Tag* tag) {
  // Bounds the distance from '<' to '>'. The longest forms accepted, such as "<color=#FF8000FF>",
  // need 16.
  constexpr size_t kLongestTag = 24;
  size_t close = s.find(u'>', at + 1);
  if (close == std::u16string_view::npos || close - at > kLongestTag) return false;
  std::u16string_view body = s.substr(at + 1, close - at - 1);
  *tag = {at, close + 1, TagKind::Bold, false, 0, false};
  if (!body.empty() && body[0] == '/') {
    tag->closing = true;
    body.remove_prefix(1);
  }
  if (body == u"b") return true;
  if (body == u"i") {
    tag->kind = TagKind::Italic;
    return true;
  }
  tag->kind = TagKind::Color;
  if (tag->closing) return body == u"color";
  constexpr std::u16string_view kColor = u"color=";
  return body.starts_with(kColor) && ParseColor(body.substr(kColor.size()), &tag->rgba);
}

// Changes only what the tag governs, so nested tags add up and an inner colour replaces the outer
// one.
RichStyle Apply(RichStyle style, const Tag& tag) {
  switch (tag.kind) {
    case TagKind::Bold:
      style.bold = true;
      break;
    case TagKind::Italic:
      style.italic = true;
      break;
    case TagKind::Color:
      style.hasColor = true;
      style.rgba = tag.rgba;
      break;
  }
  return style;
}

}  // namespace

bool NamedTagColor(std::u16string_view name, uint32_t* rgba) {
  for (const NamedColor& c : kNamedColors)
    if (c.name == name) {
      *rgba = c.rgba;
      return true;
    }
  return false;
}

void ParseRichText(std::u16string_view source, bool rich, RichText& out) {
  // Scratch kept between calls, so that parsing a text again allocates nothing.
  static thread_local std::vector<Tag> tags;
  static thread_local std::vector<size_t> open;
  out.text.clear();
  out.styleOf.clear();
  // Style 0 is the plain one, in force outside all tags.
  out.styles.assign(1, RichStyle{});
  tags.clear();
  open.clear();

  if (rich) {
    for (size_t i = source.find(u'<'); i != std::u16string_view::npos;
         i = source.find(u'<', i + 1)) {
      Tag tag;
      // The search resumes one unit later, so in "a < b <b>" the real tag is still found after the
      // stray '<'.
      if (!ReadTag(source, i, &tag)) continue;
      if (!tag.closing) {
        // The index this tag gets when it is pushed below.
        open.push_back(tags.size());
      } else {
        // The nearest open tag of the same kind closes; tags opened inside it and still
        // open were never closed, and stay text.
        for (size_t k = open.size(); k-- > 0;)
          if (tags[open[k]].kind == tag.kind) {
            tags[open[k]].paired = tag.paired = true;
            // Drops the opening tag and those opened inside it. In "<b><i>x</b>" the bold pair
            // closes, <i> is forgotten, and the result is "<i>x" in bold.
            open.resize(k);
            break;
          }
      }
      tags.push_back(tag);
      i = tag.end - 1;
    }
  }

  open.clear();  // now the stack of styles in force
  uint16_t current = 0;
  size_t next_tag = 0;
  for (size_t i = 0; i < source.size();) {
    while (next_tag < tags.size() && !tags[next_tag].paired) ++next_tag;
    if (next_tag < tags.size() && tags[next_tag].start == i) {
      const Tag& tag = tags[next_tag++];
      if (tag.closing) {
        // The stack cannot be empty here: paired tags nest properly, so the matching opening tag
        // has pushed the style to return to.
        current = uint16_t(open.back());
        open.pop_back();
      } else {
        open.push_back(current);
        out.styles.push_back(Apply(out.styles[current], tag));
        current = uint16_t(out.styles.size() - 1);
      }
      i = tag.end;
      continue;
    }
    out.text.push_back(source[i++]);
    out.styleOf.push_back(current);
  }
}

}  // namespace eng
