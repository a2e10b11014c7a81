/*
 * Moves the dialog's options from the global settings into the global core::OptionDraft and back,
 * and turns list rows into model, scale and language codes. LoadWpxOptionDraft has to run first,
 * because it builds the costListMap through which CostText and TakeWpxCost find a row's colorant.
 * A typed cost goes straight into the cost table, while the other choices wait in the draft until
 * CommitWpxOptionDraft puts them in force and writes the files. ScanRootFolder stands apart: it
 * fills the caller's RootScan and marks paint lines in the same draft.
 */
#include "gui/conditions/option_wpx_rules.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "core/data/records/cost_files.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/primary_data.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/option_draft.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/local_text.h"
#include "instruments/instrument_models.h"
#include "instruments/model_traits.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace gui::conditions::wpx {

namespace {

core::OptionDraftRecord& Draft() { return core::OptionDraft; }
// Caps the cost list and bounds the lookups in EntryColorant. costListMap must have at least this
// many rows, since both index it with no other check.
constexpr int kCostEntries = 400;
// The edition whose paint-line folders the root-folder scan looks for.
constexpr int kScanEdition = 2;

// The lists' captions: the Japanese one before the English under Japanese, the English alone under
// every other language.
constexpr core::LocalText kLanguageRows[] = {{"JAPANESE", "日本語 JAPANESE"}, {"ENGLISH", "英語 ENGLISH"}};
constexpr core::LocalText kCorrectionRows[] = {{"REMAKE", "都度作成 REMAKE"}, {"APPEND", "追加調合 APPEND"}};
// The rows stand in the order of kScaleCodes, because ScaleEntry returns an index into that table:
// kScaleMettler is entry 3, and row 3 here is METTLER. A scale added to one table needs its row in
// the other.
constexpr core::LocalText kScaleRows[] = {{"NO-RELATION", "無し NO-RELATION"},
                                          {"Route", "ライトスケール Route"},
                                          {"A and D", "エーアンドデイ A and D"},
                                          {"METTLER", "メトラー METTLER"},
                                          {"SARTOURIUS", "サルトリウス SARTOURIUS"}};
constexpr core::LocalText kDecimalRows[] = {{"ONE DECIMAL", "小数点１桁 ONE DECIMAL"},
                                            {"TWO DECIMAL", "小数点２桁 TWO DECIMAL"}};
constexpr core::LocalText kOptionPicture{"C:\\Corvane\\TL_WPX\\WPX_OPTION_ENG.bmp",
                                         "C:\\Corvane\\TL_WPX\\WPX_OPTION.bmp"};
// The colorant names of a language: 0 the Japanese names, 1 the English ones.
constexpr core::LocalChoice<int> kMaterialNames{1, 0};

std::vector<std::string> Captions(int language, std::span<const core::LocalText> rows) {
  std::vector<std::string> out;
  for (const core::LocalText& row : rows) out.emplace_back(row.For(language));
  return out;
}

// Cuts a path to 255 characters. strncpy writes no terminator when the text fills the field, so
// the last byte is set by hand; for a shorter path it zeroes the rest, leaving nothing of the
// previous folder behind.
void CopyFolder(char (&to)[256], const std::string& from) {
  std::strncpy(to, from.c_str(), sizeof to - 1);
  to[sizeof to - 1] = '\0';
}

// The cost entry's colorant, or false for a free entry.
bool EntryColorant(int entry, int& category, int& id) {
  // The row is checked before it indexes the map. A free row holds -1 and -1 and fails the range
  // test below, but by then both outputs have been overwritten, so callers may use them only when
  // the result is true.
  if (entry < 0 || entry >= kCostEntries) return false;
  category = Draft().costListMap[entry][0];
  id = Draft().costListMap[entry][1];
  return category >= 0 && category < core::kColorantCategories && id >= 0 && id < core::kColorantSlots;
}

}  // namespace

// Gives the index in kSensorModels, so model 33 is entry 1.
int SensorEntry(int model) {
  for (int k = 0; k < 3; ++k)
    if (kSensorModels[k] == model) return k;
  return -1;
}

int ScaleEntry(int code) {
  for (int k = 0; k < 5; ++k)
    if (kScaleCodes[k] == code) return k;
  return 0;
}

int LanguageEntry(int language) {
  for (int k = 0; k < 2; ++k)
    if (kListedLanguages[k] == language) return k;
  return -1;
}

std::vector<std::string> LanguageCaptions(int language) { return Captions(language, kLanguageRows); }
std::vector<std::string> CorrectionCaptions(int language) { return Captions(language, kCorrectionRows); }
std::vector<std::string> ScaleCaptions(int language) { return Captions(language, kScaleRows); }
std::vector<std::string> DecimalCaptions(int language) { return Captions(language, kDecimalRows); }
std::string OptionPicturePath(int language) { return std::string(kOptionPicture.For(language)); }

std::vector<std::string> LoadWpxOptionDraft() {
  // The shared loader comes first, since the lines after it replace some of the draft's fields
  // with this edition's values.
  LoadOptionDraft();
  core::OptionDraftRecord& d = Draft();
  const core::SettingsRecord& b = core::SettingsBlock;
  if (d.scaleModel == instruments::kUnsetScale) d.scaleModel = instruments::kNoScale;  // a scale never set is no scale
  d.correctionMethod = core::CurrentCorrectionMix;
  // The cast drops a fraction: a stored 100.7 becomes 100.
  d.quantity1 = static_cast<int>(b.DefaultQuantity);
  d.quantity2 = static_cast<int>(b.SecondDefaultQuantity);
  // Rows past the new list must not keep a colorant from an earlier load, or a cost typed there
  // would land on it.
  for (auto& pair : d.costListMap) pair[0] = pair[1] = -1;
  std::vector<std::string> list;
  for (int c = 0; c < core::kColorantCategories; ++c)
    for (int id = 0; id < core::kColorantSlots && list.size() < kCostEntries; ++id) {
      const char* name = core::ColorantName[c][id];
      // The length is bounded by the field, so a name that fills it without a terminator is not
      // read past its end.
      const std::size_t n = strnlen(name, sizeof core::ColorantName[c][id]);
      if (n == 0) continue;
      // The map row and the list row are the same number, so the pair is stored before the text is
      // appended. A name of three characters or fewer gets an empty text but still takes a row;
      // skipping it would shift the colorants after it.
      d.costListMap[list.size()][0] = c;
      d.costListMap[list.size()][1] = id;
      list.emplace_back(n > 3 ? std::string(name + 3, n - 3) : std::string());
    }
  return list;
}

std::string CostText(int entry) {
  int c = 0, id = 0;
  if (!EntryColorant(entry, c, id)) return {};
  // A cost of 1250.4 shows as 1250, padded on the left to nine characters.
  return platform::text::Format("%9.0f", core::ColorantCost[c][id]);
}

std::string TakeWpxCost(int entry, const std::string& text) {
  const auto typed = static_cast<float>(platform::text::ParseNumber(text).value_or(0.0));
  const std::string shown = platform::text::Format("%9.0f", typed);
  int c = 0, id = 0;
  if (EntryColorant(entry, c, id)) core::ColorantCost[c][id] = static_cast<float>(platform::text::LeadingDouble(shown));
  return shown;
}

int TakeQuantity(const std::string& text) {
  // Whole units, cut as the quantity has always been read.
  const double v = platform::text::ParseNumber(text).value_or(0.0);
  // Cuts toward zero where a cost is rounded: 12.6 gives 12 and -3.7 gives -3. The clamp comes
  // before the cast because converting a double outside the int range is undefined; 3000000000
  // gives INT_MAX.
  return static_cast<int>(std::clamp(std::trunc(v), double{INT_MIN}, double{INT_MAX}));
}

void CommitWpxOptionDraft(const PaintFolders& folders) {
  const core::OptionDraftRecord& d = Draft();
  core::SettingsRecord& b = core::SettingsBlock;
  // Kept before CurrentLanguage is overwritten, for the comparison at the end that decides on the
  // reload.
  const int language_before = core::CurrentLanguage;
  // The start-up copy is read before its fields are set, so that the later write carries the
  // file's own values for the fields not changed here.
  core::AccessSettingsFile(core::kSettingsReadSystem);
  core::CurrentLanguage = d.language;
  b.LanguageSetting = static_cast<std::int16_t>(d.language);
  core::CurrentPaintSystem = static_cast<std::int16_t>(d.paintSystem);
  b.PaintSystemSetting = static_cast<std::int16_t>(d.paintSystem);
  // Without a folder for this paint system the current folders and paths stay, while the paint
  // system itself is still changed.
  const std::optional<std::string> folder = folders.Of(kEdition, d.paintSystem);
  if (folder) {
    core::DataFolder = *folder;
    core::PrimaryDataFolder = *folder;
    CopyFolder(b.DataFolderSetting, *folder);
    CopyFolder(b.PrimaryDataFolderSetting, *folder);
  }
  // The costs go to the files of the folder they were read from.
  core::AccessCostData(core::kCostWrite);
  core::AccessSettingsFile(core::kSettingsWriteSystem);
  // Must follow the cost write, which still needs the old paths, and precede the next read, which
  // is meant for the new folder.
  if (folder) core::BuildDataPaths();
  // This read refills the settings block, so the draft's remaining values are assigned after it;
  // set earlier, they could be lost to what the file holds.
  core::AccessSettingsFile(core::kSettingsReadData);
  core::CurrentCorrectionMix = d.correctionMethod;
  b.CorrectionMixSetting = static_cast<std::int16_t>(d.correctionMethod);
  core::CurrentScaleModel = d.scaleModel;
  core::CurrentWeightDecimals = d.decimals;
  b.WeightDecimalsSetting = static_cast<std::int16_t>(d.decimals);
  core::CurrentInstrumentModel = d.instrumentModel;
  // The image instruments measure the spectrum with the monochrome and sparkle images.
  const int measure_type =
      instruments::TraitsOf(d.instrumentModel).images == instruments::InstrumentImages::kImageStores ? 3 : 0;
  core::MeasureConditions.MeasureType = measure_type;
  b.MeasureTypeSetting = measure_type;
  b.InstrumentPortSetting = d.instrumentPort;
  b.ScalePortSetting = d.scalePort;
  b.DefaultQuantity = static_cast<float>(d.quantity1);
  b.SecondDefaultQuantity = static_cast<float>(d.quantity2);
  core::AccessSettingsFile(core::kSettingsWriteData);
  if (d.language != language_before) {
    // The colorant names follow this flag.
    b.MaterialNameSetting = static_cast<std::int16_t>(kMaterialNames.For(d.language));
    core::LoadAllPrimaryData();
  }
}

int ScanRootFolder(const std::string& folder, const PaintFolders& folders, RootScan& scan) {
  scan.entries.clear();
  scan.chosen = -1;
  // The listing holds no "." and "..", the two entries a scan would otherwise pass over first.
  for (const platform::fs::FoundFile& f : platform::fs::FindFiles(folder + "\\*.*")) {
    const std::string path = folder + "\\" + f.name;
    int kind = f.is_folder ? 1 : 0;
    if (!f.is_folder) {
      if (path.find(".csv") != std::string::npos) kind = 2;
      if (path.find(".mdat") != std::string::npos) kind = 3;
    }
    if (kind == 0) continue;
    // The test comes after the skip of other files, so these do not use up the capacity.
    if (scan.entries.size() >= kRootScanCapacity) break;
    scan.entries.push_back({path, kind});
  }
  constexpr int kMarkedLines = 3;
  std::int32_t* lines = Draft().availablePaintLines;
  // Zero marks an unused place, which is why the stored line numbers start at 1.
  std::fill_n(lines, kMarkedLines, 0);
  int marked = 0;
  for (const RootScanEntry& e : scan.entries)
    for (int line = 0; line < kMarkedLines && marked < kMarkedLines; ++line) {
      const std::optional<std::string> line_folder = folders.Of(kScanEdition, line);
      // The comparison is by exact text, so the configured folder must be spelled like the scanned
      // path, including case and separators.
      if (line_folder && e.path == *line_folder) lines[marked++] = line + 1;
    }
  return marked;
}

}  // namespace gui::conditions::wpx
