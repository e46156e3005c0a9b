/*
 * Turns XML text into typed values and checks a document's root element. The scalar overloads
 * share one contract: they return false on text they do not accept and then leave the output as it
 * was. Numbers go through ParseNumber, reals first through ParseReal for the named values, and
 * both must use up the whole trimmed text.
 */
#include "engine/core/xml_record.h"

#include <charconv>
#include <cmath>

namespace eng {
namespace {

// XML white space, which the serializer allows around numbers and flags.
std::string_view Trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  // For " 12" and a line feed, first is 1 and the last kept index is 2, so two characters remain.
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

template <class N>
bool ParseNumber(std::string_view text, N& out) {
  text = Trim(text);
  // from_chars takes no leading plus, so "+5" is cut to "5". "+-5" keeps its plus and fails, where
  // cutting it would have let it pass as -5.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  if (text.empty()) return false;
  N value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end test refuses trailing characters, as in "12x"; the error test also catches overflow,
  // such as 3000000000 for an int32_t.
  if (error != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

template <class F>
bool ParseReal(std::string_view text, F& out) {
  std::string_view trimmed = Trim(text);
  F named = 0;
  if (trimmed == "INF") named = INFINITY;
  if (trimmed == "-INF") named = -INFINITY;
  if (trimmed == "NaN") named = NAN;
  if (named != 0 || std::isnan(named)) {
    out = named;
    // Exponents still pass, since "1e5" holds neither letter.
    return true;
  }
  // from_chars would also take "inf" and "nan" in any case; the serializer writes only the above.
  for (char c : trimmed)
    if (c == 'i' || c == 'I' || c == 'n' || c == 'N') return false;
  return ParseNumber(trimmed, out);
}

}  // namespace

bool ParseXmlScalar(std::string_view text, std::string& out) {
  out.assign(text);
  return true;
}

bool ParseXmlScalar(std::string_view text, bool& out) {
  text = Trim(text);
  bool yes = text == "true" || text == "1";
  if (!yes && text != "false" && text != "0") return false;
  out = yes;
  return true;
}

bool ParseXmlScalar(std::string_view text, int32_t& out) { return ParseNumber(text, out); }
bool ParseXmlScalar(std::string_view text, int64_t& out) { return ParseNumber(text, out); }
bool ParseXmlScalar(std::string_view text, float& out) { return ParseReal(text, out); }
bool ParseXmlScalar(std::string_view text, double& out) { return ParseReal(text, out); }

// Joins the text and CDATA pieces in document order, so "a" followed by a CDATA "b" gives "ab".
// Other nodes are passed over, except a child element, which fails the field and may leave the
// text gathered so far in `out`.
bool XmlFields::NodeText(pugi::xml_node node, const std::string& path, std::string& out) {
  out.clear();
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
      out += child.value();
    else if (child.type() == pugi::node_element) {
      Fail(path + ": holds elements where text was expected");
      return false;
    }
  }
  return true;
}

// Returns an empty string on success, else a message for the caller to report.
std::string ParseXmlDocument(pugi::xml_document& document, std::string_view text,
                             const char* root) {
  // Keep an element's text when it is nothing but blanks: it is the field's value.
  pugi::xml_parse_result parsed = document.load_buffer(
      text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
  if (!parsed)
    return std::string("XML: ") + parsed.description() + " at offset " +
           std::to_string(parsed.offset);
  pugi::xml_node element = document.document_element();
  if (std::string_view(element.name()) != root)
    return std::string("XML: the root element is <") + element.name() + ">, not <" + root + ">";
  return {};
}

}  // namespace eng
