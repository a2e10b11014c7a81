// The Munsell page and PCCS colour files on any bytes: the first byte picks the reader and
// the page, the rest is the file. The conversions that read the pages must then hold too.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/colour/munsell_tables.h"
#include "fuzz/data_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::DataFolder();
  if (size == 0) return 0;
  const std::string path = std::string(core::kMunsellFolder) + "\\page.csv";
  fuzz::PutFile(path, fuzz::Bytes(data, size).subspan(1));
  const int family = (data[0] / 3) % core::kMunsellFamilies;
  int page = family;
  switch (data[0] % 3) {
    case 0:
      core::ReadMunsellPageC(path, family);
      break;
    case 1:
      core::ReadMunsellPageD65(path, family);
      page = core::kMunsellD65PageBase + family;
      break;
    default:
      core::ReadPccsColours(path);
      break;
  }
  for (const int illuminant : {core::kMunsellIlluminantC, core::kMunsellIlluminantD65}) {
    for (const core::ColourTriple& colour :
         {core::ColourTriple{20.0, 0.35, 0.33}, core::ColourTriple{50.0, 0.3127, 0.329},
          core::ColourTriple{0.0, 0.0, 0.0}, core::ColourTriple{100.0, 0.6, 0.3}}) {
      core::ColourTriple yxy = colour, hvc{};
      core::YxyToMunsell(yxy, hvc, illuminant, 0, 0);
      core::ColourTriple back{};
      core::YxyToMunsell(back, hvc, illuminant, 0, 1);
    }
    core::ColourTriple hvc{25.0, 5.0, 6.0}, yxy{};
    core::YxyToMunsell(yxy, hvc, illuminant, 0, 1);
  }
  // Each input starts from empty pages.
  std::memset(core::MunsellTables[page], 0, sizeof core::MunsellTables[page]);
  return 0;
}
