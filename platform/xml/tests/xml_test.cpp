/*
 * Exercises the XML reader through its public handles: tag walks, node steps, paths, parse errors,
 * encodings and handle lifetime. Three of the tests parse the same sample answer through a helper
 * that ends the test when parsing fails, so they can use the document without further checks. The
 * other two bring their own text, malformed strings in one and a temporary file in the other.
 * Expected non-ASCII text is spelled as UTF-8 bytes, the form in which the reader returns strings.
 */
#include "platform/xml/xml.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <random>

namespace platform::xml {
namespace {

// The tests depend on the exact layout: the first FloatCollection has no Float, only the second
// Data has a DataValueCollection, the comment stands directly before Guid, and Note comes last. An
// element added here can change the expected counts and neighbours.
const char kAnswer[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Answer Version="2">
  <Data>
    <MeasureValue CatalogNumber="6801" SerialNumber="1234567" TimeStamp="2024-01-31 08:05:09" Name="Muster &#xC4; 色差" Id="{A1}">
      <Spectrum><Float Value="4.25"/><Float Value="5.5"/></Spectrum>
      <Spectrum><Float Value="6"/></Spectrum>
      <Spectrum><Float Value="7"/></Spectrum>
      <FloatCollection><ScaleValue Value="1.5"/><ScaleValue Value="2.5"/></FloatCollection>
      <FloatCollection><Float Value="0.125"/></FloatCollection>
    </MeasureValue>
    <String Value=" OK "/>
  </Data>
  <Error Code="12">Lamp <b>failure</b> 色</Error>
  <Data>
    <DataValueCollection><String Value="NG"/></DataValueCollection>
  </Data>
  <!-- stored readings -->
  <Guid Name="first" Id="1"/>
  <Note><![CDATA[a<b & c]]></Note>
</Answer>
)";

// EXPECT records the parser's message and the throw then ends the test. ASSERT_TRUE cannot be used
// here, because it returns without a value and this function has to return a Document.
Document ParseOrDie(std::string_view text) {
  std::string error;
  auto doc = Document::Parse(text, &error);
  EXPECT_TRUE(doc.has_value()) << error;
  if (!doc) throw std::runtime_error(error);
  return *doc;
}

TEST(XmlDocument, ReadsAnInstrumentAnswer) {
  const Document doc = ParseOrDie(kAnswer);
  const Element root = doc.Root();
  EXPECT_EQ(root.Tag(), "Answer");
  EXPECT_EQ(root.Attribute("Version"), "2");
  EXPECT_TRUE(root.Parent().IsNull());

  const auto strings = doc.ElementsByTag("String");
  ASSERT_EQ(strings.size(), 2u);
  EXPECT_EQ(strings[0].Attribute("Value"), " OK ") << "attribute text is given as written";

  // The reading is the previous sibling node of its "OK" String; white space between them
  // is no node.
  const Element measure = strings[0].PreviousNode();
  ASSERT_TRUE(measure.IsElement());
  EXPECT_EQ(measure.Tag(), "MeasureValue");
  EXPECT_EQ(measure.Attribute("SerialNumber"), "1234567");
  // The character reference &#xC4; comes back resolved, as the two UTF-8 bytes C3 84, beside
  // characters that were written directly.
  EXPECT_EQ(measure.Attribute("Name"), "Muster \xC3\x84 \xE8\x89\xB2\xE5\xB7\xAE");
  EXPECT_EQ(measure.Attribute("Missing"), std::nullopt);
  EXPECT_EQ(measure.Attributes().size(), 5u);

  const auto spectra = measure.Descendants("Spectrum");
  ASSERT_EQ(spectra.size(), 3u);
  const auto floats = spectra[0].Descendants("Float");
  ASSERT_EQ(floats.size(), 2u);
  EXPECT_EQ(floats[1].Attribute("Value"), "5.5");
  // The three Spectrum elements hold 2 + 1 + 1 and the second FloatCollection holds one more; the
  // ScaleValue elements have another tag and do not count.
  EXPECT_EQ(measure.Descendants("Float").size(), 5u) << "collections' floats count too, like getElementsByTagName";
  EXPECT_EQ(measure.Children().size(), 5u);
  EXPECT_EQ(measure.Children("FloatCollection").size(), 2u);
  EXPECT_EQ(measure.FirstChild("FloatCollection").FirstChild().Attribute("Value"), "1.5");
  EXPECT_EQ(measure.LastChild().FirstChild("Float").Attribute("Value"), "0.125");
  EXPECT_EQ(spectra[0].NextSibling(), spectra[1]);
  // Two null handles compare equal, so comparing with Element() checks that nothing was found.
  EXPECT_EQ(spectra[2].NextSibling("Spectrum"), Element());
  EXPECT_EQ(measure.LastChild().PreviousSibling("Spectrum"), spectra[2]);

  // The error branch: String -> collection -> data -> previous sibling "Error".
  const Element error = strings[1].Parent().Parent().PreviousSibling();
  EXPECT_EQ(error.Tag(), "Error");
  EXPECT_EQ(error.Attribute("Code"), "12");
  // The text of the nested b element is joined in at its place, between "Lamp " and the text
  // behind it.
  EXPECT_EQ(error.Text(), "Lamp failure \xE8\x89\xB2");
  EXPECT_EQ(root.FirstChild("Note").Text(), "a<b & c");

  // Non-element siblings are seen by the node steps only.
  const Element guid = doc.ElementsByTag("Guid").at(0);
  EXPECT_EQ(guid.PreviousNode().Kind(), NodeKind::kComment);
  EXPECT_EQ(guid.PreviousNode().Tag(), "");
  EXPECT_EQ(guid.PreviousNode().Text(), " stored readings ");
  EXPECT_EQ(guid.PreviousSibling().Tag(), "Data");
  EXPECT_EQ(root.FirstChild("Note").FirstChild().IsNull(), true) << "CDATA is not an element";
  // Note is the last child of the root, and the line break behind it was dropped in parsing, so no
  // node follows.
  EXPECT_EQ(root.FirstChild("Note").NextNode(), Element());

  EXPECT_EQ(doc.ElementsByTag("*").front(), root) << "the document's list starts with the root";
  EXPECT_EQ(root.Descendants("Answer").size(), 0u) << "an element's list leaves itself out";
}

TEST(XmlDocument, FindFollowsSimplePathsInDocumentOrder) {
  const Document doc = ParseOrDie(kAnswer);
  const Element root = doc.Root();
  struct Case {
    const char* path;
    const char* tag;    // "" when nothing matches
    const char* value;  // the Value attribute expected, or nullptr
  };
  const Case cases[] = {
      {"Data/MeasureValue/Spectrum/Float", "Float", "4.25"},
      {"Data/String", "String", " OK "},
      {"Data/DataValueCollection/String", "String", "NG"},  // only under the second Data
      {"*/*/String", "String", "NG"},
      {"Data/MeasureValue/FloatCollection/Float", "Float", "0.125"},
      {"Data/./String", "String", " OK "},
      {"Data/MeasureValue/../String", "String", " OK "},
      {"Error/b", "b", nullptr},
      {"Data//String", "", nullptr},
      {"Nothing", "", nullptr},
      {"", "", nullptr},
      {"..", "", nullptr},
  };
  for (const Case& c : cases) {
    const Element e = root.Find(c.path);
    EXPECT_EQ(e.Tag(), c.tag) << c.path;
    // A null `value` means that only the tag is compared, as for the b element, which has no
    // attributes.
    if (c.value) {
      EXPECT_EQ(e.Attribute("Value"), c.value) << c.path;
    }
  }
  EXPECT_EQ(doc.Find("/Answer/Error").Attribute("Code"), "12");
  EXPECT_EQ(doc.Find("Answer/Guid").Attribute("Name"), "first");
  EXPECT_TRUE(doc.Find("Data").IsNull()) << "a document path starts at the root";
}

TEST(XmlDocument, MalformedTextReportsItsLine) {
  struct Case {
    const char* text;
    int line;
  };
  for (const Case c : {Case{"<a>\n<b>\n</a>\n", 3}, Case{"<a x=\"1>\n</a>", 2}, Case{"<a>\n\n<b></c></a>", 3},
                       Case{"<a></a><b/>", 1}}) {
    std::string error;
    EXPECT_FALSE(Document::Parse(c.text, &error).has_value()) << c.text;
    EXPECT_NE(error.find("line " + std::to_string(c.line)), std::string::npos) << c.text << " -> " << error;
  }
  std::string error;
  EXPECT_FALSE(Document::Parse("", &error).has_value());
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(Document::Parse("just text").has_value()) << "no error sink is needed";
}

TEST(XmlDocument, LoadsFilesAndHonoursTheDeclaredEncoding) {
  // The process id and a random number keep test runs at the same time from sharing one file.
  const auto path = std::filesystem::temp_directory_path() / ("orbanth_xml_" + std::to_string(::getpid()) + "_" +
                                                              std::to_string(std::random_device{}()) + ".xml");
  {
    std::ofstream out(path, std::ios::binary);
    // E4 is a single byte in ISO-8859-1 and not valid UTF-8 in this place, so the expected C3 A4
    // appears only if the declaration is obeyed.
    out << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Name>M\xE4rz</Name>";
  }
  std::string error;
  const auto doc = Document::Load(path, &error);
  // Removed before the first assertion, so a failing test leaves no file behind; the second Load
  // then finds the path missing and takes the cannot-open branch.
  std::filesystem::remove(path);
  ASSERT_TRUE(doc.has_value()) << error;
  EXPECT_EQ(doc->Root().Text(), "M\xC3\xA4rz");
  EXPECT_FALSE(Document::Load(path, &error).has_value());
  EXPECT_NE(error.find(path.filename().string()), std::string::npos) << error;
}

TEST(XmlDocument, HandlesOutliveTheirDocument) {
  // Declared outside the block so that it is still there when `doc` is destroyed; the steps to
  // parent and children below then rely on the handle alone.
  Element spectrum;
  {
    const Document doc = ParseOrDie(kAnswer);
    spectrum = doc.Root().Find("Data/MeasureValue/Spectrum");
  }
  ASSERT_FALSE(spectrum.IsNull());
  EXPECT_EQ(spectrum.Parent().Attribute("Id"), "{A1}");
  EXPECT_EQ(spectrum.Children("Float").size(), 2u);
  EXPECT_TRUE(Element().Find("a").IsNull());
  EXPECT_EQ(Element().Kind(), NodeKind::kNull);
  EXPECT_EQ(Element().Text(), "");
}

}  // namespace
}  // namespace platform::xml
