#include "tools/munsell_pages/munsell_pages.h"

#include <cctype>
#include <cmath>
#include <map>
#include <sstream>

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

double RowChroma(int row) { return row <= 4 ? row : 2.0 * row - 4.0; }

using Key = std::array<int, 3>;  // hue code, value, chroma

std::optional<PagePoint> Lookup(const std::map<Key, PagePoint>& table, int hue_code, int value, int chroma,
                                double value_Y) {
  if (chroma == 0) return PagePoint{value_Y, kIlluminantCx, kIlluminantCy};
  if (chroma == 1 || chroma == 3) {
    const auto lo = Lookup(table, hue_code, value, chroma - 1, value_Y);
    const auto hi = Lookup(table, hue_code, value, chroma + 1, value_Y);
    if (!lo || !hi) return std::nullopt;
    return PagePoint{value_Y, (lo->x + hi->x) / 2.0, (lo->y + hi->y) / 2.0};
  }
  const auto it = table.find(Key{hue_code, value, chroma});
  if (it == table.end()) return std::nullopt;
  return it->second;
}

void XyYToXYZ(const PagePoint& p, core::ColourTriple& xyz) {
  xyz = {p.x * p.Y / p.y, p.Y, (1.0 - p.x - p.y) * p.Y / p.y};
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

// The renotation's luminance factors are relative to magnesium oxide; the system's are
// relative to the perfect reflecting diffuser.
constexpr double kMagnesiumOxideToPerfectDiffuser = 0.975;

std::string Number(double v) { return platform::text::Format("%.6f", v); }

}  // namespace

std::optional<std::vector<RenotationSample>> ReadRenotationData(std::string_view path, std::string* error) {
  const auto bytes = platform::fs::ReadWholeFile(path);
  if (!bytes) {
    if (error) *error = "cannot read " + std::string(path);
    return std::nullopt;
  }
  std::istringstream in(std::string(bytes->begin(), bytes->end()));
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
    if (error) *error = "no samples in " + std::string(path);
    return std::nullopt;
  }
  return samples;
}

MunsellPageSet BuildIlluminantCPages(const std::vector<RenotationSample>& samples) {
  std::map<Key, PagePoint> table;
  std::map<int, double> value_Y;
  for (const RenotationSample& s : samples) {
    table[Key{HueCode(s.H), s.V, s.C}] = PagePoint{s.Y, s.x, s.y};
    value_Y[s.V] = s.Y;
  }
  MunsellPageSet pages;
  for (int k = 0; k < core::kMunsellFamilies; ++k) {
    for (const auto& [value, Y] : value_Y) {
      std::vector<PageRow>& rows = pages.rows[k][value];
      for (int row = 0; row < core::kMunsellChromaRows; ++row) {
        PageRow r{};
        bool complete = true;
        for (int c = 0; c < 5 && complete; ++c) {
          const auto p = Lookup(table, (4 * k + c) % 40, value, static_cast<int>(RowChroma(row)), Y);
          if (p) {
            r[c] = *p;
          } else {
            complete = false;
          }
        }
        if (!complete) break;
        rows.push_back(r);
      }
      // The neutral alone bounds no quadrilateral.
      if (rows.size() < 2) rows.clear();
    }
  }
  return pages;
}

core::ColourTriple BradfordCToD65(const core::ColourTriple& xyz) {
  static const Matrix m = BradfordMatrix();
  return Apply(m, xyz);
}

MunsellPageSet AdaptPagesToD65(const MunsellPageSet& c_pages) {
  MunsellPageSet d65;
  for (int k = 0; k < core::kMunsellFamilies; ++k) {
    for (int v = 0; v < core::kMunsellValueRows; ++v) {
      for (std::size_t row = 0; row < c_pages.rows[k][v].size(); ++row) {
        PageRow out{};
        for (int c = 0; c < 5; ++c) {
          const PagePoint& p = c_pages.rows[k][v][row][c];
          if (row == 0) {
            // The neutral goes to the D65 white point exactly, as the conversions expect.
            out[c] = {p.Y * kMagnesiumOxideToPerfectDiffuser, core::kMunsellD65WhiteX, core::kMunsellD65WhiteY};
            continue;
          }
          core::ColourTriple xyz{};
          XyYToXYZ(p, xyz);
          const core::ColourTriple a = BradfordCToD65(xyz);
          const double sum = a[0] + a[1] + a[2];
          out[c] = {a[1] * kMagnesiumOxideToPerfectDiffuser, a[0] / sum, a[1] / sum};
        }
        d65.rows[k][v].push_back(out);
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
