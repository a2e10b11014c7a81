#include "core/colour/munsell_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/numeric/polynomial_roots.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace core {

double MunsellTables[kMunsellPageCount][kMunsellValueRows][kMunsellChromaRows][kMunsellFields] = {};

namespace {

constexpr std::size_t kLineBuffer = 1024;  // a line of at most 1023 characters with its newline
constexpr std::size_t kFieldBuffer = 100;

void Show(const char* text) { platform::prompt::MessageBox(text, "", platform::prompt::MB_OK); }

bool IndexInRange(double value, int rows, int& index) {
  const double t = std::trunc(value);
  if (!(t >= 0.0 && t < rows)) return false;
  index = static_cast<int>(t);
  return true;
}

// Reads the file line by line as a 1024-byte line reader would and hands each line, with
// its newline and a trailing carriage return removed, to `take`; `take` returns false to
// end the reading. 0, or -1 after the message for a file that cannot be opened or a line
// that is too long.
template <class Take>
int ReadLines(std::string_view path, Take take) {
  const std::optional<std::vector<std::uint8_t>> bytes = platform::fs::ReadWholeFile(path);
  if (!bytes) {
    Show("ファイルが開けません");
    return -1;
  }
  const std::string text(bytes->begin(), bytes->end());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t limit = std::min(text.size(), pos + (kLineBuffer - 1));
    const std::size_t newline = text.find('\n', pos);
    std::string line;
    if (newline != std::string::npos && newline < limit) {
      line = text.substr(pos, newline - pos);
      pos = newline + 1;
    } else if (limit < text.size()) {
      Show("データが不正です");
      return -1;
    } else {
      line = text.substr(pos);
      pos = text.size();
    }
    // Files written on Windows end their lines in CR LF.
    while (!line.empty() && line.back() == '\r') line.pop_back();
    if (!take(line)) break;
  }
  return 0;
}

// The fields of one line; false after the message for a missing field or for text behind
// the last field (that one on the standard output when `extra_to_stdout`).
bool SplitFields(const std::string& line, int count, double* values, bool extra_to_stdout) {
  char field[kFieldBuffer];
  const char* p = line.c_str();
  for (int f = 0; f < count; ++f) {
    p = NextCsvField(p, field, sizeof field);
    if (p == nullptr) {
      Show("読み込みエラー");
      return false;
    }
    values[f] = platform::text::LeadingDouble(field);
  }
  if (NextCsvField(p, field, sizeof field) != nullptr) {
    if (extra_to_stdout) {
      std::fputs("エラー\n", stdout);
    } else {
      Show("エラー");
    }
    return false;
  }
  return true;
}

int ReadPage(std::string_view path, int table_page, int field_count) {
  return ReadLines(path, [&](const std::string& line) {
    double values[kMunsellFieldsD65] = {};
    if (!SplitFields(line, field_count, values, false)) return false;
    int value_index = 0, chroma_row = 0;
    // A line whose indexes lie outside the tables has no row to go to; it is passed over.
    if (!IndexInRange(values[0], kMunsellValueRows, value_index) ||
        !IndexInRange(values[1], kMunsellChromaRows, chroma_row))
      return true;
    double* row = MunsellTables[table_page][value_index][chroma_row];
    for (int f = 0; f < field_count; ++f) row[f] = values[f];
    return true;
  });
}

std::string PagePath(int family, const char* suffix) {
  return std::string(kMunsellFolder) + "\\" + MunsellPageNames[family] + suffix + ".csv";
}

// Four decimals, truncating z·10⁴ + 0.5 toward zero.
double F4(double z) { return std::trunc(z * 10000.0 + 0.5) / 10000.0; }

// The bilinear coordinates of (x, y); u from whichever of the two coordinate equations is
// better conditioned, since a quadrilateral whose hue edges run straight up or across
// leaves one of them without a solution.
void BilinearCoordinates(double x, double y, const double X[4], const double Y[4], double& u, double& v) {
  const double a = X[0] - x, b = X[3] - X[0], c = X[1] - X[0], d = X[2] - X[1] - X[3] + X[0];
  const double e = Y[0] - y, f = Y[3] - Y[0], g = Y[1] - Y[0], h = Y[2] - Y[1] - Y[3] + Y[0];
  const double A = b * h - d * f - 1e-10;
  const double B = a * h + b * g - c * f - d * e;
  const double C = a * g - c * e;
  v = F4((-B + std::sqrt(B * B - 4.0 * A * C)) / 2.0 / A);
  const double along_x = v * d + c, along_y = v * h + g;
  if (std::fabs(along_x) >= std::fabs(along_y)) {
    u = F4(-(v * b + a) / (along_x - 1e-10));
  } else {
    u = F4(-(v * f + e) / (along_y - 1e-10));
  }
}

bool InsideQuad(double x, double y, const double X[4], const double Y[4]) {
  double c[4];
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    c[i] = (X[j] - X[i]) * (y - Y[i]) - (x - X[i]) * (Y[j] - Y[i]);
  }
  return c[0] < 0.0 && c[1] <= 0.0 && c[2] <= 0.0 && c[3] < 0.0;
}

double RowChroma(int row) { return row < 5 ? row : 2.0 * row - 4.0; }

// Moves the corner that a row of chroma 0 shares with its neighbour 1e-5 from the centre
// towards the chroma-1 corner of its column, so that the row's quadrilaterals keep an area.
void NudgeFromCentre(double cx, double cy, double tx, double ty, double& x, double& y) {
  const double alpha = std::atan2(ty - cy, tx - cx);
  x = cx + 1e-5 * std::cos(alpha);
  y = cy + 1e-5 * std::sin(alpha);
}

// The luminance factor of a value relative to the perfect white, the scale of the
// renotation quintic that MunsellValueFromY solves.
double QuinticY(double V) {
  return 1.1913 * V - 0.22532 * V * V + 0.23351 * V * V * V - 0.020483 * V * V * V * V + 0.00081936 * V * V * V * V * V;
}

double AstmY(double V) {
  return 1.2219 * V - 0.23111 * V * V + 0.23951 * V * V * V - 0.021009 * V * V * V * V + 0.0008404 * V * V * V * V * V;
}

// The hue of two levels blended at f, across the 0/100 seam where they straddle it.
double BlendHue(double H0, double H1, double f) {
  if (H1 > 90.0 && H0 < 10.0) H0 += 100.0;
  if (H0 > 90.0 && H1 < 10.0) H1 += 100.0;
  double H = H0 + f * (H1 - H0);
  if (H > 100.0) H -= 100.0;
  return H;
}

// The data of a (page, value) end at the first row whose column-0 x is 0, the row that no
// line named. Under D65 that is field 3: field 2 is the luminance factor, which is 0 in
// the rows of the black.
constexpr int kRowEndFieldC = 2;
constexpr int kRowEndFieldD65 = 3;

// A point this close to a neutral that the first row shares by all its columns lies in
// the small hole that the fanning of the first row's corners leaves around it.
bool NearCentre(double x, double y, double cx, double cy) { return std::hypot(x - cx, y - cy) <= 1e-5; }

// The perfect white (Y = 100) is value 10, the top of the pages. Colours up to it take at
// most that value and the value rows 9 and 10, where the value estimate would ask for a row
// above: the quintic's rounded coefficients put the perfect white at 10.0001, the cube-root
// estimate of D65 at 10 itself.
constexpr double kPerfectWhiteY = 100.0;
constexpr double kWhiteValue = 10.0;

double ValueUpToWhite(double Y, double V) { return Y <= kPerfectWhiteY ? std::min(V, kWhiteValue) : V; }

double LowerValueRow(double Y, double V) {
  const double row = std::trunc(V);
  return Y <= kPerfectWhiteY ? std::min(row, kWhiteValue - 1.0) : row;
}

// Every level must hold the colour in one of its quadrilaterals, or in the neutral at the
// centre of its first row; a colour outside a level's pages has no hue and chroma there,
// and giving it those of the other level or a neutral would be a guess passed off as a
// result.
int ForwardC(ColourTriple& yxy, ColourTriple& hvc) {
  const double x = yxy[1], y = yxy[2];
  const double V = ValueUpToWhite(yxy[0], MunsellValueFromY(yxy[0]));
  const double base_value = LowerValueRow(yxy[0], V);
  double entry_hue[2] = {0.0, 0.0}, entry_chroma[2] = {0.0, 0.0};
  for (int li = 0; li < 2; ++li) {
    const double level_value = base_value + li;
    if (!(level_value >= 0.0 && level_value < kMunsellValueRows)) return -1;
    const int L = static_cast<int>(level_value);
    bool found = false, at_neutral = false;
    for (int s = 0; s < kMunsellFamilies; ++s) {
      const auto& rows = MunsellTables[s][L];
      for (int t = 0; t + 1 < kMunsellChromaRows && rows[t + 1][kRowEndFieldC] != 0.0; ++t) {
        for (int c = 0; c < 4; ++c) {
          double X[4] = {rows[t][2 + 2 * c], rows[t][4 + 2 * c], rows[t + 1][4 + 2 * c], rows[t + 1][2 + 2 * c]};
          double Y[4] = {rows[t][3 + 2 * c], rows[t][5 + 2 * c], rows[t + 1][5 + 2 * c], rows[t + 1][3 + 2 * c]};
          // Chroma 0 is one point, the neutral, in every column: without this the
          // quadrilaterals of the first row have no inside and near-greys get no hue.
          if (t == 0 && X[0] == X[1] && Y[0] == Y[1]) {
            const double cx = X[0], cy = Y[0];
            if (NearCentre(x, y, cx, cy)) at_neutral = true;
            NudgeFromCentre(cx, cy, X[3], Y[3], X[0], Y[0]);
            NudgeFromCentre(cx, cy, X[2], Y[2], X[1], Y[1]);
          }
          if (InsideQuad(x, y, X, Y)) {
            InvertBilinearQuad(x, y, X, Y, 10.0 * s + 2.5 * c, RowChroma(t), entry_hue[li], entry_chroma[li]);
            found = true;
          }
        }
      }
    }
    if (!found && !at_neutral) return -1;
    if (!found) entry_hue[li] = entry_chroma[li] = 0.0;
  }
  const double f = V - base_value;
  hvc = {BlendHue(entry_hue[0], entry_hue[1], f), V, entry_chroma[0] + f * (entry_chroma[1] - entry_chroma[0])};
  return 0;
}

int ForwardD65(ColourTriple& yxy, ColourTriple& hvc) {
  const double Yv = yxy[0], x = yxy[1], y = yxy[2];
  const double V0 = 11.6 * std::cbrt(Yv / 100.0) - 1.6;
  const double base_value = LowerValueRow(Yv, V0);
  double entry_hue[2] = {0.0, 0.0}, entry_chroma[2] = {0.0, 0.0}, entry_level[2] = {0.0, 0.0};
  const bool at_white = x == kMunsellD65WhiteX && y == kMunsellD65WhiteY;
  for (int li = 0; li < 2; ++li) {
    const double level_value = base_value + li;
    if (!(level_value >= 0.0 && level_value < kMunsellValueRows)) return -1;
    const int L = static_cast<int>(level_value);
    bool found = false;
    for (int s = 0; s < kMunsellFamilies; ++s) {
      const auto& rows = MunsellTables[kMunsellD65PageBase + s][L];
      for (int t = 0; t + 1 < kMunsellChromaRows && rows[t + 1][kRowEndFieldD65] != 0.0; ++t) {
        for (int c = 0; c < 4; ++c) {
          double X[4] = {rows[t][3 + 3 * c], rows[t][6 + 3 * c], rows[t + 1][6 + 3 * c], rows[t + 1][3 + 3 * c]};
          double Y[4] = {rows[t][4 + 3 * c], rows[t][7 + 3 * c], rows[t + 1][7 + 3 * c], rows[t + 1][4 + 3 * c]};
          const double Z[4] = {rows[t][2 + 3 * c], rows[t][5 + 3 * c], rows[t + 1][5 + 3 * c], rows[t + 1][2 + 3 * c]};
          if (t == 0) {
            NudgeFromCentre(kMunsellD65WhiteX, kMunsellD65WhiteY, X[3], Y[3], X[0], Y[0]);
            NudgeFromCentre(kMunsellD65WhiteX, kMunsellD65WhiteY, X[2], Y[2], X[1], Y[1]);
          }
          // The exact white is given no level, so that it ends in the equal levels below.
          if (at_white) {
            entry_hue[li] = entry_chroma[li] = 0.0;
            found = true;
          } else if (InsideQuad(x, y, X, Y)) {
            InvertBilinearQuadWithLevel(x, y, X, Y, Z, 10.0 * s + 2.5 * c, RowChroma(t), entry_hue[li],
                                        entry_chroma[li], entry_level[li]);
            found = true;
          }
        }
      }
    }
    if (!found) return -1;
  }
  if (entry_level[0] == entry_level[1]) return -1;
  double g = 0.0, a = 0.0, b = 0.0;
  if (Yv >= 0.8856) {
    g = std::cbrt(Yv / 100.0);
    a = std::cbrt(entry_level[0] / 100.0);
    b = std::cbrt(entry_level[1] / 100.0);
  } else {
    g = Yv / 100.0;
    a = entry_level[0] / 100.0;
    b = entry_level[1] / 100.0;
  }
  const double V = ValueUpToWhite(Yv, base_value + (g - a) / (b - a));
  const double f = V - base_value;
  hvc = {BlendHue(entry_hue[0], entry_hue[1], f), V, entry_chroma[0] + f * (entry_chroma[1] - entry_chroma[0])};
  return 0;
}

// Where a colour lies in the pages: the two hue columns that enclose H, the two chroma
// rows that enclose C and the two value rows that enclose V, with the fractions between
// the rows. False when any of them lies outside the tables.
struct PageCell {
  int page = 0, column = 0, row = 0, value = 0;
  double chroma_fraction = 0.0, value_fraction = 0.0;
};

bool LocateCell(const ColourTriple& hvc, int page_base, PageCell& cell) {
  double H = hvc[0];
  const double V = hvc[1], C = hvc[2];
  // 10RP is hue 100 as the notation reads it and 0 as the pages hold it.
  if (H == 100.0) H = 0.0;
  const double page = std::trunc(H / 10.0);
  const double column = std::trunc(std::fmod(H, 10.0) / 2.5);
  if (!(page >= 0.0 && page < kMunsellFamilies) || !(column >= 0.0 && column < 4.0)) return false;
  if (!(C >= 0.0 && C < 2.0 * kMunsellChromaRows) || !(V >= 0.0 && V < kMunsellValueRows - 1)) return false;
  cell.page = page_base + static_cast<int>(page);
  cell.column = static_cast<int>(column);
  if (C > 4.0) {
    cell.row = static_cast<int>(std::trunc(C - 4.0)) / 2 + 4;
    cell.chroma_fraction = (C - (2.0 * cell.row - 4.0)) / 2.0;
  } else {
    cell.row = static_cast<int>(std::trunc(C));
    cell.chroma_fraction = C - cell.row;
  }
  cell.value = static_cast<int>(std::trunc(V));
  cell.value_fraction = V - cell.value;
  return cell.row >= 0 && cell.row + 1 < kMunsellChromaRows;
}

// One quantity (a field offset of column 0, stepped per column) of a value row, as the
// mean of the two hue columns blended across the two chroma rows. False when a corner is
// missing: 0 or less, or below 0 where `zero_allowed` (a luminance factor, 0 at the black).
bool CellValue(const PageCell& cell, int value, int field, int column_stride, double& out, bool zero_allowed = false) {
  const auto& rows = MunsellTables[cell.page][value];
  const int f0 = field + column_stride * cell.column, f1 = f0 + column_stride;
  const double q[4] = {rows[cell.row][f0], rows[cell.row][f1], rows[cell.row + 1][f0], rows[cell.row + 1][f1]};
  for (double v : q)
    if (!(v > 0.0 || (zero_allowed && v == 0.0))) return false;
  const double F = cell.chroma_fraction;
  out = ((q[0] + q[1]) / 2.0) * (1.0 - F) + ((q[2] + q[3]) / 2.0) * F;
  return true;
}

int ReverseC(ColourTriple& yxy, ColourTriple& hvc) {
  yxy[0] = AstmY(hvc[1]);
  PageCell cell;
  double xv[2], yv[2];
  bool ok = LocateCell(hvc, 0, cell);
  for (int i = 0; ok && i < 2; ++i)
    ok = CellValue(cell, cell.value + i, 2, 2, xv[i]) && CellValue(cell, cell.value + i, 3, 2, yv[i]);
  if (!ok) {
    yxy[1] = 0.0;
    yxy[2] = 0.0;
    return -1;
  }
  const double G = cell.value_fraction;
  yxy[1] = xv[0] * (1.0 - G) + xv[1] * G;
  yxy[2] = yv[0] * (1.0 - G) + yv[1] * G;
  return 0;
}

// The D65 pages carry the luminance factor of every point, so Y comes from them as x and
// y do, blended across the value rows the way the forward conversion reads the value
// from them (in cube roots), which makes the two directions agree.
int ReverseD65(ColourTriple& yxy, ColourTriple& hvc) {
  // Where the pages hold no Y for the colour, the value alone gives one, on their scale.
  yxy[0] = QuinticY(hvc[1]);
  PageCell cell;
  double Yv[2], xv[2], yv[2];
  bool ok = LocateCell(hvc, kMunsellD65PageBase, cell);
  for (int i = 0; ok && i < 2; ++i)
    ok = CellValue(cell, cell.value + i, 2, 3, Yv[i], true) && CellValue(cell, cell.value + i, 3, 3, xv[i]) &&
         CellValue(cell, cell.value + i, 4, 3, yv[i]);
  if (!ok) {
    yxy[1] = 0.0;
    yxy[2] = 0.0;
    return -1;
  }
  const double G = cell.value_fraction;
  const double a = std::cbrt(Yv[0] / 100.0), b = std::cbrt(Yv[1] / 100.0);
  const double g = a + G * (b - a);
  double Y = 100.0 * g * g * g;
  if (Y < 0.8856) Y = Yv[0] + G * (Yv[1] - Yv[0]);
  yxy[0] = Y;
  yxy[1] = xv[0] * (1.0 - G) + xv[1] * G;
  yxy[2] = yv[0] * (1.0 - G) + yv[1] * G;
  return 0;
}

}  // namespace

int LoadMunsellTables() {
  for (int k = 0; k < kMunsellFamilies; ++k) ReadMunsellPageC(PagePath(k, ""), k);
  for (int k = 0; k < kMunsellFamilies; ++k) ReadMunsellPageD65(PagePath(k, "_D65"), k);
  ReadPccsColours(std::string(kMunsellFolder) + "\\PCCS_colors.csv");
  return 0;
}

int ReadMunsellPageC(std::string_view path, int page) {
  if (page < 0 || page >= kMunsellFamilies) return -1;
  return ReadPage(path, page, kMunsellFieldsC);
}

int ReadMunsellPageD65(std::string_view path, int page) {
  if (page < 0 || page >= kMunsellFamilies) return -1;
  return ReadPage(path, kMunsellD65PageBase + page, kMunsellFieldsD65);
}

int ReadPccsColours(std::string_view path) {
  // Only checked: the colours themselves are not kept.
  return ReadLines(path, [&](const std::string& line) {
    double values[kPccsFields];
    return SplitFields(line, kPccsFields, values, true);
  });
}

const char* NextCsvField(const char* position, char* field, std::size_t maximum) {
  if (maximum > 0) field[0] = '\0';
  const char* p = position;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p == '\0') return nullptr;
  std::size_t n = 0;
  while (*p != '\0' && *p != ',') {
    if (n + 1 < maximum) field[n++] = *p;
    ++p;
  }
  if (maximum > 0) field[n] = '\0';
  if (*p == ',') ++p;
  return p;
}

int XYZToYxy(ColourTriple& xyz, ColourTriple& yxy, int mode) {
  if (mode == 0) {
    const double sum = xyz[0] + xyz[1] + xyz[2];
    if (sum == 0.0) {
      yxy = {xyz[1], 0.0, 0.0};
    } else {
      yxy = {xyz[1], xyz[0] / sum, xyz[1] / sum};
    }
  } else if (mode == 1) {
    const double Y = yxy[0], x = yxy[1], y = yxy[2];
    if (y == 0.0) {
      xyz = {0.0, Y, 0.0};
    } else {
      xyz = {x * Y / y, Y, (1.0 - x - y) * Y / y};
    }
  }
  return 0;
}

int YxyToMunsell(ColourTriple& yxy, ColourTriple& hvc, int illuminant, int /*unused*/, int direction) {
  if (illuminant == kMunsellIlluminantC) {
    if (direction == 0) return ForwardC(yxy, hvc);
    if (direction == 1) return ReverseC(yxy, hvc);
  } else if (illuminant == kMunsellIlluminantD65) {
    if (direction == 0) return ForwardD65(yxy, hvc);
    if (direction == 1) return ReverseD65(yxy, hvc);
  }
  return 0;
}

int ConvertXYZMunsell(ColourTriple& xyz, ColourTriple& hvc, int illuminant, int unused, int direction) {
  ColourTriple yxy{};
  if (direction == 0) {
    XYZToYxy(xyz, yxy, 0);
    // A colour the pages cannot place is reported: a 0 would pass the caller's untouched hvc
    // off as its notation.
    return YxyToMunsell(yxy, hvc, illuminant, unused, 0);
  }
  if (direction == 1) {
    if (YxyToMunsell(yxy, hvc, illuminant, unused, 1) == -1) return -1;
    XYZToYxy(xyz, yxy, 1);
    return 0;
  }
  return 0;
}

double MunsellValueFromY(double Y) {
  const Complex coefficients[6] = {{0.00081936, 0.0}, {-0.020483, 0.0}, {0.23351, 0.0},
                                   {-0.22532, 0.0},   {1.1913, 0.0},    {-Y, 0.0}};
  Complex roots[6] = {};
  dka(coefficients, roots, 5, 1e-6, 100);
  double V = 0.0;
  for (int i = 1; i <= 5; ++i)
    if (std::fabs(roots[i].im) < 1e-5) V = std::fabs(roots[i].re);
  return V;
}

void LocateInQuad(double x, double y, const double X[4], const double Y[4], double hue_base, double row_chroma,
                  double& hue, double& chroma) {
  if (InsideQuad(x, y, X, Y)) InvertBilinearQuad(x, y, X, Y, hue_base, row_chroma, hue, chroma);
}

void LocateInQuadWithLevel(double x, double y, const double X[4], const double Y[4], const double Z[4], double hue_base,
                           double row_chroma, double& hue, double& chroma, double& level) {
  if (InsideQuad(x, y, X, Y)) InvertBilinearQuadWithLevel(x, y, X, Y, Z, hue_base, row_chroma, hue, chroma, level);
}

void InvertBilinearQuad(double x, double y, const double X[4], const double Y[4], double hue_base, double row_chroma,
                        double& hue, double& chroma) {
  double u = 0.0, v = 0.0;
  BilinearCoordinates(x, y, X, Y, u, v);
  hue = hue_base + 2.5 * u;
  chroma = row_chroma < 4.0 ? row_chroma + v : row_chroma + 2.0 * v;
}

void InvertBilinearQuadWithLevel(double x, double y, const double X[4], const double Y[4], const double Z[4],
                                 double hue_base, double row_chroma, double& hue, double& chroma, double& level) {
  double u = 0.0, v = 0.0;
  BilinearCoordinates(x, y, X, Y, u, v);
  hue = hue_base + 2.5 * u;
  chroma = row_chroma < 4.0 ? row_chroma + v : row_chroma + 2.0 * v;
  level = (1.0 - v) * ((1.0 - u) * Z[0] + u * Z[1]) + v * ((1.0 - u) * Z[3] + u * Z[2]);
}

}  // namespace core
