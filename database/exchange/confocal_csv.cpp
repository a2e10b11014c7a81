/*
 * Turns the scanner image in core::ConfocalScannerMap into one quoted CSV text per export.
 * ExportConfocalCsv picks the kind, builds the complete text in memory and passes it to
 * WriteExportFile, so nothing reaches the disk before the last row is formatted. The colour file
 * prints the scanner values directly. The other two overwrite the shared core::ConfocalLabMap
 * through FillLabMap, then Stats reads that map, and the value functions scale each pixel by the
 * result; this order must hold.
 */
#include "database/exchange/confocal_csv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "core/colour/cielab.h"
#include "core/colour/colour_types.h"
#include "core/data/records/operation_log.h"
#include "core/data/settings_block.h"
#include "core/data/state/confocal_maps.h"
#include "database/exchange/export_support.h"
#include "platform/text/text.h"

namespace database {

namespace {

// kHeader spells the image size as the texts 1024 and 768, so a change of these two constants
// needs the same change there.
constexpr int kWidth = core::kConfocalWidth;
constexpr int kHeight = core::kConfocalHeight;

// Lines 1..47 of every file: up to three cells each (empty cells are left out).
constexpr const char* kHeader[47][3] = {
    {"", "", ""},
    {"ファイル名", "alabaster silver", ""},
    {"タイトル", "alabaster silver", ""},
    {"測定日", "----/--/--", ""},
    {"測定時刻", "--:--:--", ""},
    {"ユーザモード", "------", ""},
    {"対物レンズ", "----------", "倍"},
    {"NA", "-.--", ""},
    {"測定エリア", "--", ""},
    {"測定モード", "----", ""},
    {"RPD", "----", ""},
    {"測定品質", "------", ""},
    {"測定ピッチ", "--.--", "um"},
    {"Z測定距離", "--.--", "um"},
    {"ワイドダイナミックレンジ", "--", ""},
    {"明るさ1", "---", ""},
    {"明るさ2", "---", ""},
    {"減光フィルタ", "--", "%"},
    {"光学ズーム", "--", "倍"},
    {"平均回数", "--", "回"},
    {"フィルタ", "---", ""},
    {"ファインモード", "---", ""},
    {"ライン本数", "---", ""},
    {"ライン位置1", "---", ""},
    {"ライン位置2", "---", ""},
    {"ライン位置3", "---", ""},
    {"カメラゲイン", "--", "dB"},
    {"シャッタースピード", "------", ""},
    {"ホワイトバランスモード", "---------", ""},
    {"ホワイトバランスR", "---", ""},
    {"ホワイトバランスB", "---", ""},
    {"受光光量補正モード", "------", ""},
    {"γ補正値", "-.--", ""},
    {"γオフセット", "-", ""},
    {"白黒反転", "---", ""},
    {"ヘッド種別", "-------", ""},
    {"光量偏心補正", "--", ""},
    {"像面湾曲補正", "--", ""},
    {"XYキャリブレーション", "42333", "nm/pixel"},
    {"Zキャリブレーション", "1", "nm/digit"},
    {"鮮やかさ", "-", ""},
    {"コントラスト", "-", ""},
    {"明るさ", "-", ""},
    {"", "", ""},
    {"幅", "高さ", "間引き量"},
    {"1024", "768", "1"},
    {"", "", ""},
};

struct KindText {
  const char* file;
  const char* title;
  const char* sections[3];
};

// Indexed by the kConfocal constants 0, 1 and 2, which fixes the order of the rows. The null
// sections are not reached, because the laser and height branches use sections[0] alone.
constexpr KindText kKinds[3] = {
    {"color.csv", "カラー", {"カラー(R):0～255", "カラー(G):0～255", "カラー(B):0～255"}},
    {"laser.csv", "レーザ光量", {"レーザ光量:0～16383", nullptr, nullptr}},
    {"height.csv", "高さ", {"高さ:0～16777215", nullptr, nullptr}},
};

// Text that cannot be converted goes out as its UTF-8 bytes. Quotes inside the text are not
// doubled, so pass only text without them.
std::string Quoted(std::string_view utf8) {
  const std::optional<std::string> cp932 = platform::text::Utf8ToCp932(utf8);
  return "\"" + cp932.value_or(std::string(utf8)) + "\"";
}

std::string HeaderText(const char* title) {
  std::string out = Quoted(title) + "\r\n";
  for (const auto& line : kHeader) {
    bool first = true;
    for (const char* cell : line) {
      // An empty cell leaves no comma behind: a row of three empty cells becomes a bare line end.
      if (*cell == '\0') continue;
      if (!first) out += ',';
      out += Quoted(cell);
      first = false;
    }
    out += "\r\n";
  }
  return out;
}

// The section label, then one line per row y of the 1024 values of x = 0..1023.
template <class ValueOf>
void Section(std::string& out, const char* label, ValueOf value_of) {
  out += Quoted(label) + "\r\n";
  // Sixteen characters hold any 32-bit integer (eleven at most, with the sign), so ec needs no
  // test. to_chars writes no terminator, hence the append up to end.
  char buffer[16];
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (x > 0) out += ',';
      const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value_of(x, y));
      out += '"';
      out.append(buffer, end);
      out += '"';
    }
    out += "\r\n";
  }
}

// The lightness of every scanner pixel, from display RGB with gamma 2.2.
void FillLabMap() {
  for (int x = 0; x < kWidth; ++x) {
    for (int y = 0; y < kHeight; ++y) {
      const std::int16_t* p = core::ConfocalScannerMap[x][y];
      const double r = std::pow(p[0] / 255.0, 2.2), g = std::pow(p[1] / 255.0, 2.2), b = std::pow(p[2] / 255.0, 2.2);
      // White (255, 255, 255) gives r = g = b = 1 and so Y = 99.91: the factor 100 puts XYZ on the
      // percent scale.
      const core::ColourTriple xyz = {(0.3933 * r + 0.3651 * g + 0.1903 * b) * 100,
                                      (0.2123 * r + 0.701 * g + 0.0858 * b) * 100,
                                      (0.0182 * r + 0.1117 * g + 0.957 * b) * 100};
      core::ColourTriple lab{};
      core::XYZToLab(xyz, lab, core::kIlluminantCurrent, core::kObserverCurrent);
      float* out = core::ConfocalLabMap[x][y];
      out[0] = static_cast<float>(lab[0]);
      out[1] = static_cast<float>(lab[1]);
      out[2] = static_cast<float>(lab[2]);
    }
  }
}

struct LightnessStats {
  float mean = 0, minimum = 0, maximum = 0;
};

LightnessStats Stats() {
  double sum = 0;
  float minimum = core::ConfocalLabMap[0][0][0], maximum = minimum;
  for (int x = 0; x < kWidth; ++x) {
    for (int y = 0; y < kHeight; ++y) {
      const float l = core::ConfocalLabMap[x][y][0];
      sum += l;
      minimum = std::min(minimum, l);
      maximum = std::max(maximum, l);
    }
  }
  return {static_cast<float>(sum / (static_cast<double>(kWidth) * kHeight)), minimum, maximum};
}

}  // namespace

std::int32_t ConfocalLaserValue(float lightness, float mean) {
  // With a mean of 50, a lightness of 60 gives 819.2, cut to 819, plus 4096 = 4915. The cut comes
  // before the offset, so it rounds towards the mean on both sides. The mean must not be 0; the
  // export tests that before calling. The upper clamp acts from four times the mean.
  const float v = std::trunc((lightness - mean) * 4096.0f / mean) + 4096.0f;
  return static_cast<std::int32_t>(std::clamp(v, 0.0f, 16383.0f));
}

std::int32_t ConfocalHeightValue(double lightness, double minimum, double maximum) {
  // Written as a negation so that a NaN limit also ends here instead of in the division.
  if (!(maximum > minimum)) return 0;
  // From 20 to 80, a lightness of 50 gives 8388608. The maximum itself gives 16777216, one too
  // many, which the clamp brings back to 16777215.
  const double v = std::trunc((lightness - minimum) * 16777216.0 / (maximum - minimum));
  return static_cast<std::int32_t>(std::clamp(v, 0.0, 16777215.0));
}

bool ExportConfocalCsv(int kind, std::string_view folder) {
  if (kind < kConfocalColour || kind > kConfocalHeight) {
    core::WriteUserOperationLog("Confocal CSV export: no map of kind %d", kind);
    return false;
  }
  const KindText& k = kKinds[kind];
  // The process's current folder means nothing to the user here: the data folder stands in.
  const std::string path = folder.empty() ? core::DataFolder + "\\" + k.file : std::string(folder) + k.file;

  LightnessStats stats;
  // The colour export leaves the L*a*b* map as it was, and its stats stay zero and unread.
  if (kind != kConfocalColour) {
    FillLabMap();
    stats = Stats();
  }
  std::string out = HeaderText(k.title);
  switch (kind) {
    case kConfocalColour:
      for (int c = 0; c < 3; ++c) {
        // The blank line separates the R, G and B sections, so none follows the last one.
        if (c > 0) out += "\r\n";
        Section(out, k.sections[c], [c](int x, int y) { return static_cast<int>(core::ConfocalScannerMap[x][y][c]); });
      }
      break;
    case kConfocalLaser:
      // A mean of 0 would divide by zero in ConfocalLaserValue. An image without spread has no
      // section either; its file then holds the header alone and is still written.
      if (stats.mean != 0 && stats.minimum != stats.maximum) {
        Section(out, k.sections[0],
                [&](int x, int y) { return ConfocalLaserValue(core::ConfocalLabMap[x][y][0], stats.mean); });
        out += "\r\n";
      }
      break;
    case kConfocalHeight:
      if (stats.mean != 0 && stats.minimum != stats.maximum) {
        Section(out, k.sections[0], [&](int x, int y) {
          return ConfocalHeightValue(core::ConfocalLabMap[x][y][0], stats.minimum, stats.maximum);
        });
        out += "\r\n";
      }
      break;
  }
  return WriteExportFile(path, out);
}

}  // namespace database
