#pragma once
// A small read-only XML DOM: find elements by tag, walk to parents and siblings, read
// attributes and text, and report where a document fails to parse.
//
// Tags are matched by their qualified name as written ("ns:Tag"); "*" or an empty tag
// matches any element. Text nodes made only of white space are dropped while parsing, as
// a DOM that does not preserve white space does.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::xml {

class Document;

enum class NodeKind { kNull, kElement, kText, kCData, kComment, kProcessingInstruction, kOther };

// A cheap handle on a node of a Document; it keeps the document alive. Everything that
// walks by tag returns element handles only; PreviousNode() and NextNode() step to any
// sibling node (text, comment, ...) for code that must tell whether it met an element.
class Element {
 public:
  Element() = default;  // a null handle

  bool IsNull() const;
  NodeKind Kind() const;
  bool IsElement() const { return Kind() == NodeKind::kElement; }

  std::string Tag() const;   // the element's qualified name; "" for any other node
  std::string Text() const;  // all text below it (a text node's own text), in document order
  std::optional<std::string> Attribute(std::string_view name) const;  // nullopt when absent
  std::vector<std::pair<std::string, std::string>> Attributes() const;

  Element Parent() const;  // null for the root element
  Element FirstChild(std::string_view tag = {}) const;
  Element LastChild(std::string_view tag = {}) const;
  Element NextSibling(std::string_view tag = {}) const;
  Element PreviousSibling(std::string_view tag = {}) const;
  Element NextNode() const;      // the next sibling node of any kind
  Element PreviousNode() const;  // the previous sibling node of any kind
  std::vector<Element> Children(std::string_view tag = {}) const;

  // Every element below this one (not itself) with that tag, in document order, like
  // getElementsByTagName.
  std::vector<Element> Descendants(std::string_view tag) const;

  // The first element in document order on a relative path "a/b/c", like selectSingleNode
  // for a simple path: steps are tags, "*", "." and ".."; null when nothing matches or the
  // path has an empty step.
  Element Find(std::string_view path) const;

  friend bool operator==(const Element& a, const Element& b);  // the same node

  struct Impl;  // defined with the parser; incomplete here

 private:
  friend struct Access;
  std::shared_ptr<const Impl> impl_;
};

class Document {
 public:
  // Parses UTF-8 text (or the encoding its declaration names). On failure `error`
  // receives the parser's message with its line and column.
  static std::optional<Document> Parse(std::string_view text, std::string* error = nullptr);
  static std::optional<Document> Load(const std::filesystem::path& file, std::string* error = nullptr);

  Element Root() const;
  // Every element of the document with that tag, the root included, in document order.
  std::vector<Element> ElementsByTag(std::string_view tag) const;
  // The first element on "root/child/...", the first step naming the root ("/a/b" also).
  Element Find(std::string_view path) const;

  struct Impl;  // defined with the parser; incomplete here

 private:
  friend struct Access;
  Document() = default;  // only Parse and Load make documents
  std::shared_ptr<const Impl> impl_;
};

}  // namespace platform::xml
