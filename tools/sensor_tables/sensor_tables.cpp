/*
 * Generates a folder of synthetic data files whose names are a fixed stem, the unit id or the
 * white tile id plus an extension. WriteSensorTables runs through them in one pass: text tables go
 * through Text, one number or label to a line, zero-filled binary records through Zeros, and
 * identity matrices through Matrix. The unit's .cx* files and the tile's .cw* files both take
 * their white from WhiteTileReflectance, so the two sets agree apart from rounding. Existing files
 * of the same names are overwritten, and a failure part way leaves the files already written in
 * place.
 */
#include "tools/sensor_tables/sensor_tables.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

#include "core/colour/colour_matching_tables.h"

namespace tools {
namespace {

// A text file open for as long as the object lives; Line and Value return the object so that calls
// can be chained.
class Text {
 public:
  explicit Text(const std::filesystem::path& path) : out_(path, std::ios::binary | std::ios::trunc) {}
  Text& Line(const std::string& s) {
    out_ << s << '\n';
    return *this;
  }
  // The format must consume exactly one double. Output longer than 63 characters would be cut to
  // fit the cell.
  Text& Value(const char* format, double v) {
    char cell[64];
    std::snprintf(cell, sizeof cell, format, v);
    return Line(cell);
  }
  // Stream errors stick, so one call after the last line also reports a failed open or an earlier
  // failed write.
  bool ok() const { return static_cast<bool>(out_); }

 private:
  std::ofstream out_;
};

bool Zeros(const std::filesystem::path& path, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const std::vector<char> zeros(size, 0);
  out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
  return static_cast<bool>(out);
}

// Writes a 40 by 40 identity matrix. Each cell takes 10 characters, the trailing space included,
// so a row is 400 characters and a newline.
bool Matrix(const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (int r = 0; r < 40; ++r) {
    std::string line;
    char cell[16];
    for (int c = 0; c < 40; ++c) {
      std::snprintf(cell, sizeof cell, "%9.6f ", r == c ? 1.0 : 0.0);
      line += cell;
    }
    out << line << '\n';
  }
  return static_cast<bool>(out);
}

}  // namespace

double WhiteTileReflectance(int component, int k) {
  // A glossy ceramic white: the reflectance rises from about 80 % in the near UV to a flat
  // 90 % above 450 nm; the specular part (about 4 %) is what SCE lacks.
  const double nm = 360.0 + 10.0 * k;
  // At k = 0 this gives 80 %, at k = 9 (450 nm) about 89.2 %. Component 0 returns it as SCI; any
  // other component returns it less 4, so 76 % at k = 0.
  const double sci = 80.0 + 10.0 * (1.0 - std::exp(-(nm - 360.0) / 35.0));
  return component == 0 ? sci : sci - 4.0;
}

// Returns true only if no write reported an error. The error code of the folder creation is not
// examined: without a folder the files fail to open, and that clears ok.
bool WriteSensorTables(const std::filesystem::path& folder, const SensorTableOptions& o) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  bool ok = true;
  const auto unit = [&](const char* ext) { return folder / (o.unit_id + ext); };
  const auto tile = [&](const char* ext) { return folder / (o.white_tile_id + ext); };
  const auto stem = [&](const char* ext) { return folder / (std::string("dll3600s") + ext); };

  // The condition record: one reading, SCI, LAV, UV included, reflectance.
  {
    // Fixed-width record: each replace below swaps in as many bytes as it removes, so the offsets
    // and the total of 38 hold. Bytes not assigned stay NUL.
    std::string record(38, '\0');
    record.replace(0, 2, "01");
    record[2] = '0';
    record[3] = '0';
    record.replace(5, 3, "999");
    record[8] = '0';
    // Padding before the cut gives exactly 8 characters for an id of any length: "AB" gains six
    // spaces, and a longer id keeps its first 8 here but its full length in the file names.
    record.replace(9, 8, (o.unit_id + "        ").substr(0, 8));
    record.replace(17, 8, (o.white_tile_id + "00000000").substr(0, 8));
    record[25] = '0';
    std::ofstream out(stem(".env"), std::ios::binary | std::ios::trunc);
    out.write(record.data(), static_cast<std::streamsize>(record.size()));
    ok = ok && static_cast<bool>(out);
  }
  // With ok on the right of &&, this file is written even after an earlier failure; the Zeros and
  // Matrix calls, with ok on the left, are skipped.
  ok = Text(stem(".ems")).Line("1").ok() && ok;

  // Empty calibration records, full size: the library never creates them.
  ok = ok && Zeros(stem(".wcr"), 19320) && Zeros(stem(".zcr"), 19320) && Zeros(stem(".wct"), 644) &&
       Zeros(stem(".zct"), 644) && Zeros(stem(".cdr"), 936) && Zeros(stem(".cdt"), 156) && Zeros(stem(".hsd"), 2880) &&
       Zeros(stem(".hud"), 960) && Zeros(stem(".kis"), 15360) && Zeros(stem(".ris"), 15360);

  {
    Text bam(stem(".bam"));
    for (int i = 0; i < 78; ++i) bam.Value("%f", 95.0);
    ok = ok && bam.ok();
    Text uvd(stem(".uvd"));
    uvd.Line("00000000").Line("0").Line("0").Value("%f", 0.0).Value("%f", 1.0).Value("%f", 100.0).Value("%f", 1.0);
    ok = ok && uvd.ok();
  }
  {
    // CIE 1964 10° at 10 nm, scaled so that a perfect white has Y = 100, and the
    // equal-energy white point.
    double sum_y = 0;
    // The table has a row every 5 nm from 380 nm, so row 2 * i steps by 10 nm up to 780 nm at i =
    // 40.
    for (int i = 0; i <= 40; ++i) sum_y += core::ColourMatchingTables[1][2 * i][1];
    const double scale = 100.0 / sum_y;
    Text jis(stem(".jis"));
    double white[3] = {};
    for (int b = 0; b < 3; ++b) {
      jis.Line(b == 0 ? "x" : b == 1 ? "y" : "z");
      for (int i = 0; i <= 40; ++i) {
        const double v = core::ColourMatchingTables[1][2 * i][b] * scale;
        // Sums the unrounded weights, so the Y of the white comes to 100 whatever the rounding of
        // the printed ones.
        white[b] += v;
        jis.Value("%.6f", v);
      }
    }
    jis.Line("white");
    for (double w : white) jis.Value("%.4f", w);
    ok = ok && jis.ok();
  }

  {
    Text gan(unit(".gan"));
    for (int i = 0; i < 80; ++i) gan.Line("00");
    ok = ok && gan.ok();
  }
  for (const char* ext : {".pkl", ".pkm", ".pks", ".pkt", ".pkr"}) {
    Text pk(unit(ext));
    // Runs from 360.0 to 750.0, each entry being its own nominal wavelength.
    for (int n = 0; n < 40; ++n) pk.Value("%5.1f", 360.0 + 10.0 * n);
    ok = ok && pk.ok();
  }
  for (const char* ext : {".iel", ".iem", ".ies"}) {
    // The specular estimate is the difference of the two illuminations; all three blend
    // models reproduce the first one.
    Text ie(unit(ext));
    const double e[5] = {1.0, 0.0, -1.0, 0.0, 0.0};
    for (int b = 0; b < 5; ++b) {
      ie.Line("e" + std::to_string(b));
      for (int i = 0; i < 39; ++i) ie.Value("%9.5f", e[b]);
    }
    for (int n = 1; n <= 3; ++n)
      for (int b = 0; b < 4; ++b) {
        ie.Line("model " + std::to_string(n) + " row " + std::to_string(b));
        // Row 0 is all ones and the other three all zeros, so a model passes its first input
        // through unchanged.
        for (int i = 0; i < 39; ++i) ie.Value("%9.5f", b == 0 ? 1.0 : 0.0);
      }
    ok = ok && ie.ok();
  }
  const struct {
    const char* ext;
    double a, b;
  } curves[] = {{".bdt", 10.0, 0.0}, {".pdt", 60.0, 0.0}, {".mdt", 0.0, 10.0}};
  for (const auto& c : curves) {
    Text t(unit(c.ext));
    t.Line("boundary").Line("pairs A, B").Line("LAV MAV SAV");
    for (int pair = 0; pair < 3; ++pair) {
      // The separator stands only between blocks: the first follows the header directly and
      // nothing trails the last, which makes five for the six blocks.
      if (pair > 0) t.Line("--");
      for (int i = 0; i < 39; ++i) t.Value(pair == 0 ? "%5.2f" : "%.4f", c.a);
      t.Line("--");
      for (int i = 0; i < 39; ++i) t.Value(pair == 0 ? "%5.2f" : "%.4f", c.b);
    }
    ok = ok && t.ok();
  }
  for (const char* ext : {".cxl", ".cxm", ".cxs"}) {
    Text cx(unit(ext));
    cx.Line("lens position").Line("white");
    for (int b = 0; b < 2; ++b) {
      cx.Line(b == 0 ? "block 0" : "block 1");
      for (int k = 0; k < 39; ++k) cx.Value("%.4f", WhiteTileReflectance(b, k));
    }
    for (int section = 1; section <= 6; ++section) {
      cx.Line("section " + std::to_string(section));
      for (int i = 0; i < 80; ++i) cx.Value("%.4f", 1.0);
    }
    ok = ok && cx.ok();
  }
  for (const char* ext :
       {".ivl", ".ivm", ".ivs", ".i0l", ".i0m", ".i0s", ".i2l", ".i2m", ".i2s", ".ivt", ".ivr", ".i0r", ".i2r"})
    ok = ok && Matrix(unit(ext));
  ok = Text(unit(".inf")).Line(std::string(1, o.correction_switch)).ok() && ok;

  for (const char* ext : {".cwl", ".cwm", ".cws"}) {
    Text cw(tile(ext));
    cw.Line("tile " + o.white_tile_id).Line("certified");
    for (int b = 0; b < 4; ++b) {
      cw.Line("block " + std::to_string(b + 1));
      // b % 2 alternates the components: blocks 1 and 3 hold SCI, 2 and 4 hold SCE.
      for (int k = 0; k < 39; ++k) cw.Value("%.2f", WhiteTileReflectance(b % 2, k));
    }
    ok = ok && cw.ok();
  }
  {
    Text ctr(tile(".ctr"));
    ctr.Line("transmittance").Line("air").Line("%");
    for (int k = 0; k < 39; ++k) ctr.Value("%.2f", 100.0);
    ok = ok && ctr.ok();
  }
  return ok;
}

}  // namespace tools
