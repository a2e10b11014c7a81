/*
 * Answers what the touch screens do for an instrument model from one constant table. The lookup by
 * model number is the single way into that table, and the search screen's reading and the caption
 * are both worked out from the row it returns. A row names only what differs from the struct's
 * defaults, so a field left out means no screen, no caption, the serial memory or a false flag.
 */
#include "app/editions/touch/touch_instruments.h"

namespace app::touch {
namespace {

using M = TouchMeasuring;
using S = SensorMemory;

constexpr std::string_view kSp0 = "HRW_SP0.BMP", kSp1 = "HRW_SP1.BMP", kSp2 = "HRW_SP2.BMP", kSp3 = "HRW_SP3.BMP",
                           kSp4 = "HRW_SP4.BMP";
// What the mean difference skips: geometries 0, 2 and 4 of the BYK-mac compatible three-angle
// instruments, which they do not measure, and 0, 1 and 5 of the MA68 compatible ones.
constexpr std::uint8_t kMacThreeAngles = 0b010101, kMa68ThreeAngles = 0b100011;

// clang-format off
constexpr TouchInstrument kRows[] = {
    {.model = 0, .picture = kSp1, .delete_refused = true, .search_reads_memory = true},
    {.model = 1, .delete_refused = true},
    {.model = 4, .delete_refused = true},
    {.model = 8, .delete_refused = true},
    {.model = 9, .delete_refused = true},
    {.model = 10, .measuring = M::kSensorMemory,
     .caption = {"SPECTROPHOTOMETER XRITE MA61NSJP", "使用測色機 X-RITE MA61NSJP", "XRITE MA61NSJP"},
     .picture = kSp1, .delete_refused = true},
    {.model = 11, .picture = kSp1},
    {.model = 12, .measuring = M::kMeasureDialog,
     .caption = {"SPECTROPHOTOMETER XBYK mac i", "使用測色機 BYK mac i", "BYK mac i"},
     .picture = kSp2, .memory = S::kBykMacDialog, .delete_refused = true, .stored_target_texture = true,
     .database_display = true},
    {.model = 13, .picture = kSp2, .delete_refused = true},
    {.model = 14, .picture = kSp2, .delete_refused = true},
    {.model = 19, .measuring = M::kSensorMemory,
     .caption = {"SPECTROPHOTOMETER BYK Tri", "使用測色機 BYK Tri", "BYK Tri"},
     .picture = kSp0, .memory = S::kBykMac, .left_out_geometries = kMacThreeAngles},
    {.model = 20, .picture = kSp0, .memory = S::kBykMac, .search_reads_memory = true},
    {.model = 21, .picture = kSp0, .memory = S::kBykMac, .search_reads_memory = true},
    {.model = 25, .delete_refused = true},
    {.model = 31, .delete_refused = true},
    {.model = 32, .delete_refused = true, .rejects_farthest_of_four = true},
    {.model = 33, .measuring = M::kSensorMemory,
     .caption = {"SPECTROPHOTOMETER BYK micro TRI color", "使用測色機 BYK micro TRI color", "BYK micro TRI color"},
     .picture = kSp3, .memory = S::kBykXml, .left_out_geometries = kMacThreeAngles},
    {.model = 34, .measuring = M::kSensorMemory, .picture = kSp3, .memory = S::kBykXml,
     .left_out_geometries = kMa68ThreeAngles},
    {.model = 41, .measuring = M::kSensorMemory,
     .caption = {"SPECTROPHOTOMETER BYK micro TRI effect", "使用測色機 BYK micro TRI effect", "BYK micro TRI effect"},
     .picture = kSp4, .memory = S::kBykXml, .stored_target_texture = true, .database_display = true,
     .left_out_geometries = kMacThreeAngles},
    {.model = 42, .measuring = M::kSensorMemory, .picture = kSp4, .memory = S::kBykXml,
     .left_out_geometries = kMa68ThreeAngles},
};
// clang-format on

constexpr TouchInstrument kOther{};

}  // namespace

// Scans the rows in order and returns the first match, so a second row for the same model would
// never be reached. The reference points into constant static data and stays valid for the whole
// run.
const TouchInstrument& TouchInstrumentOf(int model) {
  for (const TouchInstrument& row : kRows)
    if (row.model == model) return row;
  // The shared default row carries model -1, not the number asked for, so a caller can't read the
  // requested model back from it.
  return kOther;
}

TouchMeasuring SearchScreenReading(int model) {
  const TouchInstrument& row = TouchInstrumentOf(model);
  // The flag only adds the sensor-memory screen and never takes a reading away. Model 20 has no
  // measuring screen of its own but gets sensor memory here, while model 12 keeps its measurement
  // dialog.
  return row.search_reads_memory ? TouchMeasuring::kSensorMemory : row.measuring;
}

std::string_view InstrumentCaption(int model) {
  const Text3& caption = TouchInstrumentOf(model).caption;
  // The English text alone decides whether a row has a caption. Model 34 has a sensor-memory
  // screen and a picture but no caption, so it shows the invalid text just as an unlisted model
  // does.
  if (caption.english.empty())
    return Text3{"SPECTROPHOTOMETER INVALID", "使用測色機 設定無効", "khong hop le"}.Current();
  return caption.Current();
}

}  // namespace app::touch
