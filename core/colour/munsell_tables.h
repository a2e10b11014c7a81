#pragma once
// Munsell renotation pages and the conversions between XYZ, Yxy and Munsell hue, value and
// chroma (H, V, C) under illuminant C and D65.
//
// The pages are comma-separated files in a fixed folder, read whenever a dialog that needs
// them opens. Page k covers the hue family MunsellPageNames[k]; its hue column c (0..4)
// stands for hue number 10k + 2.5c, its chroma row r for chroma r (r <= 4) or 2r - 4.
// An illuminant-C line holds: value index, chroma row, then x, y of the five columns; a
// D65 line: value index, chroma row, then Y, x, y of the five columns.

#include <cstddef>
#include <string_view>

#include "core/colour/colour_types.h"

namespace core {

inline constexpr int kMunsellPageCount = 20;  // 0..9 illuminant C, 10..19 D65
inline constexpr int kMunsellFamilies = 10;
inline constexpr int kMunsellD65PageBase = 10;
inline constexpr int kMunsellValueRows = 32;
inline constexpr int kMunsellChromaRows = 32;
inline constexpr int kMunsellFields = 32;
inline constexpr int kMunsellFieldsC = 12;
inline constexpr int kMunsellFieldsD65 = 17;
inline constexpr int kPccsFields = 4;

inline constexpr const char* MunsellPageNames[kMunsellFamilies] = {"R",  "YR", "Y",  "GY", "G",
                                                                   "BG", "B",  "PB", "P",  "RP"};
inline constexpr std::string_view kMunsellFolder = "C:\\Corvane\\Information\\Munsell";

// White point of the D65 pages.
inline constexpr double kMunsellD65WhiteX = 0.3127;
inline constexpr double kMunsellD65WhiteY = 0.329;

// Written by the page loader (start-up and the Munsell tools); [page][value index][chroma
// row][field]; rows that no line names stay 0, and 0 in the x of column 0 (field 2 of an
// illuminant-C row, field 3 of a D65 row, whose field 2 is a luminance factor and 0 at
// value 0) ends the data of a (page, value). Loading only overwrites the rows the files name.
extern double MunsellTables[kMunsellPageCount][kMunsellValueRows][kMunsellChromaRows][kMunsellFields];

// Reads the ten C pages, the ten D65 pages and the PCCS colours from kMunsellFolder; each
// failing file shows its own message. Always 0.
int LoadMunsellTables();
// 0 after reading (also when a line with missing or extra fields ended it), -1 when the
// file cannot be opened or a line is longer than 1023 characters.
int ReadMunsellPageC(std::string_view path, int page);
int ReadMunsellPageD65(std::string_view path, int page);
int ReadPccsColours(std::string_view path);

// The next comma-separated field of a NUL-terminated line from `position`: leading blanks
// and tabs skipped, at most maximum - 1 characters kept (the rest of a longer field is
// passed over). Returns the position behind the field, or nullptr when none is left.
const char* NextCsvField(const char* position, char* field, std::size_t maximum);

// Mode 0: yxy = (Y, x, y) of xyz; mode 1: xyz from yxy. A black (X + Y + Z = 0) gives
// x = y = 0, a y of 0 gives X = Z = 0. Always 0.
int XYZToYxy(ColourTriple& xyz, ColourTriple& yxy, int mode);

inline constexpr int kMunsellIlluminantC = 0;
inline constexpr int kMunsellIlluminantD65 = 1;

// Direction 0: Yxy to H, V, C; direction 1: H, V, C to Yxy. 0, or -1 when the colour cannot
// be placed in the pages (forward: hvc untouched; reverse: Y written, x = y = 0). The
// forward direction places a colour in the two value rows that enclose its value; it
// fails unless both hold its chromaticity in a quadrilateral (or, under C, at the
// neutral), and under D65 also for the exact white point. Other illuminants or directions
// do nothing and return 0. `unused` is not read.
int YxyToMunsell(ColourTriple& yxy, ColourTriple& hvc, int illuminant, int unused, int direction);
// The same from and to XYZ, with the same results.
int ConvertXYZMunsell(ColourTriple& xyz, ColourTriple& hvc, int illuminant, int unused, int direction);

// Munsell value of a luminance factor Y (perfect white 100) from the renotation quintic.
double MunsellValueFromY(double Y);

// When (x, y) lies in the quadrilateral P0..P3 (edges P1P2 and P2P3 belong to it, P0P1 and
// P3P0 do not), writes its hue and chroma (and level); otherwise writes nothing.
void LocateInQuad(double x, double y, const double X[4], const double Y[4], double hue_base, double row_chroma,
                  double& hue, double& chroma);
void LocateInQuadWithLevel(double x, double y, const double X[4], const double Y[4], const double Z[4], double hue_base,
                           double row_chroma, double& hue, double& chroma, double& level);
// The bilinear coordinates (u along the hue, v along the chroma, four decimals) of (x, y)
// in the quadrilateral, as hue = base + 2.5·u and chroma = row chroma + v (or 2·v from
// chroma 4 on); the level is the bilinear blend of Z.
void InvertBilinearQuad(double x, double y, const double X[4], const double Y[4], double hue_base, double row_chroma,
                        double& hue, double& chroma);
void InvertBilinearQuadWithLevel(double x, double y, const double X[4], const double Y[4], const double Z[4],
                                 double hue_base, double row_chroma, double& hue, double& chroma, double& level);

}  // namespace core
