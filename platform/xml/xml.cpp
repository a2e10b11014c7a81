/*
 * Wraps Qt's DOM behind handles that show no Qt type to callers. Parsing fills a shared
 * Document::Impl, and each non-null Element pairs a QDomNode with a share of that Impl, so the
 * tree lives as long as a document or a handle refers to it. Walks run on plain QDomNodes, and the
 * results become handles at the end through Access::Wrap, which turns a null node into a null
 * handle. Strings are converted between UTF-8 and QString at this border.
 */
#include "platform/xml/xml.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QDomNode>
#include <QString>
#include <fstream>
#include <iterator>

namespace platform::xml {

struct Document::Impl {
  QDomDocument dom;
};

struct Element::Impl {
  // Steps to parents and siblings need the whole tree, so the handle holds the document and not
  // just its node.
  std::shared_ptr<const Document::Impl> doc;
  QDomNode node;
};

// Builds handles from Qt nodes; the only place that sees both sides.
struct Access {
  static Element Wrap(const std::shared_ptr<const Document::Impl>& doc, const QDomNode& node) {
    Element e;
    // A null node leaves `impl_` empty. The walkers can therefore pass on whatever Qt returns,
    // such as the sibling after the last one, without a test of their own.
    if (!node.isNull()) e.impl_ = std::make_shared<const Element::Impl>(Element::Impl{doc, node});
    return e;
  }
  static Document Make(std::shared_ptr<const Document::Impl> impl) {
    Document d;
    d.impl_ = std::move(impl);
    return d;
  }
};

namespace {

QString ToQ(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string FromQ(const QString& s) { return s.toStdString(); }

// A tag test prepared once per walk.
struct TagMatch {
  // The name is converted once here and not again for each node. An empty tag and "*" both set
  // `any`, and then `name` is not looked at.
  explicit TagMatch(std::string_view tag) : any(tag.empty() || tag == "*"), name(any ? QString() : ToQ(tag)) {}
  bool operator()(const QDomNode& n) const { return n.isElement() && (any || n.nodeName() == name); }
  // Must stay declared before `name`: members are initialised in declaration order, and the
  // initialiser of `name` reads `any`.
  bool any;
  QString name;
};

// Appends a node before going into its children, which gives document order. `parent` itself is
// not tested, so a caller that wants the root must start at the document node.
void CollectDescendants(const QDomNode& parent, const TagMatch& match, std::vector<QDomNode>& out) {
  for (QDomNode n = parent.firstChild(); !n.isNull(); n = n.nextSibling()) {
    if (match(n)) out.push_back(n);
    if (n.hasChildNodes()) CollectDescendants(n, match, out);
  }
}

// Keeps empty steps so that FindFrom can reject them: "a//b" gives "a", "", "b", and "a/" gives
// "a", "". The views point into the caller's text, which must outlive them.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> steps;
  for (std::size_t start = 0;;) {
    const std::size_t slash = path.find('/', start);
    steps.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return steps;
}

// Depth-first over the steps in order: the first hit is the first in document order.
QDomNode FindFrom(const QDomNode& at, const std::vector<std::string_view>& steps, std::size_t i) {
  // All steps are used up, so `at` is the match.
  if (i == steps.size()) return at;
  const std::string_view step = steps[i];
  if (step.empty()) return {};
  if (step == ".") return FindFrom(at, steps, i + 1);
  if (step == "..") {
    // The parent of the root is the document node, which is no element, so ".." from the root
    // finds nothing.
    const QDomNode up = at.parentNode();
    return up.isElement() ? FindFrom(up, steps, i + 1) : QDomNode();
  }
  const TagMatch match(step);
  for (QDomNode n = at.firstChild(); !n.isNull(); n = n.nextSibling()) {
    if (!match(n)) continue;
    // A null result means that the rest of the path fails below this child, so the loop tries the
    // next one. With "Data/DataValueCollection/String" the first Data may lack the collection and
    // a later Data still match.
    const QDomNode hit = FindFrom(n, steps, i + 1);
    if (!hit.isNull()) return hit;
  }
  return {};
}

}  // namespace

namespace {
Element Wrap(const std::shared_ptr<const Document::Impl>& doc, const QDomNode& node) { return Access::Wrap(doc, node); }
}  // namespace

// Default handles have no `impl_`. The other methods test this, directly or through IsElement(),
// before they touch the node.
bool Element::IsNull() const { return !impl_ || impl_->node.isNull(); }

NodeKind Element::Kind() const {
  if (IsNull()) return NodeKind::kNull;
  switch (impl_->node.nodeType()) {
    case QDomNode::ElementNode:
      return NodeKind::kElement;
    case QDomNode::TextNode:
      return NodeKind::kText;
    case QDomNode::CDATASectionNode:
      return NodeKind::kCData;
    case QDomNode::CommentNode:
      return NodeKind::kComment;
    case QDomNode::ProcessingInstructionNode:
      return NodeKind::kProcessingInstruction;
    default:
      return NodeKind::kOther;
  }
}

std::string Element::Tag() const { return IsElement() ? FromQ(impl_->node.nodeName()) : std::string(); }

std::string Element::Text() const {
  if (IsNull()) return {};
  // Qt joins the text and CDATA below the element and leaves comments out.
  if (impl_->node.isElement()) return FromQ(impl_->node.toElement().text());
  // Covers text, CDATA and comment nodes; other kinds, such as processing instructions, give an
  // empty string.
  if (impl_->node.isCharacterData()) return FromQ(impl_->node.nodeValue());
  return {};
}

std::optional<std::string> Element::Attribute(std::string_view name) const {
  if (!IsElement()) return std::nullopt;
  const QDomElement e = impl_->node.toElement();
  const QString key = ToQ(name);
  // attribute() returns an empty string for a missing name as well, so this test is what separates
  // an absent attribute from an empty one.
  if (!e.hasAttribute(key)) return std::nullopt;
  return FromQ(e.attribute(key));
}

std::vector<std::pair<std::string, std::string>> Element::Attributes() const {
  std::vector<std::pair<std::string, std::string>> out;
  if (!IsElement()) return out;
  const QDomNamedNodeMap map = impl_->node.attributes();
  // Qt promises no particular order for this map, so callers should not rely on the order of the
  // pairs.
  for (int i = 0; i < map.count(); ++i) {
    const QDomNode a = map.item(i);
    out.emplace_back(FromQ(a.nodeName()), FromQ(a.nodeValue()));
  }
  return out;
}

Element Element::Parent() const {
  if (IsNull()) return {};
  const QDomNode up = impl_->node.parentNode();
  // For the root the parent is the document node, which is not handed out; the result is a null
  // handle.
  return up.isElement() ? Wrap(impl_->doc, up) : Element();
}

Element Element::FirstChild(std::string_view tag) const {
  if (IsNull()) return {};
  const TagMatch match(tag);
  for (QDomNode n = impl_->node.firstChild(); !n.isNull(); n = n.nextSibling())
    if (match(n)) return Wrap(impl_->doc, n);
  return {};
}

Element Element::LastChild(std::string_view tag) const {
  if (IsNull()) return {};
  const TagMatch match(tag);
  // Walks backwards from the end, so the first match is the last child with that tag.
  for (QDomNode n = impl_->node.lastChild(); !n.isNull(); n = n.previousSibling())
    if (match(n)) return Wrap(impl_->doc, n);
  return {};
}

Element Element::NextSibling(std::string_view tag) const {
  if (IsNull()) return {};
  const TagMatch match(tag);
  for (QDomNode n = impl_->node.nextSibling(); !n.isNull(); n = n.nextSibling())
    if (match(n)) return Wrap(impl_->doc, n);
  return {};
}

Element Element::PreviousSibling(std::string_view tag) const {
  if (IsNull()) return {};
  const TagMatch match(tag);
  for (QDomNode n = impl_->node.previousSibling(); !n.isNull(); n = n.previousSibling())
    if (match(n)) return Wrap(impl_->doc, n);
  return {};
}

Element Element::NextNode() const { return IsNull() ? Element() : Wrap(impl_->doc, impl_->node.nextSibling()); }

Element Element::PreviousNode() const { return IsNull() ? Element() : Wrap(impl_->doc, impl_->node.previousSibling()); }

std::vector<Element> Element::Children(std::string_view tag) const {
  std::vector<Element> out;
  if (IsNull()) return out;
  const TagMatch match(tag);
  for (QDomNode n = impl_->node.firstChild(); !n.isNull(); n = n.nextSibling())
    if (match(n)) out.push_back(Wrap(impl_->doc, n));
  return out;
}

std::vector<Element> Element::Descendants(std::string_view tag) const {
  std::vector<Element> out;
  if (IsNull()) return out;
  std::vector<QDomNode> nodes;
  // The nodes are gathered first and wrapped afterwards, so the result can be reserved at its
  // exact size.
  CollectDescendants(impl_->node, TagMatch(tag), nodes);
  out.reserve(nodes.size());
  for (const QDomNode& n : nodes) out.push_back(Wrap(impl_->doc, n));
  return out;
}

Element Element::Find(std::string_view path) const {
  if (IsNull() || path.empty()) return {};
  return Wrap(impl_->doc, FindFrom(impl_->node, SplitPath(path), 0));
}

bool operator==(const Element& a, const Element& b) {
  // With a null on either side the handles are equal only when both are null; this also keeps the
  // next line from reading an empty `impl_`.
  if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull();
  // Qt compares the identity of nodes, not their content: two Spectrum elements with the same
  // values are different.
  return a.impl_->node == b.impl_->node;
}

std::optional<Document> Document::Parse(std::string_view text, std::string* error) {
  auto impl = std::make_shared<Impl>();
  QString message;
  int line = 0, column = 0;
  const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
  // The parser gets bytes, not a QString, so that it can follow the encoding named in the
  // declaration. The `false` turns namespace processing off, which leaves a prefixed tag as one
  // plain name for TagMatch.
  if (!impl->dom.setContent(bytes, false, &message, &line, &column)) {
    if (error) {
      *error = FromQ(message.isEmpty() ? QStringLiteral("not a document") : message) + " (line " +
               std::to_string(line) + ", column " + std::to_string(column) + ")";
    }
    return std::nullopt;
  }
  // Refuses a tree without a root element, so Root() of a parsed document gives a real element.
  if (impl->dom.documentElement().isNull()) {
    if (error) *error = "no root element (line 1, column 1)";
    return std::nullopt;
  }
  return Access::Make(std::move(impl));
}

std::optional<Document> Document::Load(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + file.string();
    return std::nullopt;
  }
  // Read in binary mode and passed on undecoded, since the encoding is settled in Parse. An empty
  // file reaches Parse as empty text and fails there.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    if (error) *error = "cannot read " + file.string();
    return std::nullopt;
  }
  return Parse(text, error);
}

Element Document::Root() const { return Wrap(impl_, impl_->dom.documentElement()); }

std::vector<Element> Document::ElementsByTag(std::string_view tag) const {
  std::vector<QDomNode> nodes;
  // Starts at the document node, one level above the root, which is why the root is in this list
  // while Element::Descendants leaves out its own element.
  CollectDescendants(impl_->dom, TagMatch(tag), nodes);
  std::vector<Element> out;
  out.reserve(nodes.size());
  for (const QDomNode& n : nodes) out.push_back(Wrap(impl_, n));
  return out;
}

Element Document::Find(std::string_view path) const {
  // Drops one slash only: "//a" becomes "/a", whose first step is empty and matches nothing.
  if (path.starts_with('/')) path.remove_prefix(1);
  if (path.empty()) return {};
  // The first step is matched against the children of the document node, so "Answer/Guid" can
  // match where "Guid" alone finds nothing below a root named Answer.
  return Wrap(impl_, FindFrom(impl_->dom, SplitPath(path), 0));
}

}  // namespace platform::xml
