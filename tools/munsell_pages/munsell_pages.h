#pragma once
// Builds the Munsell renotation pages that the colour science reads (ten illuminant-C pages
// and ten D65 pages, one per hue family) from the published 1943 renotation data.
//
// Source: real.dat, the renotation table of Newhall, Nickerson and Judd (1943) restricted
// to real colours (hue, value 1..9, even chroma, x, y under illuminant C, Y relative to
// magnesium oxide), as shipped by the Debian package r-cran-munsell.
//
// What the pages hold beyond the published table:
// - Chroma 0 is the neutral point of illuminant C (x 0.31006, y 0.31616, the CIE values,
//   which are also the chromaticity of the system's C weighting table).
// - Chromas 1 and 3 (rows 1 and 3) are the midpoints between their neighbours, which the
//   table does not list; the pages need every row up to the highest chroma.
// - Every row of a page is complete. The table lists a hue and value only up to its
//   MacAdam limit, so the five hue columns of a page stop at different chromas; a column
//   that stops short is continued beyond the limit, as the renotation's own extrapolated
//   loci are, by repeating its last two-chroma step in (x, y). A page (family and value)
//   runs one such row past its longest column, so that colours between the last published
//   chroma and the MacAdam limit are inside, and further where the colours of the values
//   above and below need it (their published chromas and one row more): the conversions
//   place a colour in the two value rows that enclose its value, so a colour of value 3
//   must lie inside the pages of values 2 and 4 as well. Far out, a continued column bends
//   back along its own line toward the spectrum locus, widened by 5% about the neutral
//   (the renotation's most saturated colours touch the locus, and straight columns ending
//   at it would cut its corners off), and never crosses that bound: no quadrilateral takes
//   in chromaticities far outside the diagram, such as the black's (0, 0).
// - Value 0 (the black, Y = 0) and value 10 (the ideal white, Y = 100 on the scale of the
//   perfect reflecting diffuser) repeat the chromaticities of values 1 and 9 with their own
//   luminance factor: colours darker than value 1 or lighter than value 9 keep the hue and
//   chroma that their chromaticity has there.
// - There are no published D65 pages in this layout. They are derived here by the Bradford
//   chromatic adaptation from illuminant C (x 0.31006, y 0.31616) to D65 (x 0.3127,
//   y 0.329, the white point the conversions take for the D65 pages), and their luminance
//   factors are put on the scale of a perfect reflecting diffuser (0.975 of the magnesium
//   oxide scale), the scale of the system's tristimulus values and of its value quintic.
//   A continued point keeps the luminance factor that the adaptation gives the last
//   published point of its column; the adaptation's own ratio grows without bound where a
//   continued column nears y = 0.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/colour/colour_types.h"
#include "core/colour/munsell_tables.h"

namespace tools {

// One line of real.dat. H is the hue number of the colour science (family index·10 +
// step; 10RP is 100).
struct RenotationSample {
  double H = 0.0;
  int V = 0;
  int C = 0;
  double x = 0.0, y = 0.0, Y = 0.0;
};

// The samples of a real.dat file; nullopt with a message in `error` for a file that cannot
// be read or a line that is not a sample.
std::optional<std::vector<RenotationSample>> ReadRenotationData(std::string_view path, std::string* error);
// The same from the text of such a file.
std::optional<std::vector<RenotationSample>> ParseRenotationData(std::string_view text, std::string* error);
// The text of the published table, compiled into the program.
std::string_view EmbeddedRenotationTable();
// PCCS_colors.csv: the PCCS colour (hue h, value V, saturation s, tone lightness l) of every
// sample, one line each, in the order of the table.
std::string PccsColoursText(const std::vector<RenotationSample>& samples);

// The pages of the published table and PCCS_colors.csv written into `folder` (see
// WriteMunsellPages).
bool WritePublishedMunsellPages(std::string_view folder, std::string* error);

// Chromaticity and luminance factor of one hue column of a page row.
struct PagePoint {
  double Y = 0.0, x = 0.0, y = 0.0;
  bool continued = false;  // beyond the published chroma of its hue and value
};
using PageRow = std::array<PagePoint, 5>;

// rows[family][value] lists the chroma rows 0, 1, 2, ... of that value (values 0..10).
struct MunsellPageSet {
  std::vector<PageRow> rows[core::kMunsellFamilies][core::kMunsellValueRows];
};

inline constexpr double kIlluminantCx = 0.31006;
inline constexpr double kIlluminantCy = 0.31616;
// The renotation's luminance factors are relative to magnesium oxide; the system's are
// relative to the perfect reflecting diffuser.
inline constexpr double kMagnesiumOxideToPerfectDiffuser = 0.975;
// The published values run 1..9; the pages add the black and the white around them.
inline constexpr int kBlackValue = 0;
inline constexpr int kWhiteValue = 10;

MunsellPageSet BuildIlluminantCPages(const std::vector<RenotationSample>& samples);
MunsellPageSet AdaptPagesToD65(const MunsellPageSet& c_pages);

// XYZ under illuminant C to XYZ under D65 by the Bradford transform between the two white
// points above (the scale of Y is kept).
core::ColourTriple BradfordCToD65(const core::ColourTriple& xyz);

// The text of one page file: "value,row,x,y,..." (C) or "value,row,Y,x,y,..." (D65).
std::string PageTextC(const MunsellPageSet& pages, int family);
std::string PageTextD65(const MunsellPageSet& pages, int family);

// Writes R.csv .. RP.csv and R_D65.csv .. RP_D65.csv into `folder` (a system path such as
// core::kMunsellFolder, or a host path), creating it. False when a file cannot be written.
bool WriteMunsellPages(std::string_view folder, const MunsellPageSet& c_pages, const MunsellPageSet& d65_pages);

}  // namespace tools
