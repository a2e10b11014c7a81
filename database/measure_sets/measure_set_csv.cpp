/*
 * Turns the marked measured-data records into CSV text and files, and appends the records of such
 * files to the set. An export composes the whole text first: each marked record is read into the
 * shared record buffers, its main and gloss parts are unpacked into the one Loaded object, and the
 * row and block writers append from there. Since buffers and object are shared, the writers see
 * the record read last, so reading, unpacking and writing must keep that order. The import groups
 * the file's lines first and then writes group after group at the current end of the set.
 */
#include "database/measure_sets/measure_set_csv.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "core/colour/cielab.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/file_utilities.h"
#include "core/data/records/measure_data_files.h"
#include "core/data/records/measure_record_codec.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/measured_lists.h"
#include "core/data/texture_values.h"
#include "database/exchange/export_support.h"
#include "database/measure_sets/measured_csv_reader.h"
#include "database/measure_sets/measured_support.h"
#include "instruments/model_traits.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace database {

namespace codec = core::measure_codec;
using platform::prompt::MessageBox;

namespace {

// The values index MeasureListItems, and ExportMeasureSet stores the nine switches under the same
// index in the settings, so reordering the names changes what stored settings mean. For the
// surface-map and bispectral instruments WriteRecordA tests the switches one place earlier: kC
// then stands for L*a*b*, kS for L*C*h, kL for XYZ with RGB, kH for the spectrum and kX for the
// surface data.
enum Item { kI, kC, kS, kL, kH, kX, kG, kR, kB };
bool On(int item) { return core::MeasureListItems[item] != 0; }

// The clamps keep the loops within ten geometries and 31 bands, whatever counts the measurement
// conditions hold.
int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }
int Bands() { return std::clamp(core::MeasureConditions.BandCount, 0, 31); }

struct Colour {
  core::ColourTriple xyz, lab, lch;
  int rgb[3];
};
// The values are worked out anew from the spectrum under the illuminant and observer now set, not
// taken from the L*a*b* stored in the record, so an export made after a change of these settings
// shows other colours. L*a*b* and RGB both start from XYZ, which has to come first.
Colour ColourOf(const float (&spectrum)[31]) {
  double s[31];
  for (int b = 0; b < 31; ++b) s[b] = spectrum[b];
  Colour c{};
  core::SpectrumToXYZ(s, c.xyz, core::kIlluminantCurrent, core::kObserverCurrent);
  core::XYZToLab(c.xyz, c.lab, core::kIlluminantCurrent, core::kObserverCurrent);
  core::LabToLCh(c.lab, c.lch);
  core::XYZToDisplayRGB(c.xyz, c.rgb);
  return c;
}

// The record in the buffers, as the writers read it.
struct Loaded {
  codec::MeasureSetRecord main;
  codec::GlossRecord gloss;
};
// Allocated once and kept for the life of the program, which also keeps the large record off the
// stack. An unpack into it replaces the contents, so a reference taken earlier then shows the new
// record.
Loaded& Record() {
  static auto* r = new Loaded{};
  return *r;
}
// The offset counts bytes, so float number n lies at 4 * n. The memcpy avoids reading the buffer
// through a float pointer at an address that need not be aligned.
float Topography(std::size_t at) {
  float v;
  std::memcpy(&v, core::MeasureDataSetRecordBuffer4 + at, 4);
  return v;
}
float Gonio(std::size_t at) {
  float v;
  std::memcpy(&v, core::MeasureDataSetRecordBuffer5 + at, 4);
  return v;
}

void Line(std::string& out, const std::string& line) { out.append(line).append("\r\n"); }

// Which columns a geometry row carries.
struct RowColumns {
  bool id = false, comment = false, sparkle = false;
  bool lab = false, lch = false, xyz = false, rgb = false, spectrum = false;
  bool numbered = false;  // g + 1 in place of the angle (the guide)
};
// The exports' columns from the list's items: `s`, `l`, `h` and `x` switch L*a*b*, L*C*h,
// XYZ with RGB and the spectrum.
RowColumns ExportColumns(int s, int l, int h, int x) {
  return {.lab = On(s), .lch = On(l), .xyz = On(h), .rgb = On(h), .spectrum = On(x)};
}

// The colour columns of one geometry.
void ColourCells(std::string& row, const float (&spectrum)[31], const RowColumns& c) {
  // The order of the groups and the number of cells in each must match ColourHeader, or the
  // columns slide under the wrong names. The spectrum is written in percent: a stored 0.452
  // becomes 45.200.
  const Colour v = ColourOf(spectrum);
  if (c.lab) AppendFormat(row, ",%7.3f,%7.3f,%7.3f", v.lab[0], v.lab[1], v.lab[2]);
  if (c.lch) AppendFormat(row, ",%7.3f,%7.3f,%7.3f", v.lch[0], v.lch[1], v.lch[2]);
  if (c.xyz) AppendFormat(row, ",%7.3f,%7.3f,%7.3f", v.xyz[0], v.xyz[1], v.xyz[2]);
  if (c.rgb) AppendFormat(row, ",%d,%d,%d", v.rgb[0], v.rgb[1], v.rgb[2]);
  if (c.spectrum)
    for (int b = 0; b < Bands(); ++b) AppendFormat(row, ",%7.3f", 100.0 * spectrum[b]);
}
// Takes item indices instead of switches, because the two header layouts test different items for
// the same columns. Bands are named from 400 nm in steps of 10, so 31 bands end at 700nm.
void ColourHeader(std::string& row, int s, int l, int h, int x) {
  if (On(s)) row += ",L*,a*,b*";
  if (On(l)) row += ",L*,C*,h";
  if (On(h)) row += ",X,Y,Z,R,G,B";
  if (On(x))
    for (int b = 0; b < Bands(); ++b) AppendFormat(row, ",%dnm", 400 + 10 * b);
}

// The per-geometry rows of record `i` in the buffers.
void GeometryRows(std::string& out, int i, const RowColumns& c) {
  const auto& r = Record().main;
  const float* t = r.texture;
  // Only the first geometry carries the number, ID and comment; later rows write empty cells so
  // that their columns still line up. The number is the list position plus one: marked positions 4
  // and 9 give No.5 and No.10, not No.1 and No.2.
  for (int g = 0; g < Geometries(); ++g) {
    std::string row;
    if (g == 0) AppendFormat(row, "No.%d", i + 1);
    if (c.id) row += "," + (g == 0 ? CsvCellText(r.id) : std::string());
    if (c.comment) row += "," + (g == 0 ? CsvCellText(r.comment) : std::string());
    if (c.numbered)
      AppendFormat(row, ",%d", g + 1);
    else
      AppendFormat(row, ",%6.1f", static_cast<double>(core::MeasureConditions.AspecularAngles[g]));
    // Each branch must write four cells, for S_G, S_i, S_a and G. Geometries 1, 3 and 4 take the
    // 15, 45 and 75 degree sets. G stands once, in the row of geometry 1, and the closing comma of
    // the 45 and 75 rows makes their empty G cell.
    if (c.sparkle) {
      using namespace core;
      if (g == 1)
        AppendFormat(row, ",%5.2f,%5.2f,%5.2f,%5.2f", t[kTextureSg15], t[kTextureSi15], t[kTextureSa15], t[kTextureG]);
      else if (g == 3)
        AppendFormat(row, ",%5.2f,%5.2f,%5.2f,", t[kTextureSg45], t[kTextureSi45], t[kTextureSa45]);
      else if (g == 4)
        AppendFormat(row, ",%5.2f,%5.2f,%5.2f,", t[kTextureSg75], t[kTextureSi75], t[kTextureSa75]);
      else
        row += ",,,,";
    }
    ColourCells(row, r.spectra[g], c);
    Line(out, row);
  }
}
// Export A's rows: item I the ID and comment, `sparkle` adds the sparkle group (item C).
void GeometryRows(std::string& out, int i, bool sparkle, bool numbered, const int (&items)[4]) {
  // The entries of items are the switches tested for L*a*b*, L*C*h, XYZ with RGB and the spectrum,
  // in that order. They must be the same four that the header was built with, or names and cells
  // part.
  RowColumns c = ExportColumns(items[0], items[1], items[2], items[3]);
  c.id = c.comment = On(kI);
  c.sparkle = sparkle && On(kC);
  c.numbered = numbered;
  GeometryRows(out, i, c);
}

// With shifted on, the sparkle group is missing and each colour group is tested one item earlier,
// so it must be true just where WriteRecordA passes kC, kS, kL and kH to GeometryRows. With item C
// alone on, the shifted header names L*a*b* while the ordinary one names the sparkle columns.
void HeaderA(std::string& out, bool shifted) {
  std::string row = "No.";
  if (On(kI)) row += ",ID,COMMENT";
  row += ",Angle";
  if (!shifted) {
    if (On(kC)) row += ",S_G,S_i,S_a,G";
    ColourHeader(row, kS, kL, kH, kX);
  } else {
    ColourHeader(row, kC, kS, kL, kH);
  }
  Line(out, row);
}

void ExposureLine(std::string& out) {
  const auto& g = Record().gloss;
  // The labels follow the order of the exposure, grv and dark_current arrays, so index k must mean
  // the same angle in all four.
  static constexpr const char* kLabels[4] = {"15 deg.", "45 deg.", "75 deg.", "Diffuse"};
  std::string row;
  for (int k = 0; k < 4; ++k)
    AppendFormat(row, ",ExpTime %s:,%5.0f,Grv %s:,%5.0f,DarkCurrent %s:,%5.0f", kLabels[k], g.exposure[k], kLabels[k],
                 g.grv[k], kLabels[k], g.dark_current[k]);
  Line(out, row);
  Line(out, "");
}

void GlossBlock(std::string& out) {
  const auto& g = Record().gloss;
  Line(out, "Surface Data");
  std::string row;
  AppendFormat(row, "Gloss,20 deg.:,%5.2f,60 deg.:,%5.2f,85 deg.:,%5.2f,Haze:,%5.2f", g.gloss[0], g.gloss[1],
               g.gloss[2], g.haze);
  Line(out, row);
  row.clear();
  AppendFormat(row, "Clarity,025:,%5.2f,050:,%5.2f,100:,%5.2f,200:,%5.2f", g.clarity[0], g.clarity[1], g.clarity[2],
               g.clarity[3]);
  Line(out, row);
  row.clear();
  AppendFormat(row, "CS:,20:,%5.2f,60:,%5.2f", g.cs[0], g.cs[1]);
  Line(out, row);
  Line(out, "");
  // Each profile of 200 values is split into four lines of 50: part k = 3 covers elements 150 to
  // 199 and is labelled 151-200.
  static constexpr const char* kParts[4] = {"  1- 50;", "51-100;", "101-150;", "151-200;"};
  const float* profiles[2] = {g.profile20, g.profile60};
  for (int p = 0; p < 2; ++p) {
    Line(out, p == 0 ? "20 degree 1 Dimension BRDF Data" : "60 degree 1 Dimension BRDF Data");
    for (int k = 0; k < 4; ++k) {
      row = kParts[k];
      for (int v = 0; v < 50; ++v) AppendFormat(row, ",%5.2f", profiles[p][50 * k + v]);
      Line(out, row);
    }
    Line(out, "");
  }
  // The maps are held as 50 runs of 200 values but written the other way round: line i takes
  // element i of each run, which gives 200 lines of 50 cells.
  const float(*maps[2])[200] = {g.distribution20, g.distribution60};
  for (int p = 0; p < 2; ++p) {
    Line(out, p == 0 ? "20 degree 2 Dimension BRDF Data" : "60 degree 2 Dimension BRDF Data");
    for (int i = 0; i < 200; ++i) {
      row.clear();
      AppendFormat(row, "%d;", i + 1);
      for (int j = 0; j < 50; ++j) AppendFormat(row, ",%5.2f", maps[p][j][i]);
      Line(out, row);
    }
    Line(out, "");
  }
}

void ProfilerBlock(std::string& out) {
  namespace topo = codec::topography;
  Line(out, "Surface Data");
  float v[16];
  // The first 16 floats of the topography buffer are the surface values in the order of the labels
  // below: v[0] to v[8] fill the first line and v[9] to v[15] the second.
  for (int k = 0; k < 16; ++k) v[k] = Topography(4 * static_cast<std::size_t>(k));
  std::string row;
  AppendFormat(row, "Cn:,%5.2f,Cs:,%5.2f,Ca:,%5.2f,R:,%5.2f,Rc:,%5.2f,Rh:,%5.2f,Rv:,%5.2f,Hs:,%5.2f,FF:,%5.2f", v[0],
               v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
  Line(out, row);
  row.clear();
  AppendFormat(row, "CsMin:,%5.2f,CsMax:,%5.2f,CsDev:,%5.2f,mRc:,%5.2f,mPd:,%5.2f,mA:,%5.2f,Gloss:,%5.2f", v[9], v[10],
               v[11], v[12], v[13], v[14], v[15]);
  Line(out, row);
  Line(out, "");
  std::string columns = "XY Data,";
  for (int c = 1; c <= 512; ++c) AppendFormat(columns, "%d,", c);
  for (int p = 0; p < 2; ++p) {
    Line(out, p == 0 ? "Reflection Data" : "3D Topology Data");
    Line(out, columns);
    const std::size_t map = p == 0 ? topo::kReflection : topo::kTopology;
    // Each map becomes 512 lines of 512 cells, so one record adds 524,288 numbers to the text.
    // Here a comma ends each cell, whereas the geometry rows put it in front; the column line is
    // built the same way, so both have the same number of cells.
    for (std::size_t r = 0; r < 512; ++r) {
      row.clear();
      AppendFormat(row, "%03d,", static_cast<int>(r + 1));
      for (std::size_t c = 0; c < 512; ++c) AppendFormat(row, "%5.2f,", Topography(topo::MapAt(map, r, c)));
      Line(out, row);
    }
    Line(out, "");
  }
}

void GuideLine(std::string& out) {
  namespace gon = codec::gonio;
  Line(out, "Surface Data");
  std::string row;
  // The four temperatures are consecutive floats, hence the steps of 4 bytes.
  AppendFormat(row, "Gloss:,%5.2f,FI:,%5.2f,woFI:,%5.2f,Temp1:,%5.2f,Temp2:,%5.2f,Temp3:,%5.2f,Temp4:,%5.2f",
               Gonio(gon::kGloss), Gonio(gon::kFi), Gonio(gon::kWoFi), Gonio(gon::kTemperatures),
               Gonio(gon::kTemperatures + 4), Gonio(gon::kTemperatures + 8), Gonio(gon::kTemperatures + 12));
  Line(out, row);
  Line(out, "");
}

void IlBlock(std::string& out) {
  Line(out, "Spectrum_IL");
  std::string row = "Number,";
  for (int nm = 400; nm <= 700; nm += 10) AppendFormat(row, "%03dnm,", nm);
  Line(out, row);
  // The lines run through the 19 items of pair 1 and then those of pair 2, while the buffer keeps
  // both pairs of an item together. For k = 20 the label is 02  02 and the spectrum starts at
  // float (1 * 2 + 1) * 31 = 93, which is 372 bytes past kIlSpectra.
  for (int k = 0; k < 38; ++k) {
    row.clear();
    AppendFormat(row, "%02d  %02d,", k % 19 + 1, k / 19 + 1);
    // Spectrum (item, pair) at float[19][2][31].
    const std::size_t at = codec::gonio::kIlSpectra + 4 * static_cast<std::size_t>(((k % 19) * 2 + k / 19) * 31);
    for (std::size_t b = 0; b < 31; ++b) AppendFormat(row, "%5.2f,", Gonio(at + 4 * b));
    Line(out, row);
  }
  Line(out, "");
}

void FlBlock(std::string& out) {
  Line(out, "FL_Spectrum");
  std::string row = "Number,";
  for (int nm = 340; nm <= 760; nm += 10) AppendFormat(row, "%03dnm,", nm);
  Line(out, row);
  // The 43 values of a line match the heading's 340 to 760 nm in steps of 10. Spectrum k starts
  // 172 * k bytes past kFlSpectra, for instance 344 for the line labelled 003.
  for (std::size_t k = 0; k < 12; ++k) {
    row.clear();
    AppendFormat(row, "%03d,", static_cast<int>(k + 1));
    for (std::size_t b = 0; b < 43; ++b)
      AppendFormat(row, "%5.2f,", Gonio(codec::gonio::kFlSpectra + 4 * (k * 43 + b)));
    Line(out, row);
  }
  Line(out, "");
}

void WriteRecordA(std::string& out, int i) {
  // The header is written again for each record, because one set can hold records of several
  // instruments whose columns differ. The instrument stored in the record decides, not the one now
  // in use.
  const int model = Record().main.instrument;
  if (instruments::DeliversSurfaceMaps(model)) {
    HeaderA(out, true);
    GeometryRows(out, i, false, false, {kC, kS, kL, kH});
    if (On(kX)) ProfilerBlock(out);
  } else if (instruments::DeliversBispectralMatrix(model)) {
    HeaderA(out, true);
    GeometryRows(out, i, false, true, {kC, kS, kL, kH});
    if (On(kX)) GuideLine(out);
    if (On(kG)) IlBlock(out);
    if (On(kR)) FlBlock(out);
  } else {
    HeaderA(out, false);
    GeometryRows(out, i, true, false, {kS, kL, kH, kX});
    if (On(kG)) ExposureLine(out);
    if (On(kR)) GlossBlock(out);
  }
}

void HeaderB(std::string& out) {
  std::string row = "No.";
  if (On(kI)) row += ",ID,COMMENT";
  if (On(kC)) row += ",S_G15,S_i15,S_a15,S_G45,S_i45,S_a45,S_G75,S_i75,S_a75,G";
  // The colour headings are repeated for each geometry without its angle, matching the cells that
  // WriteRecordB appends geometry by geometry. With only L*a*b* on and five geometries this gives
  // 15 colour columns.
  for (int g = 0; g < Geometries(); ++g) ColourHeader(row, kS, kL, kH, kX);
  if (On(kR)) row += ",20G,60G,85G,H";
  Line(out, row);
}

void WriteRecordB(std::string& out, int i) {
  const auto& r = Record().main;
  // Records of these two kinds take one row per geometry, with the angle or, for the bispectral
  // kind, the geometry number, and then their blocks. In this export their colour switches are not
  // shifted, and the profiler block depends on item R instead of X.
  if (instruments::DeliversSurfaceMaps(r.instrument) || instruments::DeliversBispectralMatrix(r.instrument)) {
    GeometryRows(out, i, true, instruments::DeliversBispectralMatrix(r.instrument), {kS, kL, kH, kX});
    if (instruments::DeliversSurfaceMaps(r.instrument)) {
      if (On(kG)) ExposureLine(out);
      if (On(kR)) ProfilerBlock(out);
    } else if (On(kG)) {
      GuideLine(out);
    }
    return;
  }
  std::string row;
  AppendFormat(row, "No.%d", i + 1);
  if (On(kI)) row += "," + CsvCellText(r.id) + "," + CsvCellText(r.comment);
  if (On(kC)) {
    using namespace core;
    const float* t = r.texture;
    // The texture values are picked by name in the order HeaderB prints them, with G last, so the
    // columns do not depend on how the record lays them out.
    const int order[9] = {kTextureSg15, kTextureSi15, kTextureSa15, kTextureSg45, kTextureSi45,
                          kTextureSa45, kTextureSg75, kTextureSi75, kTextureSa75};
    for (int k : order) AppendFormat(row, ",%5.2f", t[k]);
    AppendFormat(row, ",%5.2f", t[kTextureG]);
  }
  const RowColumns columns = ExportColumns(kS, kL, kH, kX);
  for (int g = 0; g < Geometries(); ++g) ColourCells(row, r.spectra[g], columns);
  if (On(kR)) {
    const auto& gl = Record().gloss;
    AppendFormat(row, ",%5.2f,%5.2f,%5.2f,%5.2f", gl.gloss[0], gl.gloss[1], gl.gloss[2], gl.haze);
  }
  Line(out, row);
}

// strftime leaves the buffer's contents unspecified when the result does not fit, so a longer
// format needs a larger buffer. The two formats used here stay well below 64 characters.
std::string TimeText(const char* format, const std::tm& t) {
  char text[64] = {};
  std::strftime(text, sizeof text, format, &t);
  return text;
}

}  // namespace

std::string CsvCellText(std::string_view text) {
  std::string out(text);
  // One character replaces one, so the length stays the same; a CR LF pair becomes two blanks.
  for (char& c : out) {
    if (c == '\r' || c == '\n') c = ' ';
    if (c == ',') c = ';';
  }
  return out;
}

double TextToDouble(std::string_view text) {
  // Only the characters of a decimal number are handed on, so texts such as "nan", "inf" or
  // "0x1p3" from an outside file read as 0 (or their leading decimal digits), never as a
  // value no measurement has.
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  const std::size_t start = at;
  auto digits = [&] {
    const std::size_t from = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    return at > from;
  };
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  bool any = digits();
  if (at < text.size() && text[at] == '.') {
    ++at;
    // digits() has to be called first: with any in front, a true value would skip the call, and
    // the decimals of 12.5 would be left out of the number.
    any = digits() || any;
  }
  // A sign or a point alone is no number and gives 0, while .5 and 5. both pass.
  if (!any) return 0.0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    const std::size_t mark = at++;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    // An exponent mark without digits is given back, so 1.5e+ reads as 1.5. In 2e3 the exponent
    // stays and the value is 2000.
    if (!digits()) at = mark;
  }
  // strtod needs a terminated text, which a string_view does not promise, hence the copy. An
  // overflow such as 1e999 comes back as infinity and is turned into 0 below.
  const std::string number(text.substr(start, at - start));
  const double v = std::strtod(number.c_str(), nullptr);
  return std::isfinite(v) ? v : 0.0;
}

bool AnyMeasureRecordMarked() {
  // The count is held to the size of the mark table before marks are read by index. Any mark
  // counts here, so a record that is only a search hit is exported too.
  const int n = std::clamp(core::MeasureDataSetRecordCount, 0, core::kMeasuredListCapacity);
  return std::any_of(core::MeasureSetMarks, core::MeasureSetMarks + n, [](std::int8_t m) { return m != 0; });
}

std::string MeasureSetExportText(char variant, std::string_view name, const std::tm& t) {
  std::string out;
  Line(out, std::string(name) + "," + TimeText("%a %b %d %H:%M:%S %Y", t));
  static constexpr const char* kLights[7] = {"A", "C", "D65", "F2", "F8", "F10", "F11"};
  // A light setting outside the table is written as D65, and an observer setting other than 0 as
  // 10.
  const int light = core::SettingsBlock.IlluminantIndexSetting;
  Line(out, std::string(light >= 0 && light < 7 ? kLights[light] : "D65") + "," +
                (core::SettingsBlock.ObserverSetting == 0 ? "2" : "10"));
  Line(out, "");
  // Export B has one header for all records, while in Export A WriteRecordA writes one for each.
  if (variant == 'B') HeaderB(out);
  const int n = std::clamp(core::MeasureDataSetRecordCount, 0, core::kMeasuredListCapacity);
  for (int i = 0; i < n; ++i) {
    if (core::MeasureSetMarks[i] == 0) continue;
    // A record that does not read is left out rather than written from another's buffers.
    if (core::AccessMeasureDataSet(core::kMeasureDataRead, i) != 0) continue;
    // Only these two parts are unpacked. The topography and gonio blocks are read straight from
    // their buffers, so no other record may be read before the writers return.
    codec::Unpack(core::MeasureDataSetRecordBuffer, Record().main);
    codec::Unpack(core::MeasureDataSetRecordBuffer3, Record().gloss);
    variant == 'B' ? WriteRecordB(out, i) : WriteRecordA(out, i);
  }
  return out;
}

std::string MatchListGeometryRows(int index) {
  // The caller must already have read the record into the measure-data buffer; nothing is read
  // from the file here. The shared Loaded object is overwritten, except for its gloss part, which
  // these rows do not use.
  Loaded& loaded = Record();
  codec::Unpack(core::MeasureDataSetRecordBuffer, loaded.main);
  auto on = [](int k) { return core::MatchListItems[k] != 0; };
  std::string out;
  GeometryRows(out, index,
               {.id = on(0),
                .comment = on(1),
                .sparkle = on(2),
                .lab = on(3),
                .lch = on(4),
                .xyz = on(5),
                .rgb = on(6),
                .spectrum = on(7)});
  return out;
}

std::string ExportMeasureSet(char variant, const std::string& folder, const std::tm& t) {
  if (!AnyMeasureRecordMarked()) {
    MessageBox("Please select measure data", "", platform::prompt::MB_ICONWARNING);
    return {};
  }
  if (folder.empty()) return {};
  const std::string stamp = TimeText("%Y%m%d_%H%M%S", t);
  std::string base = folder;
  if (base.size() > 3 && (base.back() == '\\' || base.back() == '/')) base.pop_back();
  std::string rest = base;
  std::string name = core::SplitFileName(rest);
  if (name == base && base.size() <= 3 && base.find(':') != std::string::npos) name.clear();  // a drive root
  // Leaves one separator at the end in both cases, since a drive root still has its own.
  const std::string join = base.back() == '\\' ? base : base + "\\";
  const std::string csv_folder = join + "CSV";
  platform::fs::CreateFolder(csv_folder);
  std::string bmp_folder;
  if (On(kB)) {
    platform::fs::CreateFolder(join + "BMP");
    bmp_folder = join + "BMP\\BMP" + stamp;
    platform::fs::CreateFolder(bmp_folder);
  }
  const std::string path = csv_folder + "\\" + FileNameText(name) + stamp + ".csv";
  // The text is complete before the file is touched. If the write fails, no images are copied and
  // the settings are not stored, though the folders made above remain.
  const std::string text = MeasureSetExportText(variant, name, t);
  if (!platform::fs::WriteFileAtomically(path, text)) {
    MessageBox(platform::text::Format("Can not open csv file %s", path.c_str()), "", platform::prompt::MB_ICONERROR);
    return {};
  }
  if (On(kB)) {
    const int n = std::clamp(core::MeasureDataSetRecordCount, 0, core::kMeasuredListCapacity);
    for (int i = 0; i < n; ++i) {
      if (core::MeasureSetMarks[i] == 0) continue;
      for (int k = 0; k < 4; ++k) {
        const std::string from =
            core::BuildSampleImagePath(core::kImageSourceMeasureList, 0, i, 0, 0, kMeasuredCsvImageViews[k]);
        // The picture carries i + 1, the number in the record's No. cell, which ties the two
        // together.
        const std::string to = platform::text::Format("%s\\IMD_%s_%05d%s.bmp", bmp_folder.c_str(),
                                                      FileNameText(name).c_str(), i + 1, kMeasuredCsvImageEndings[k]);
        // A view for which the record has no image is passed over without a message.
        if (platform::fs::FileExists(from)) platform::fs::CopyFile(from, to);
      }
    }
  }
  MessageBox("Export Finished");
  // Reached only after the file was written. OpenMeasureSetList reads these nine bytes back as the
  // item switches.
  for (int k = 0; k < 9; ++k)
    core::SettingsBlock.DialogOptionBytes[k] = static_cast<std::uint8_t>(core::MeasureListItems[k]);
  core::AccessSettingsFile(core::kSettingsWriteData);
  return path;
}

int ImportMeasureSetCsv(const std::string& path) {
  // The file is read and grouped in full before the set is touched, so an unusable file returns -1
  // with records and marks unchanged.
  const std::optional<MeasuredCsvFile> csv = ReadMeasuredCsv(path);
  if (!csv) return -1;
  core::AccessMeasureDataSet(core::kMeasureDataCreate, 0);
  core::ClearMarks(core::MeasureSetMarks);
  static auto* record = new codec::MeasureSetRecord{};
  bool full = false;
  for (const MeasuredCsvGroup& group : csv->groups) {
    // The recount at the end of the loop body makes this the first free position again for each
    // group.
    const int target = core::MeasureDataSetRecordCount;
    if (target >= core::kMeasuredListCapacity) {
      full = true;
      break;
    }
    *record = codec::MeasureSetRecord{};
    record->id = group.id.substr(0, 63);
    record->comment = group.comment.substr(0, 189);
    std::copy(std::begin(group.texture), std::end(group.texture), record->texture);
    // A group without spectra keeps the zeros of the fresh record in both spectra and L*a*b*.
    // Otherwise the six geometries of the layout are filled and their L*a*b* is computed from the
    // spectra.
    if (group.has_spectra)
      for (int k = 0; k < 6; ++k) {
        double s[31] = {};
        for (int b = 0; b < 31; ++b) s[b] = record->spectra[k][b] = group.spectra[k][b];
        const core::ColourTriple lab = core::SpectrumToLab(s);
        for (int c = 0; c < 3; ++c) record->lab[k][c] = static_cast<float>(lab[static_cast<std::size_t>(c)]);
      }
    codec::Pack(*record, core::MeasureDataSetRecordBuffer);
    // A failed write ends the import, but the records before it stay and the result is still 0; -1
    // is kept for a file that could not be used.
    if (WriteMeasureSetRecordWithEmptyCompanions(target) != 0) break;
    // The images beside the CSV file become the new record's; the other views of that index
    // are removed so no earlier sample's image stays.
    bool written[8] = {};
    CopyMeasuredCsvImages(
        *csv, group.number,
        [target](int view) { return core::BuildSampleImagePath(core::kImageSourceMeasureList, 0, target, 0, 0, view); },
        written);
    for (int view = 0; view < 8; ++view)
      if (!written[view])
        platform::fs::DeleteFile(core::BuildSampleImagePath(core::kImageSourceMeasureList, 0, target, 0, 0, view));
    core::AccessMeasureDataSet(core::kMeasureDataCount, 0);
  }
  core::ClearMarks(core::MeasureSetMarks);
  // Selects the free position after the last record; a full list has none.
  if (core::MeasureDataSetRecordCount < core::kMeasuredListCapacity)
    core::MeasureSetMarks[core::MeasureDataSetRecordCount] = core::kMarkSelected;
  if (full) MessageBox("The measured-data list is full (20,000 records): the rest of the file was not imported.");
  return 0;
}

}  // namespace database
