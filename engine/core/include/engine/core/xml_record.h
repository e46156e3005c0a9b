// Plain records read from XML in the form a standard object serializer writes: the root element
// named after the record type, each field a child element (or an attribute), a list as an
// element holding one element per entry named after the entry's type.
//
// A record type takes part through a free function found next to it:
//   void FromXml(eng::XmlFields& in, LocalTextData& r) {
//     in.Element("key", r.key);
//     in.Element("text", r.text);
//   }
// Unknown elements and attributes are ignored. A missing required field, a value that does not
// read as its type or an unexpected entry in a list makes the whole read fail.
#pragma once

#include <concepts>
#include <cstdint>
#include <exception>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/read_result.h"

namespace eng {

// Field types read from an element's or attribute's text. Numbers use the invariant form
// ("1.5", "-3", "INF", "NaN"); flags are "true", "false", "1" or "0".
template <class V>
concept XmlScalar =
    std::same_as<V, std::string> || std::same_as<V, bool> || std::same_as<V, int32_t> ||
    std::same_as<V, int64_t> || std::same_as<V, float> || std::same_as<V, double>;

bool ParseXmlScalar(std::string_view text, std::string& out);
bool ParseXmlScalar(std::string_view text, bool& out);
bool ParseXmlScalar(std::string_view text, int32_t& out);
bool ParseXmlScalar(std::string_view text, int64_t& out);
bool ParseXmlScalar(std::string_view text, float& out);
bool ParseXmlScalar(std::string_view text, double& out);

// Reads the fields of one record from its element. The first failure is kept, and every read
// after it does nothing.
class XmlFields {
 public:
  XmlFields(pugi::xml_node element, std::string path) : element_(element), path_(std::move(path)) {}

  // A child element: its text for a scalar, or a nested record read with its FromXml.
  template <class V>
  void Element(const char* name, V& out) {
    Read(name, out, true);
  }
  // The same, keeping `out` as it is when the element is absent.
  template <class V>
  void OptionalElement(const char* name, V& out) {
    Read(name, out, false);
  }
  template <XmlScalar V>
  void Attribute(const char* name, V& out) {
    ReadAttribute(name, out, true);
  }
  template <XmlScalar V>
  void OptionalAttribute(const char* name, V& out) {
    ReadAttribute(name, out, false);
  }
  // The child element `name` holding one `item` element per entry, in order.
  template <class V>
  void List(const char* name, const char* item, std::vector<V>& out) {
    if (!ok()) return;
    pugi::xml_node list = element_.child(name);
    if (!list) return Fail(path_ + "/" + name + ": missing");
    std::vector<V> entries;
    for (pugi::xml_node child : list.children()) {
      if (child.type() != pugi::node_element) continue;
      std::string path =
          path_ + "/" + name + "/" + item + "[" + std::to_string(entries.size()) + "]";
      if (std::string_view(child.name()) != item)
        return Fail(path + ": unexpected element <" + child.name() + ">");
      if (!ReadNode(child, path, entries.emplace_back())) return;
    }
    out = std::move(entries);
  }

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // Records a failure of a check the record makes itself; the first one is kept.
  void Fail(std::string message) {
    if (ok()) error_ = std::move(message);
  }

 private:
  template <class V>
  void Read(const char* name, V& out, bool required) {
    if (!ok()) return;
    pugi::xml_node child = element_.child(name);
    if (!child) {
      if (required) Fail(path_ + "/" + name + ": missing");
      return;
    }
    ReadNode(child, path_ + "/" + name, out);
  }

  template <class V>
  bool ReadNode(pugi::xml_node node, const std::string& path, V& out) {
    if constexpr (XmlScalar<V>) {
      std::string text;
      if (!NodeText(node, path, text)) return false;
      if (!ParseXmlScalar(text, out)) Fail(path + ": cannot read '" + text + "'");
    } else {
      XmlFields nested(node, path);
      FromXml(nested, out);
      if (!nested.ok()) Fail(nested.error());
    }
    return ok();
  }

  template <class V>
  void ReadAttribute(const char* name, V& out, bool required) {
    if (!ok()) return;
    pugi::xml_attribute attribute = element_.attribute(name);
    std::string path = path_ + "/@" + name;
    if (!attribute) {
      if (required) Fail(path + ": missing");
      return;
    }
    if (!ParseXmlScalar(attribute.value(), out))
      Fail(path + ": cannot read '" + attribute.value() + "'");
  }

  // The element's text, CDATA included; an element inside it is a failure.
  bool NodeText(pugi::xml_node node, const std::string& path, std::string& out);

  pugi::xml_node element_;
  std::string path_;
  std::string error_;
};

// Parses `text` into `document` and checks that its root element is `root`; an error text or
// empty.
std::string ParseXmlDocument(pugi::xml_document& document, std::string_view text, const char* root);

// Reads a record of type T from a document whose root element is `root` (the record type's
// name). Either the whole record or an error.
template <class T>
ReadResult<T> ReadXml(std::string_view text, const char* root) {
  try {
    pugi::xml_document document;
    std::string error = ParseXmlDocument(document, text, root);
    if (!error.empty()) return ReadResult<T>::Fail(std::move(error));
    T record{};
    XmlFields fields(document.document_element(), root);
    FromXml(fields, record);
    if (!fields.ok()) return ReadResult<T>::Fail("XML: " + fields.error());
    return ReadResult<T>::Ok(std::move(record));
  } catch (const std::exception& e) {
    return ReadResult<T>::Fail(std::string("XML: ") + e.what());
  }
}

}  // namespace eng
