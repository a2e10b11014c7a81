#include "tools/munsell_pages/munsell_pages.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <sstream>
#include <utility>

#include "core/colour/colour_matching_tables.h"
#include "core/colour/pccs.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace tools {

namespace {

constexpr const char* kFamilies[core::kMunsellFamilies] = {"R", "YR", "Y", "GY", "G", "BG", "B", "PB", "P", "RP"};

// Hue columns are 2.5 hue numbers apart: code 0..39, with 10RP (100) the same as 0.
int HueCode(double H) {
  const long code = std::lround(H / 2.5);
  return static_cast<int>(((code % 40) + 40) % 40);
}

bool ParseHue(const std::string& text, double& H) {
  std::size_t letters = text.size();
  while (letters > 0 && std::isalpha(static_cast<unsigned char>(text[letters - 1]))) --letters;
  const std::string family = text.substr(letters);
  const std::string step = text.substr(0, letters);
  if (step.empty()) return false;
  for (int k = 0; k < core::kMunsellFamilies; ++k) {
    if (family == kFamilies[k]) {
      const double s = platform::text::LeadingDouble(step);
      if (!(s > 0.0 && s <= 10.0)) return false;
      H = 10.0 * k + s;
      return true;
    }
  }
  return false;
}

int RowChroma(int row) { return row <= 4 ? row : 2 * row - 4; }
int ChromaRow(int chroma) { return chroma <= 4 ? chroma : (chroma + 4) / 2; }

constexpr int kHueCodes = 40;
using Key = std::array<int, 3>;  // hue code, value, chroma

// One hue column of one value over every chroma row the tables have room for.
struct Column {
  std::array<PagePoint, core::kMunsellChromaRows> rows{};
  int last_published_row = 0;
};

struct Chromaticity {
  double x = 0.0, y = 0.0;
};

// How far beyond the spectrum locus, as a share of the way from the neutral to it, the
// continued columns may reach. The renotation's most saturated colours touch the locus (2.5Y
// 8/20 lies on it, 10R 2/14 deep in its red corner), and the pages of the neighbouring values
// must hold them; straight columns that stop at the locus cut its corners off.
constexpr double kLocusWidening = 1.05;
// A continued point keeps its place up to this share of the way to that bound.
constexpr double kContinuationKnee = 0.9;

// The spectrum locus of the 2° observer over the bands 400..700 nm, closed by the line of
// purples, as its convex hull (the four-decimal colour-matching functions wobble along it by
// 1e-4), widened as above about the neutral of illuminant C; counter-clockwise.
const std::vector<Chromaticity>& ContinuationBound() {
  static const std::vector<Chromaticity> hull = [] {
    std::vector<Chromaticity> points;
    for (int row = 4; row <= 64; ++row) {
      const double* xyz = core::ColourMatchingTables[0][row];
      const double sum = xyz[0] + xyz[1] + xyz[2];
      points.push_back({kIlluminantCx + kLocusWidening * (xyz[0] / sum - kIlluminantCx),
                        kIlluminantCy + kLocusWidening * (xyz[1] / sum - kIlluminantCy)});
    }
    std::sort(points.begin(), points.end(),
              [](const Chromaticity& a, const Chromaticity& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto turn = [](const Chromaticity& o, const Chromaticity& a, const Chromaticity& b) {
      return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    // Andrew's monotone chain: the lower chain left to right, then the upper one back.
    std::vector<Chromaticity> out;
    for (int pass = 0; pass < 2; ++pass) {
      const std::size_t start = out.size();
      for (const Chromaticity& p : points) {
        while (out.size() >= start + 2 && turn(out[out.size() - 2], out.back(), p) <= 0.0) out.pop_back();
        out.push_back(p);
      }
      out.pop_back();
      std::reverse(points.begin(), points.end());
    }
    return out;
  }();
  return hull;
}

// How far the bound lies from (x, y), a point inside it, in the direction (ux, uy) of unit
// length: the nearest crossing of that ray with its edges.
double DistanceToBound(double x, double y, double ux, double uy) {
  const std::vector<Chromaticity>& bound = ContinuationBound();
  double nearest = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < bound.size(); ++i) {
    const Chromaticity a = bound[i], b = bound[(i + 1) % bound.size()];
    const double ex = b.x - a.x, ey = b.y - a.y;
    const double det = ex * uy - ey * ux;
    if (det == 0.0) continue;
    const double wx = a.x - x, wy = a.y - y;
    const double t = (ex * wy - ey * wx) / det;  // along the ray
    const double s = (ux * wy - uy * wx) / det;  // along the edge
    if (t > 0.0 && s >= 0.0 && s <= 1.0) nearest = std::min(nearest, t);
  }
  return nearest;
}

// Moves `p`, continued in a straight line from the published point `origin`, back along that
// line so that it stays inside the bound: up to the knee it keeps its place, beyond it it
// approaches the bound, its slope falling off smoothly from 1, and never reaches it. Taken
// straight on, the short columns of the saturated hues leave the chromaticity diagram within
// a few rows, and their quadrilaterals take in chromaticities that no colour has (the black's
// (0, 0) among them). Along its own line a column keeps its order and its neighbours.
void KeepInsideBound(const PagePoint& origin, PagePoint& p) {
  const double dx = p.x - origin.x, dy = p.y - origin.y;
  const double t = std::hypot(dx, dy);
  if (t == 0.0) return;
  const double ux = dx / t, uy = dy / t;
  const double reach = DistanceToBound(origin.x, origin.y, ux, uy);
  const double knee = kContinuationKnee * reach;
  if (!(t > knee)) return;
  const double room = reach - knee, beyond = t - knee;
  const double kept = knee + room * beyond / (beyond + room);
  p.x = origin.x + kept * ux;
  p.y = origin.y + kept * uy;
}

// The published column of a hue and value (its even chromas from 2 on, as far as they run
// without a gap), continued beyond its last chroma by its last two-chroma step, kept near
// the spectrum locus. nullopt when the table lists no chroma 2 for it.
std::optional<Column> BuildColumn(const std::map<Key, PagePoint>& table, int hue_code, int value, double value_Y) {
  int top = 0;
  while (table.count(Key{hue_code, value, top + 2}) != 0) top += 2;
  if (top == 0) return std::nullopt;
  const PagePoint neutral{value_Y, kIlluminantCx, kIlluminantCy};
  auto published = [&](int chroma) { return chroma == 0 ? neutral : table.at(Key{hue_code, value, chroma}); };
  const PagePoint last = published(top), before = published(top - 2);
  const double dx = last.x - before.x, dy = last.y - before.y;
  Column column;
  column.last_published_row = ChromaRow(top);
  for (int row = 0; row < core::kMunsellChromaRows; ++row) {
    const int chroma = RowChroma(row);
    PagePoint& p = column.rows[row];
    if (chroma > top) {
      const double steps = (chroma - top) / 2.0;
      p = PagePoint{value_Y, last.x + steps * dx, last.y + steps * dy, true};
      KeepInsideBound(last, p);
    } else if (chroma % 2 == 0) {
      p = published(chroma);
    } else {
      const PagePoint lo = published(chroma - 1), hi = published(chroma + 1);
      p = PagePoint{value_Y, (lo.x + hi.x) / 2.0, (lo.y + hi.y) / 2.0, false};
    }
  }
  return column;
}

// Whether the quadrilateral between two neighbouring columns and chroma rows t, t + 1
// holds (x, y), with the conversion's own test and its fanning of the neutral corners.
bool QuadHolds(const Column& a, const Column& b, int t, double x, double y) {
  double X[4] = {a.rows[t].x, b.rows[t].x, b.rows[t + 1].x, a.rows[t + 1].x};
  double Y[4] = {a.rows[t].y, b.rows[t].y, b.rows[t + 1].y, a.rows[t + 1].y};
  if (t == 0 && X[0] == X[1] && Y[0] == Y[1]) {
    const double cx = X[0], cy = Y[0];
    for (auto [corner, towards] : {std::pair{0, 3}, std::pair{1, 2}}) {
      const double alpha = std::atan2(Y[towards] - cy, X[towards] - cx);
      X[corner] = cx + 1e-5 * std::cos(alpha);
      Y[corner] = cy + 1e-5 * std::sin(alpha);
    }
  }
  double hue = -1.0, chroma = -1.0;
  core::LocateInQuad(x, y, X, Y, 0.0, 0.0, hue, chroma);
  return hue != -1.0;
}

// The columns of one value, every hue code, or none when a hue has no data there.
using ValueColumns = std::optional<std::array<Column, kHueCodes>>;

const Column& PageColumn(const std::array<Column, kHueCodes>& columns, int family, int c) {
  return columns[(4 * family + c) % kHueCodes];
}

using Matrix = std::array<std::array<double, 3>, 3>;

core::ColourTriple Apply(const Matrix& m, const core::ColourTriple& v) {
  return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
          m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

Matrix Inverse(const Matrix& m) {
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  Matrix r{};
  r[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
  r[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
  r[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
  r[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
  r[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
  r[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
  r[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
  r[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
  r[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
  return r;
}

Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r[i][j] += a[i][k] * b[k][j];
  return r;
}

Matrix BradfordMatrix() {
  const Matrix bradford = {{{0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}}};
  const core::ColourTriple source = {kIlluminantCx / kIlluminantCy, 1.0,
                                     (1.0 - kIlluminantCx - kIlluminantCy) / kIlluminantCy};
  const double xd = core::kMunsellD65WhiteX, yd = core::kMunsellD65WhiteY;
  const core::ColourTriple target = {xd / yd, 1.0, (1.0 - xd - yd) / yd};
  const core::ColourTriple s = Apply(bradford, source), d = Apply(bradford, target);
  Matrix gain{};
  for (int i = 0; i < 3; ++i) gain[i][i] = d[i] / s[i];
  return Multiply(Inverse(bradford), Multiply(gain, bradford));
}

std::string Number(double v) { return platform::text::Format("%.6f", v); }

}  // namespace

std::optional<std::vector<RenotationSample>> ReadRenotationData(std::string_view path, std::string* error) {
  const auto bytes = platform::fs::ReadWholeFile(path);
  if (!bytes) {
    if (error) *error = "cannot read " + std::string(path);
    return std::nullopt;
  }
  return ParseRenotationData(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), error);
}

std::optional<std::vector<RenotationSample>> ParseRenotationData(std::string_view text, std::string* error) {
  std::istringstream in{std::string(text)};
  std::string line;
  std::vector<RenotationSample> samples;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::istringstream fields(line);
    std::string hue, v, c, x, y, Y;
    if (!(fields >> hue)) continue;  // a blank line
    if (hue == "h") continue;        // the header
    std::string rest;
    if (!(fields >> v >> c >> x >> y >> Y) || (fields >> rest)) {
      if (error) *error = platform::text::Format("line %d: expected hue V C x y Y", number);
      return std::nullopt;
    }
    RenotationSample s;
    if (!ParseHue(hue, s.H)) {
      if (error) *error = platform::text::Format("line %d: unknown hue %s", number, hue.c_str());
      return std::nullopt;
    }
    s.V = platform::text::LeadingInt(v);
    s.C = platform::text::LeadingInt(c);
    s.x = platform::text::LeadingDouble(x);
    s.y = platform::text::LeadingDouble(y);
    s.Y = platform::text::LeadingDouble(Y);
    if (s.V < 1 || s.V >= core::kMunsellValueRows || s.C < 1 || !(s.x > 0.0) || !(s.y > 0.0) || !(s.Y > 0.0)) {
      if (error) *error = platform::text::Format("line %d: value out of range", number);
      return std::nullopt;
    }
    samples.push_back(s);
  }
  if (samples.empty()) {
    if (error) *error = "no samples";
    return std::nullopt;
  }
  return samples;
}

std::string PccsColoursText(const std::vector<RenotationSample>& samples) {
  std::string text;
  for (const RenotationSample& sample : samples) {
    core::ColourTriple hvc{sample.H, static_cast<double>(sample.V), static_cast<double>(sample.C)};
    core::PccsColour pccs;
    core::MunsellToPCCS(hvc, pccs, 0, 0, core::kMunsellToPccs);
    text += platform::text::Format("%.4f,%.4f,%.4f,%.4f\n", pccs.h, pccs.V, pccs.s, pccs.l);
  }
  return text;
}

bool WritePublishedMunsellPages(std::string_view folder, std::string* error) {
  const auto samples = ParseRenotationData(EmbeddedRenotationTable(), error);
  if (!samples) return false;
  const MunsellPageSet c_pages = BuildIlluminantCPages(*samples);
  const std::string pccs_path =
      std::string(folder) + (folder.find('\\') != std::string_view::npos ? "\\" : "/") + "PCCS_colors.csv";
  if (!WriteMunsellPages(folder, c_pages, AdaptPagesToD65(c_pages)) ||
      !platform::fs::WriteFileAtomically(pccs_path, PccsColoursText(*samples))) {
    if (error) *error = "cannot write the Munsell pages into " + platform::fs::HostPath(folder).string();
    return false;
  }
  return true;
}

MunsellPageSet BuildIlluminantCPages(const std::vector<RenotationSample>& samples) {
  std::map<Key, PagePoint> table;
  std::map<int, double> value_Y;
  for (const RenotationSample& s : samples) {
    table[Key{HueCode(s.H), s.V, s.C}] = PagePoint{s.Y, s.x, s.y, false};
    value_Y[s.V] = s.Y;
  }

  std::array<ValueColumns, kWhiteValue + 1> values;
  for (const auto& [value, Y] : value_Y) {
    if (value <= kBlackValue || value >= kWhiteValue) continue;
    std::array<Column, kHueCodes> columns;
    bool complete = true;
    for (int code = 0; code < kHueCodes && complete; ++code) {
      const auto column = BuildColumn(table, code, value, Y);
      if (column) {
        columns[code] = *column;
      } else {
        complete = false;
      }
    }
    if (complete) values[value] = columns;
  }

  // Rows per page and value: one past the longest column, then as many more as the
  // colours of the neighbouring values need, up to one row past their published chroma
  // (where their MacAdam limit lies).
  std::array<std::array<int, core::kMunsellFamilies>, kWhiteValue + 1> row_count{};
  for (int value = kBlackValue + 1; value < kWhiteValue; ++value) {
    if (!values[value]) continue;
    const auto& columns = *values[value];
    for (int k = 0; k < core::kMunsellFamilies; ++k) {
      int longest = 0;
      for (int c = 0; c < 5; ++c) longest = std::max(longest, PageColumn(columns, k, c).last_published_row);
      row_count[value][k] = std::min(longest + 2, core::kMunsellChromaRows);
    }
    for (int neighbour : {value - 1, value + 1}) {
      if (neighbour <= kBlackValue || neighbour >= kWhiteValue || !values[neighbour]) continue;
      for (const Column& other : *values[neighbour]) {
        const int last = std::min(other.last_published_row + 1, core::kMunsellChromaRows - 1);
        for (int row = 1; row <= last; ++row) {
          const PagePoint& p = other.rows[row];
          for (int k = 0; k < core::kMunsellFamilies; ++k)
            for (int t = 0; t + 1 < core::kMunsellChromaRows; ++t)
              for (int c = 0; c < 4; ++c)
                if (QuadHolds(PageColumn(columns, k, c), PageColumn(columns, k, c + 1), t, p.x, p.y))
                  row_count[value][k] = std::max(row_count[value][k], t + 2);
        }
      }
    }
  }

  // The black and the white repeat the chromaticities of their neighbours.
  if (values[kBlackValue + 1]) {
    values[kBlackValue] = values[kBlackValue + 1];
    for (Column& column : *values[kBlackValue])
      for (PagePoint& p : column.rows) p.Y = 0.0;
    row_count[kBlackValue] = row_count[kBlackValue + 1];
  }
  if (values[kWhiteValue - 1]) {
    values[kWhiteValue] = values[kWhiteValue - 1];
    for (Column& column : *values[kWhiteValue])
      for (PagePoint& p : column.rows) p.Y = 100.0 / kMagnesiumOxideToPerfectDiffuser;
    row_count[kWhiteValue] = row_count[kWhiteValue - 1];
  }

  MunsellPageSet pages;
  for (int value = kBlackValue; value <= kWhiteValue; ++value) {
    if (!values[value]) continue;
    for (int k = 0; k < core::kMunsellFamilies; ++k) {
      std::vector<PageRow>& rows = pages.rows[k][value];
      for (int row = 0; row < row_count[value][k]; ++row) {
        PageRow r{};
        for (int c = 0; c < 5; ++c) r[c] = PageColumn(*values[value], k, c).rows[row];
        rows.push_back(r);
      }
    }
  }
  return pages;
}

core::ColourTriple BradfordCToD65(const core::ColourTriple& xyz) {
  static const Matrix m = BradfordMatrix();
  return Apply(m, xyz);
}

MunsellPageSet AdaptPagesToD65(const MunsellPageSet& c_pages) {
  static const Matrix m = BradfordMatrix();
  MunsellPageSet d65;
  for (int k = 0; k < core::kMunsellFamilies; ++k) {
    for (int v = 0; v < core::kMunsellValueRows; ++v) {
      const std::vector<PageRow>& rows = c_pages.rows[k][v];
      std::vector<PageRow>& out = d65.rows[k][v];
      out.resize(rows.size());
      for (int c = 0; c < 5; ++c) {
        // How much the adaptation changes the luminance factor of the last published point.
        double luminance_ratio = 1.0;
        for (std::size_t row = 0; row < rows.size(); ++row) {
          const PagePoint& p = rows[row][c];
          if (row == 0) {
            // The neutral goes to the D65 white point exactly, as the conversions expect.
            out[row][c] = {p.Y * kMagnesiumOxideToPerfectDiffuser, core::kMunsellD65WhiteX, core::kMunsellD65WhiteY,
                           false};
            continue;
          }
          // The chromaticity alone, so that the black (Y = 0) keeps one.
          const core::ColourTriple a = Apply(m, {p.x, p.y, 1.0 - p.x - p.y});
          const double sum = a[0] + a[1] + a[2];
          if (!p.continued) luminance_ratio = a[1] / p.y;
          out[row][c] = {p.Y * luminance_ratio * kMagnesiumOxideToPerfectDiffuser, a[0] / sum, a[1] / sum, p.continued};
        }
      }
    }
  }
  return d65;
}

std::string PageTextC(const MunsellPageSet& pages, int family) {
  std::string text;
  for (int v = 0; v < core::kMunsellValueRows; ++v) {
    const std::vector<PageRow>& rows = pages.rows[family][v];
    for (std::size_t r = 0; r < rows.size(); ++r) {
      text += platform::text::Format("%d,%d", v, static_cast<int>(r));
      for (const PagePoint& p : rows[r]) text += "," + Number(p.x) + "," + Number(p.y);
      text += "\n";
    }
  }
  return text;
}

std::string PageTextD65(const MunsellPageSet& pages, int family) {
  std::string text;
  for (int v = 0; v < core::kMunsellValueRows; ++v) {
    const std::vector<PageRow>& rows = pages.rows[family][v];
    for (std::size_t r = 0; r < rows.size(); ++r) {
      text += platform::text::Format("%d,%d", v, static_cast<int>(r));
      for (const PagePoint& p : rows[r]) text += "," + Number(p.Y) + "," + Number(p.x) + "," + Number(p.y);
      text += "\n";
    }
  }
  return text;
}

bool WriteMunsellPages(std::string_view folder, const MunsellPageSet& c_pages, const MunsellPageSet& d65_pages) {
  if (!platform::fs::CreateFolder(folder)) return false;
  const std::string base(folder);
  const std::string separator = base.find('\\') != std::string::npos ? "\\" : "/";
  for (int k = 0; k < core::kMunsellFamilies; ++k) {
    const std::string name = base + separator + kFamilies[k];
    if (!platform::fs::WriteFileAtomically(name + ".csv", PageTextC(c_pages, k))) return false;
    if (!platform::fs::WriteFileAtomically(name + "_D65.csv", PageTextD65(d65_pages, k))) return false;
  }
  return true;
}

}  // namespace tools
