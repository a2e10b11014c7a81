// The XML reader on any text: a parse either fails with a message or gives a tree that can
// be walked every way the system walks it.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/xml/xml.h"

namespace {

void Walk(const platform::xml::Element& e, int depth, int& budget) {
  if (e.IsNull() || depth > 64 || --budget < 0) return;
  (void)e.Tag();
  (void)e.Text();
  (void)e.Attributes();
  (void)e.Attribute("id");
  if (!e.Parent().IsNull() && e.Parent().FirstChild().IsNull()) std::abort();
  (void)e.PreviousNode();
  (void)e.LastChild();
  (void)e.Find("a/b");
  for (const auto& c : e.Children()) {
    if (!(c.Parent() == e)) std::abort();
    Walk(c, depth + 1, budget);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto doc = platform::xml::Document::Parse(fuzz::Text(data, size), &error);
  if (!doc) {
    if (error.empty()) std::abort();
    return 0;
  }
  int budget = 2000;
  Walk(doc->Root(), 0, budget);
  (void)doc->ElementsByTag("*");
  (void)doc->Find("/root/item");
  return 0;
}
