/*
 * Turns an instrument's XML answer into a reading, or into the names and ids of stored readings.
 * For a reading, Parse looks at each String element: one that says OK points to the measurement in
 * the node before it, which supplies the texts, the spectra and, for the effect variant, the image
 * figures, while another value leads to the error node. The two numeric readers check their
 * element counts before they write to the caller. Failures are reported in a message box or on
 * stderr.
 */
#include "instruments/byk_xml_answers.h"

#include <cstdio>
#include <optional>

#include "core/data/tables/edition_profile.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/xml/xml.h"

namespace instruments {
namespace {

using platform::xml::Document;
using platform::xml::Element;

void Show(const std::string& text) {
  // A silent edition drops only the box; the callers' results are the same either way.
  if (!core::CurrentEdition().silent_instrument_errors) platform::prompt::MessageBox(text, "", platform::prompt::MB_OK);
}
void Debug(const char* text) { std::fprintf(stderr, "%s\n", text); }

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // A blank text ends here, so past this line a non-blank character exists and last is a valid
  // position, not before first.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

std::optional<Document> Load(std::string_view answer) {
  std::string error;
  std::optional<Document> document = Document::Parse(answer, &error);
  if (!document) Show("loadxml Error:" + error + "\nXML:" + std::string(answer));
  return document;
}

// A numeric "Value" attribute; 0 when missing. The instrument writes a decimal point whatever
// the user's locale is.
float Value(const Element& element) {
  const std::optional<std::string> text = element.Attribute("Value");
  // A missing attribute counts as 0 and not as an error, so the callers' element counts do not
  // notice it.
  return text ? static_cast<float>(platform::text::LeadingDouble(*text)) : 0.0f;
}

// The instrument's texts fill fields of 260 bytes with their terminator.
constexpr std::size_t kTextLimit = 259;

void ReadText(const Element& element, const char* name, std::string& out) {
  // A missing attribute leaves the text as it was, so a reading object used twice keeps the
  // earlier one.
  if (std::optional<std::string> text = element.Attribute(name))
    out = text->substr(0, platform::text::FitOnBoundary(*text, kTextLimit));
}

int Parse(std::string_view answer, BykXmlReading& reading, bool effect) {
  const std::optional<Document> document = Load(answer);
  if (!document) return 0;
  int result = 0;
  for (const Element& string : document->ElementsByTag("String")) {
    const std::string value = Trim(string.Attribute("Value").value_or(""));
    if (value == "OK") {
      // The measurement must be the node directly before the String; a node of another type in
      // between is refused below.
      const Element measure = string.PreviousNode();
      if (measure.IsNull()) {
        Show("failed to get MeasureValue");
        continue;
      }
      if (!measure.IsElement()) {
        Show("MeasureValue NOT NODE_ELEMENT");
        continue;
      }
      ReadText(measure, "CatalogNumber", reading.CatalogNumber);
      ReadText(measure, "SerialNumber", reading.SerialNumber);
      ReadText(measure, "TimeStamp", reading.TimeStamp);
      ReadText(measure, "Name", reading.Name);
      ReadText(measure, "Id", reading.Id);
      // Without effect the image step counts as passed and ImageParameters is not touched. Both
      // steps run before the test, so bad image figures do not keep the spectra from being read.
      const bool images = !effect || ReadImageParameters(measure, reading.ImageParameters) == 1;
      const bool spectra = ReadMeasureSpectra(measure, reading.Spectra) == 1;
      if (images && spectra) result = 1;
    } else {
      // The error node stands before the String's grandparent. Each step hands on an empty Element
      // when the one before found nothing, and the chain below reports the first link that is
      // missing.
      const Element collection = string.Parent();
      const Element data = collection.IsNull() ? Element() : collection.Parent();
      const Element error = data.IsNull() ? Element() : data.PreviousNode();
      if (collection.IsNull())
        Debug("failed to get DataValueCollection Node");
      else if (data.IsNull())
        Debug("failed to get pData Node ");
      else if (error.IsNull())
        Debug("failed to get Error Node ");
      else if (!error.IsElement())
        Debug("Error NOT NODE_ELEMENT");
      else
        Show("Error[" + error.Attribute("Code").value_or("") + "] " + error.Text());
    }
  }
  return result;
}

}  // namespace

int ReadMeasureSpectra(const Element& measure_value, float (&spectra)[93]) {
  const std::vector<Element> list = measure_value.Descendants("Spectrum");
  if (list.size() != 3) {
    Debug("Spectrums not less than 3");
    return 0;
  }
  // Filled apart and copied whole: a spectrum that breaks off leaves the caller's values as they were.
  float values[93];
  for (int k = 0; k < 3; ++k) {
    const std::vector<Element> floats = list[k].Descendants("Float");
    if (floats.size() != 31) {
      Debug("Spectrums WaveLengths are not 31!");
      return 0;
    }
    // Spectrum k takes places 31k to 31k + 30, so the second starts at 31 and the third at 62. A
    // value of 45.2 is stored as 0.452.
    for (int j = 0; j < 31; ++j) values[31 * k + j] = Value(floats[j]) / 100.0f;
  }
  std::copy(std::begin(values), std::end(values), spectra);
  return 1;
}

int ReadImageParameters(const Element& measure_value, float (&parameters)[2][4]) {
  const std::vector<Element> collections = measure_value.Descendants("FloatCollection");
  if (collections.size() != 2) {
    Debug("Image Paramter not equal 2");
    return 0;
  }
  const std::vector<Element> scales = collections[0].Descendants("ScaleValue");
  if (scales.size() != 6) {
    Debug("Image Paramters are not 6!");
    return 0;
  }
  const std::vector<Element> times = collections[1].Descendants("Float");
  if (times.size() != 2) {
    Debug("Exposure Time are not 2!");
    return 0;
  }
  // The counts are checked by now, so the caller's array is written whole or not at all. Scales 0
  // to 2 go to row 0 and 3 to 5 to row 1: i = 4 lands in [1][1]. Column 3 is left for the exposure
  // times.
  for (int i = 0; i < 6; ++i) parameters[i / 3][i % 3] = Value(scales[i]);
  for (int r = 0; r < 2; ++r) parameters[r][3] = Value(times[r]);
  return 1;
}

int ParseMeasureAnswer(std::string_view answer, BykXmlReading& reading) { return Parse(answer, reading, false); }
int ParseEffectMeasureAnswer(std::string_view answer, BykXmlReading& reading) { return Parse(answer, reading, true); }

void ParseMeasurementIdList(std::string_view answer, std::vector<std::string>& names, std::vector<std::string>& ids) {
  // Cleared before parsing, so an answer that does not parse leaves both lists empty.
  names.clear();
  ids.clear();
  const std::optional<Document> document = Load(answer);
  if (!document) return;
  for (const Element& guid : document->ElementsByTag("Guid")) {
    // Both lists grow together even when an attribute is missing, so names[i] and ids[i] belong to
    // the same Guid.
    names.push_back(guid.Attribute("Name").value_or(""));
    ids.push_back(guid.Attribute("Id").value_or(""));
  }
}

}  // namespace instruments
