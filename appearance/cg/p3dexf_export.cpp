/*
 * Writes the appearance export record twice, packed as a binary file and spelled out as a
 * tab-separated text report. The binary file comes first, and if it fails the report is not begun.
 * The report is built in one string that is appended section by section, for the image statistics
 * once per image or lightness band, and it is committed after the last section. Any failure
 * returns -1, and success shows a message and returns 0.
 */
#include "appearance/cg/p3dexf_export.h"

#include <string>
#include <tuple>
#include <vector>

#include "appearance/cg/cg_file.h"
#include "core/data/records/appearance_export.h"
#include "platform/text/text.h"

namespace appearance {

namespace {

using platform::text::Format;

constexpr CgFileMessages kRecordMessages{"MD File Open Faile.", "MD File Seek Faile.", "MD File Write Faile."};
constexpr CgFileMessages kReportMessages{"Can't Open Result !!", "Can't Open Result !!", "Can't Open Result !!"};
// Bounds the three loops over images below and sizes kImageAngles, so a further image needs its
// angle there too.
constexpr int kReportedImages = 3;  // the fourth image's statistics are not reported
const char* const kImageAngles[kReportedImages] = {"20", "40", "60"};

}  // namespace

int WriteP3dexfFiles() {
  const core::AppearanceExportFields& r = core::AppearanceExportRecord;
  std::vector<std::uint8_t> image(core::kAppearanceExportRecordSize);
  core::PackAppearanceExportRecord(r, image);
  if (!WriteCgFileImage(BrdfFolder() + "P3DEXF.dat", image, kRecordMessages)) return -1;

  CgFile report(kReportMessages);
  if (!report.Open(BrdfFolder() + "P3DEXF.txt")) return -1;
  std::string t;
  t += Format("ID:\t%s\r\n", platform::text::FromField(r.Id).c_str());
  t += Format("Comment:\t%s\r\n", platform::text::FromField(r.Comment).c_str());
  t += Format("SP TYPE:\t%d\r\n\r\n", r.SpType);
  t += "Portable Spectrophotometer Geometry\r\nNo.\tTheta Inc.\tPhai Inc.\tTheta Rcv.\tPhai Rcv.\r\n";
  for (int g = 0; g < core::kExportGeometries; ++g)
    t += Format("%d\t%4.1f\t%4.1f\t%4.1f\t%4.1f\r\n", g + 1, r.Geometry[g][0], r.Geometry[g][1], r.Geometry[g][2],
                r.Geometry[g][3]);
  t += "\r\nPortable Spectrophotometer Reflectance\r\nNo.";
  // 31 columns in steps of 10, from 400 to 700 nm.
  for (int k = 0; k < 31; ++k) t += Format("\t%3dnm", 400 + 10 * k);
  t += "\r\n";
  for (int g = 0; g < core::kExportGeometries; ++g) {
    t += Format("%d", g + 1);
    // Reflectance is held as a fraction and printed in percent: 0.5 appears as 50.00.
    for (int k = 0; k < 31; ++k) t += Format("\t%6.2f", r.Reflectance[g][k] * 100.0);
    t += "\r\n";
  }
  // The braced list needs both tuples to have the same type, so LCh and XYZ must keep the same
  // array type in the record.
  for (const auto& [title, head, values] :
       {std::tuple{"LCH", "No.\tL*\tC*\th\r\n", &r.LCh}, std::tuple{"XYZ", "No.\tX\tY\tZ\r\n", &r.XYZ}}) {
    t += Format("\r\nPortable Spectrophotometer %s\r\n", title);
    t += head;
    for (int g = 0; g < core::kExportGeometries; ++g)
      t += Format("%d\t%7.2f\t%7.2f\t%7.2f\r\n", g + 1, (*values)[g][0], (*values)[g][1], (*values)[g][2]);
  }
  // The title line ends with a line feed alone, as the tools reading the report expect.
  t += "\r\nPortable Spectrophotometer Sg,Si,Sa,Gr\nAngle\tSg\tSi\tSa\r\n";
  // Texture is stored by quantity and printed by angle: the row for 45 degrees takes elements 1, 4
  // and 7, and element 9 is the G value below.
  for (int a = 0; a < 3; ++a)
    t += Format("%s deg.\t%5.2f\t%5.2f\t%5.2f\r\n",
                a == 0   ? "15"
                : a == 1 ? "45"
                         : "75",
                r.Texture[a], r.Texture[3 + a], r.Texture[6 + a]);
  t += Format("G\t%5.2f\r\n\r\n", r.Texture[9]);
  t += Format("Peak Number:\t%d\t%d\t%d\r\n\r\n", r.PeakCount[0], r.PeakCount[1], r.PeakCount[2]);
  if (!report.Append(t)) return -1;

  for (int p = 0; p < kReportedImages; ++p) {
    // Assignment, not +=, drops the section already appended, so it is not written twice.
    t = Format("Vexa Pekak Hight and Width distribution %s deg.\r\n", kImageAngles[p]);
    for (int i = 0; i < core::kPeakClasses; ++i) {
      // The tab stands before each value but the first, so lines do not end in a separator.
      for (int j = 0; j < core::kPeakClasses; ++j)
        t += Format(j == 0 ? "%6.3f" : "\t%6.3f", r.PeakDistribution[p][i][j]);
      t += "\r\n";
    }
    t += "\r\n";
    if (!report.Append(t)) return -1;
  }
  for (int p = 0; p < kReportedImages; ++p)
    for (int l = 0; l < core::kLBins; ++l) {
      // Each table covers one band of L*, with C* down and hue across: l = 2 is headed 20-30, and
      // its columns run in steps of 15.
      t = Format("Vexa Color distribution %s deg. L*=%d-%d\r\nC*", kImageAngles[p], 10 * l, 10 * l + 10);
      for (int h = 0; h < core::kHueBins; ++h) t += Format("\th:%d-%d", 15 * h, 15 * h + 15);
      t += "\r\n";
      for (int c = 0; c < core::kCBins; ++c) {
        t += Format("%d-%d", 10 * c, 10 * c + 10);
        for (int h = 0; h < core::kHueBins; ++h) t += Format("\t%6.3f", r.ColourDistribution[p][l][c][h]);
        t += "\r\n";
      }
      t += "\r\n";
      if (!report.Append(t)) return -1;
    }
  for (int p = 0; p < kReportedImages; ++p) {
    t = Format("Vexa Peak Position %s deg.\r\n", kImageAngles[p]);
    for (int y = 0; y < core::kExportImageSide; ++y) {
      // The map is indexed by line and then column, so each text line is one image line.
      for (int x = 0; x < core::kExportImageSide; ++x) t += Format(x == 0 ? "%d" : "\t%d", r.PeakMap[p][y][x]);
      t += "\r\n";
    }
    t += "\r\n";
    if (!report.Append(t)) return -1;
  }
  // Reached only when every section was appended, so the completion message also stands for the
  // binary file.
  if (!report.Commit()) return -1;
  ShowCgMessage("Output Completed.");
  return 0;
}

}  // namespace appearance
