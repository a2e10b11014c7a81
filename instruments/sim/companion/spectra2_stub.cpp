// A stand-in for the Spectra2 companion measuring programs ("Brisko", "Tandor"), for tests:
// it writes its arguments beside its data files, writes the data files of its kind, and ends
// with the exit code its script asks for. The script is the file "<program>.script" beside
// it, lines "exit N", "nan 1" (the Spectra2Guide's second set missing), "percent P" (every
// reflectance value), "nodata 1" (no data files), "extreme 1" (the Spectra2Profiler image starts
// with an infinite, a huge and a negative pixel). Called as Brisko: c1 c2 c3 base; as
// Tandor: 7 mode base.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

void Write(const std::string& path, const std::vector<float>& values, std::size_t bytes) {
  std::vector<unsigned char> block(bytes, 0);
  if (!values.empty()) std::memcpy(block.data(), values.data(), std::min(bytes, values.size() * sizeof(float)));
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(block.data()), static_cast<long>(bytes));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string self = argv[0];
  int exit_code = 0, nan = 0, nodata = 0, extreme = 0;
  double percent = 50;
  std::ifstream script(self + ".script");
  for (std::string key; script >> key;) {
    if (key == "exit") script >> exit_code;
    if (key == "nan") script >> nan;
    if (key == "percent") script >> percent;
    if (key == "nodata") script >> nodata;
    if (key == "extreme") script >> extreme;
  }
  if (argc < 2) return 2;
  const std::string base = argv[argc - 1];
  {
    std::ofstream args(base + ".args");
    for (int i = 1; i < argc; ++i) args << argv[i] << "\n";
  }
  if (exit_code != 0 || nodata) return exit_code;
  const bool profiler = self.find("Tandor") != std::string::npos;
  if (profiler) {
    std::vector<float> a(47, static_cast<float>(percent));
    Write(base + ".daA", a, 188);
    std::vector<float> image(512 * 512);
    for (std::size_t p = 0; p < image.size(); ++p) image[p] = static_cast<float>(p % 3000);  // levels 0..255 and beyond
    if (extreme) {
      image[0] = INFINITY;
      image[1] = 1e30f;
      image[2] = -5.0f;
    }
    Write(base + ".daB", image, 1048576);
    Write(base + ".daC", {}, 1048576);
  } else {
    // From byte 80: four rows of 31 values, then the rest of the 7,392 bytes.
    std::vector<float> values(20 + 4 * 31, 0.0f);
    for (int r = 0; r < 4; ++r) {
      for (int b = 0; b < 31; ++b) values[20 + 31 * r + b] = static_cast<float>(percent + 10 * r);
    }
    if (nan) values[20 + 2 * 31 + 5] = std::nanf("");
    Write(base + ".dat", values, 7392);
  }
  return 0;
}
