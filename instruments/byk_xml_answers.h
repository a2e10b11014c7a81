#pragma once
// Reading the XML answers of the BYK micro TRI instruments: the three spectra of a reading
// with its identifying texts, the image figures of the effect models, the instrument's
// error report and the list of stored readings.

#include <string>
#include <string_view>
#include <vector>

namespace platform::xml {
class Element;
}

namespace instruments {

struct BykXmlReading {
  float Spectra[93] = {};  // three spectra of 31 fractions: lowest angle, 45, highest angle
  std::string TimeStamp, SerialNumber, CatalogNumber, Name, Id;
  float ImageParameters[2][4] = {};  // per picture: three scale values, then the exposure time
};

// 1 when an "OK" reading with three complete spectra was read, else 0; the effect variant
// also needs complete image figures. An instrument error shows "Error[code] text"; a document
// that does not parse shows the parser's reason. Outputs keep what they held on failure.
int ParseMeasureAnswer(std::string_view answer, BykXmlReading& reading);
int ParseEffectMeasureAnswer(std::string_view answer, BykXmlReading& reading);
// 1 with all 93 values, else 0 (written to the debugger output only).
int ReadMeasureSpectra(const platform::xml::Element& measure_value, float (&spectra)[93]);
int ReadImageParameters(const platform::xml::Element& measure_value, float (&parameters)[2][4]);
// The "Name" and "Id" of every "Guid" element (empty for a missing attribute).
void ParseMeasurementIdList(std::string_view answer, std::vector<std::string>& names, std::vector<std::string>& ids);

}  // namespace instruments
