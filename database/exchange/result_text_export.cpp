/*
 * Turns the result held in core::ResultExportRecord into text and gets that text onto disk.
 * ExportResultText drives it: WriteLayout picks the record sheet or WriteResultText, and the text
 * then goes into a file of its own or onto the collecting object. WriteResultText appends most
 * parts directly, but builds the formulation and colour tables in a list of numbered lines, where
 * each block returns its last line so the next can be placed below it. FormulationEntries settles
 * which components a coat kind has and in what order. Collecting needs an open first, then
 * appends, then a close, because appended text stays in memory until the close.
 */
#include "database/exchange/result_text_export.h"

#include <algorithm>
#include <ctime>
#include <span>
#include <string_view>

#include "core/colour/cielab.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "database/exchange/export_support.h"
#include "database/exchange/record_sheet_export.h"
#include "database/store/db_records.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace database {

namespace {

using platform::text::Format;
using platform::text::FromField;

constexpr const char* kCantOpen = "Can't Open Result !!";
constexpr const char* kCantWrite = "Can't Write Result !!";

// While `open` is false, appends and closes are refused, so `path` and `text` have meaning only
// between an open and its close.
struct SharedExportFile {
  bool open = false;
  std::string path;
  std::string text;
};

// The object is created on first use and lives as long as the process, which is how separate calls
// of ExportResultText find the same text. Access is not locked.
SharedExportFile& ExportFile() {
  static SharedExportFile file;
  return file;
}

// Only the value 1 switches an option on; any other nonzero value counts as off.
bool On(const core::ExportOptions& options, int index) { return options[static_cast<std::size_t>(index)] == 1; }

// One component slot of the grouped formula.
struct GroupSlot {
  // An id counts only when IsColorantId accepts it; the slot is skipped otherwise.
  long long id;
  double amount;
};

// Ids and amounts are packed differently in the record, so these helpers pair them. Absorption ids
// take 0..5 and metallic ids 6..8 of one array, while metallic amounts take 0..2 and pearl amounts
// 3..5 of another. Metallic slot 1 therefore has its id at index 7 and its amount at index 1.
GroupSlot Absorption(const core::ResultExportBlock& r, int i) {
  return {r.AbsorptionMetallicIds[i], r.AbsorptionAmounts[i]};
}
GroupSlot Metallic(const core::ResultExportBlock& r, int i) {
  return {r.AbsorptionMetallicIds[6 + i], r.MetallicPearlAmounts[i]};
}
GroupSlot Pearl(const core::ResultExportBlock& r, int i) { return {r.PearlFlopIds[i], r.MetallicPearlAmounts[3 + i]}; }
GroupSlot Flop(const core::ResultExportBlock& r, int i) { return {r.PearlFlopIds[3 + i], r.FlopAmounts[i]}; }
GroupSlot Additive(const core::ResultExportBlock& r, int i) { return {r.AdditiveIds[i], r.AdditiveAmounts[i]}; }

// The id is used directly as a table index, so callers test it with IsColorantId first. Additives
// have no table of their own and take their names from the flop-control one.
std::string NameOf(int category, long long id) {
  const int table = category == kAdditiveCategory ? core::kFlopControl : category;
  return FromField(core::ColorantName[table][id]);
}

// Appends slots first..last of one category in one layer; the first slot of the range
// carries the category total, and no total is printed when that slot is empty.
void AddGroup(const core::ResultExportBlock& r, std::vector<FormulationEntry>& out, int layer, int category, int first,
              int last) {
  for (int i = first; i <= last; ++i) {
    GroupSlot s{};
    switch (category) {
      case core::kAbsorption:
        s = Absorption(r, i);
        break;
      case core::kMetallic:
        s = Metallic(r, i);
        break;
      case core::kPearl:
        s = Pearl(r, i);
        break;
      case core::kFlopControl:
        s = Flop(r, i);
        break;
      default:
        s = Additive(r, i);
        break;
    }
    // Skipping does not pass the total on: with slot 0 empty and slot 1 in use, slot 1 is listed
    // without the marker.
    if (!IsColorantId(s.id)) continue;
    out.push_back({layer, category, false, i == first, NameOf(category, s.id), s.amount});
  }
}

// With kInBoth the lower pass takes every slot not of the upper layer and the upper pass every
// slot not of the lower one, so a slot of neither layer is listed in both.
void AddLayeredSlots(const core::ResultExportBlock& r, std::vector<FormulationEntry>& out, int layer,
                     UnlayeredSlots unlayered) {
  // Unlike in AddGroup, the marker goes to the first slot of a category that is really listed,
  // wherever it stands among the slots. The array starts afresh on each call, so each layer gets
  // its own markers.
  bool seen[core::kColorantCategories] = {};
  const int other = layer == 0 ? 1 : 0;
  for (int i = 0; i < core::kSlotCount; ++i) {
    const int cls = r.Slots.Classes[i];
    const bool in_layer =
        unlayered == UnlayeredSlots::kInBoth ? r.Slots.Layers[i] != other : r.Slots.Layers[i] == layer;
    // The class has to be tested before it indexes `seen`, and the id before NameOf looks it up.
    if (!in_layer || cls >= core::kColorantCategories || !IsColorantId(r.Slots.Ids[i])) continue;
    out.push_back({layer, cls, true, !seen[cls], NameOf(cls, r.Slots.Ids[i]), r.Slots.Amounts[i]});
    seen[cls] = true;
  }
}

// Indexed by FormulationEntry::category, so the order must follow the category numbers, with the
// additives last at 4.
constexpr const char* kTotalPrefix[] = {"CL.", "MT.", "PL.", "FF.", "AX."};

// Adds up the whole list, not just the entries after the marker, and keeps the layers apart: lower
// amounts of 1.5 and 2.5 give 4.0 even if the upper layer has the same category.
double CategoryTotal(const std::vector<FormulationEntry>& entries, const FormulationEntry& marker) {
  double total = 0;
  for (const auto& e : entries)
    if (e.layer == marker.layer && e.category == marker.category) total += e.amount;
  return total;
}

// Grows the list as needed, and lines skipped on the way stay empty, which gives the blank lines
// between blocks. A later call may resize the list, so the returned reference must not be kept
// across calls.
std::string& Line(std::vector<std::string>& lines, int n) {
  if (static_cast<std::size_t>(n) >= lines.size()) lines.resize(static_cast<std::size_t>(n) + 1);
  return lines[static_cast<std::size_t>(n)];
}

// The formulation from line 0; the last line it used.
int WriteFormulation(const core::ResultExportBlock& r, std::vector<std::string>& lines) {
  Line(lines, 0) += "NAME\tFORMULATION\t";
  const std::vector<FormulationEntry> entries = FormulationEntries(r, UnlayeredSlots::kInBoth);
  const bool layered = r.CoatKind == 4 || r.CoatKind == 5;
  const bool two_layers = r.CoatKind >= 2;
  int line = 0;
  int first_upper = -1;
  for (const auto& e : entries) {
    ++line;
    std::string cell;
    if (!two_layers) {
      cell = Format("%d:%s\t%8.3f(%%)\t", line, e.name.c_str(), e.amount);
    } else {
      if (e.layer == 1 && first_upper < 0) first_upper = line;
      const char side = e.layer == 1 ? 'U' : 'L';
      const int number = e.layer == 1 ? line - first_upper + 1 : line;
      // Slot entries of the layered kinds have an extra space before the amount; the additives of
      // the same formula do not.
      cell = layered && e.slot_entry ? Format("%c%d:%s\t %8.3f(%%)\t", side, number, e.name.c_str(), e.amount)
                                     : Format("%c%d:%s\t%8.3f(%%)\t", side, number, e.name.c_str(), e.amount);
    }
    // The total goes into further cells on the marker's own line, so it does not disturb the line
    // numbering.
    if (e.marker) cell += Format("%s Cat Total:%8.3f(%%)\t", kTotalPrefix[e.category], CategoryTotal(entries, e));
    Line(lines, line) += cell;
  }
  return line;
}

// Rows run through all target geometries, then trial, then substrate. With 3 geometries row 4
// gives g = 1 and lies below 6, so it is the second trial curve. `geometries` must not be 0
// because of the remainder; the callers' loops make no rows in that case.
const core::Spectrum31& Curve(const core::ResultExportBlock& r, int row, int geometries) {
  const int g = row % geometries;
  if (row < geometries) return r.TargetSpectra[static_cast<std::size_t>(g)];
  if (row < 2 * geometries) return r.TrialSpectra[static_cast<std::size_t>(g)];
  return r.SubstrateSpectra[static_cast<std::size_t>(g)];
}

// Splits the rows exactly as Curve does, so label and values stay together; geometry numbers are
// printed from 1. Row 4 of 3 geometries is "TRIALT2".
std::string RowLabel(int row, int geometries) {
  const int g = row % geometries + 1;
  if (row < geometries) return Format("TARGET%d\t", g);
  if (row < 2 * geometries) return Format("TRIALT%d\t", g);
  return Format("SUB.%d\t", g);
}

// The colour table from `start` (heading line, then target, trial and substrate rows); the
// last line it used.
int WriteColourTable(const core::ExportOptions& options, const core::ResultExportBlock& r, int geometries, int start,
                     std::vector<std::string>& lines) {
  // Heading groups and value groups are tested in the same order, Lab, LCh, RGB, spectral. A
  // change to one order must be made in the other too, or values end up under the wrong heading.
  std::string heading = "ITEM\t";
  if (On(options, core::kExportLab)) heading += "L*\ta*\tb*\t";
  if (On(options, core::kExportLch)) heading += "L*\tC*\th\t";
  if (On(options, core::kExportRgb)) heading += "R\tG\tB\t";
  // Limits the band index to 0..30 for the curve; a negative count gives no spectral columns.
  const int bands = std::clamp(core::MeasureConditions.InstrumentBandCount, 0, 31);
  if (On(options, core::kExportSpectral)) {
    const auto& range = core::SettingsBlock.DataWavelengthRange;
    // range[0] is the first wavelength and range[2] the step: 400 and 10 give 400nm, 410nm, 420nm
    // and so on.
    for (int b = 0; b < bands; ++b) heading += Format("%03dnm\t", range[0] + b * range[2]);
  }
  Line(lines, start) += heading;
  for (int row = 0; row < 3 * geometries; ++row) {
    const core::Spectrum31& curve = Curve(r, row, geometries);
    std::string text = RowLabel(row, geometries);
    core::ColourTriple xyz{}, lab{}, lch{};
    core::SpectrumToXYZ(curve, xyz, core::kIlluminantCurrent, core::kObserverCurrent);
    // Lab is computed whatever options are on, because the LCh cells are derived from it as well.
    core::XYZToLab(xyz, lab, core::kIlluminantCurrent, core::kObserverCurrent);
    if (On(options, core::kExportLab)) text += Format("%8.2f\t%8.2f\t%8.2f\t", lab[0], lab[1], lab[2]);
    if (On(options, core::kExportLch)) {
      core::LabToLCh(lab, lch);
      text += Format("%8.2f\t%8.2f\t%8.2f\t", lch[0], lch[1], lch[2]);
    }
    if (On(options, core::kExportRgb)) {
      int rgb[3] = {};
      core::SpectrumToDisplayRGB(curve.data(), rgb);
      text += Format("%d\t%d\t%d\t", rgb[0], rgb[1], rgb[2]);
    }
    // Curve values are fractions and are printed as percentages, so 0.5 becomes 50.00.
    if (On(options, core::kExportSpectral))
      for (int b = 0; b < bands; ++b) text += Format("%8.2f\t", curve[static_cast<std::size_t>(b)] * 100.0);
    Line(lines, start + 1 + row) += text;
  }
  return start + 3 * geometries;
}

// Headings in the export's order and the in-memory position each one names.
struct TextureColumn {
  const char* heading;
  int position;
};
constexpr TextureColumn kTextureColumns[] = {
    {"S_G(15)", core::kTextureSg15}, {"S_a(15)", core::kTextureSa15}, {"S_i(15)", core::kTextureSi15},
    {"S_G(45)", core::kTextureSg45}, {"S_a(45)", core::kTextureSa45}, {"S_i(45)", core::kTextureSi45},
    {"S_G(75)", core::kTextureSg75}, {"S_a(75)", core::kTextureSa75}, {"S_i(75)", core::kTextureSi75},
    {"G", core::kTextureG},
};

// All three lines are filled in one pass over kTextureColumns, so a column added there appears in
// heading, target and trial alike. There is no substrate row.
int WriteTextureBlock(const core::ResultExportBlock& r, int start, std::vector<std::string>& lines) {
  std::string heading = "ITEM\t", target = "TARGET\t", trial = "TRIALT\t";
  for (const auto& c : kTextureColumns) {
    heading += Format("%s\t", c.heading);
    target += Format("%8.2f\t", static_cast<double>(r.TargetTexture[static_cast<std::size_t>(c.position)]));
    trial += Format("%8.2f\t", static_cast<double>(r.TrialTexture[static_cast<std::size_t>(c.position)]));
  }
  Line(lines, start) += heading;
  Line(lines, start + 1) += target;
  Line(lines, start + 2) += trial;
  return start + 2;
}

constexpr int kWorkingSpaceSrgb = 14;
constexpr int kWorkingSpaceAdobe = 0;

// The CMYK values are derived from the rounded RGB integers, not from `xyz`, so they always match
// the RGB cells printed beside them.
std::string RgbAndCmyk(const core::ColourTriple& xyz, int space) {
  int rgb[3] = {};
  float unused[3] = {};
  core::XYZToWorkingSpaceRGB(space, xyz, rgb, unused, 1);
  core::CmykColour cmyk;
  core::calc_RGB_CMYK(rgb, cmyk);
  // Truncates rather than rounds: 0.5 gives 127.5 and prints as 127, and anything above 1.0 is
  // held at 255.
  const auto byte = [](double fraction) { return std::min(255, static_cast<int>(fraction * 255.0)); };
  return Format("%d\t%d\t%d\t", rgb[0], rgb[1], rgb[2]) +
         Format("%d\t%d\t%d\t%d\t", byte(cmyk.c), byte(cmyk.m), byte(cmyk.y), byte(cmyk.k));
}

int WriteSecondColourTable(const core::ResultExportBlock& r, int geometries, int start,
                           std::vector<std::string>& lines) {
  Line(lines, start) +=
      "ITEM\tsRGB(R)\tsRGB(G)\tsRGB(B)\tsRGB(C)\tsRGB(M)\tsRGB(Y)\tsRGB(K)\t"
      "AdobeRGB(R)\tAdobeRGB(G)\tAdobeRGB(B)\tAdobeRGB(C)\tAdobeRGB(M)\tAdobeRGB(Y)\tAdobeRGB(K)\t";
  for (int row = 0; row < 3 * geometries; ++row) {
    core::ColourTriple xyz{};
    // Uses a fixed D65 illuminant and 10 degree observer, whereas WriteColourTable follows the
    // current settings. The two tables can therefore differ for the same curve.
    core::SpectrumToXYZ(Curve(r, row, geometries), xyz, core::kIlluminantD65, core::kObserver10);
    Line(lines, start + 1 + row) +=
        RowLabel(row, geometries) + RgbAndCmyk(xyz, kWorkingSpaceSrgb) + RgbAndCmyk(xyz, kWorkingSpaceAdobe);
  }
  return start + 3 * geometries;
}

std::string HeadingLine(const core::ResultExportBlock& r) {
  std::string line;
  if (r.Source == 0) line += "WORK DATA\t";
  if (r.Source == 1) line += "DATA BASE\t";
  if (r.ResultKind == 0) line += "CALCULATION\t";
  if (r.ResultKind == 1) line += "ACTUAL\t";
  static constexpr const char* kCoat[] = {"2-COAT\t", "SOLID\t", "3-COAT\t", "CANDY\t", "CMPLX.DBL\t"};
  if (r.CoatKind >= 0 && r.CoatKind < 5) line += kCoat[r.CoatKind];
  // Work numbers and the work name are printed for work data only; a database result is identified
  // by the optional DB line instead.
  if (r.Source == 0)
    line += Format("NUMBER:\t%d\tWORK DATA:\t%d\t%s", r.Number, r.WorkNumber, FromField(r.WorkName).c_str());
  return line + "\r\n";
}

// ctime_r ends its text with a line feed of its own, and the fallback returns one too, so the
// caller's CR LF follows a line feed in both cases.
std::string LocalTimeText() {
  const std::time_t now = std::time(nullptr);
  char text[64] = {};
  if (ctime_r(&now, text) == nullptr) return "\n";
  return text;
}

// `header_flag` matters to the record sheet alone, and `options` to the text layout alone.
void WriteLayout(const core::ExportOptions& options, std::string& file, int header_flag) {
  if (core::DeltaEVariant == kRecordSheetCustomer)
    WriteRecordSheet(file, header_flag);
  else
    WriteResultText(options, file);
}

bool Store(const std::string& path, const std::string& text) { return platform::fs::WriteFileAtomically(path, text); }

void Report(const char* text) { platform::prompt::MessageBox(text, "", platform::prompt::MB_OK); }

}  // namespace

// Lists the whole lower layer before the upper one; the numbering in WriteFormulation depends on
// this. The grouped kinds 0 to 3 divide the same fixed slots between the layers in different ways.
std::vector<FormulationEntry> FormulationEntries(const core::ResultExportBlock& r, UnlayeredSlots unlayered) {
  std::vector<FormulationEntry> out;
  using core::kAbsorption, core::kMetallic, core::kPearl, core::kFlopControl;
  switch (r.CoatKind) {
    case 0:
      AddGroup(r, out, 0, kAbsorption, 0, 5);
      AddGroup(r, out, 0, kMetallic, 0, 2);
      AddGroup(r, out, 0, kPearl, 0, 2);
      AddGroup(r, out, 0, kFlopControl, 0, 2);
      AddGroup(r, out, 0, kAdditiveCategory, 0, 9);
      break;
    case 1:
      AddGroup(r, out, 0, kAbsorption, 0, 5);
      // A solid coat has no metallic or pearl components and uses only the first flop-control
      // slot.
      AddGroup(r, out, 0, kFlopControl, 0, 0);
      AddGroup(r, out, 0, kAdditiveCategory, 0, 9);
      break;
    case 2:
      AddGroup(r, out, 0, kAbsorption, 0, 3);
      AddGroup(r, out, 0, kFlopControl, 0, 0);
      AddGroup(r, out, 0, kAdditiveCategory, 0, 4);
      // The range starts at slot 4, so slot 4 carries the upper layer's absorption total while
      // slot 0 carries the lower one's.
      AddGroup(r, out, 1, kAbsorption, 4, 5);
      AddGroup(r, out, 1, kMetallic, 0, 2);
      AddGroup(r, out, 1, kPearl, 0, 2);
      AddGroup(r, out, 1, kFlopControl, 1, 2);
      AddGroup(r, out, 1, kAdditiveCategory, 5, 9);
      break;
    case 3:
      // The reverse of kind 2: here the metallic and pearl slots belong to the lower layer, and
      // the upper one has absorption, one flop-control slot and additives.
      AddGroup(r, out, 0, kAbsorption, 0, 3);
      AddGroup(r, out, 0, kMetallic, 0, 2);
      AddGroup(r, out, 0, kPearl, 0, 2);
      AddGroup(r, out, 0, kFlopControl, 0, 1);
      AddGroup(r, out, 0, kAdditiveCategory, 0, 4);
      AddGroup(r, out, 1, kAbsorption, 4, 5);
      AddGroup(r, out, 1, kFlopControl, 2, 2);
      AddGroup(r, out, 1, kAdditiveCategory, 5, 9);
      break;
    case 4:
    case 5:
      // Colorants come from the slot formula, but additives still come from the grouped arrays,
      // split into 0..4 for the lower and 5..9 for the upper layer.
      AddLayeredSlots(r, out, 0, unlayered);
      AddGroup(r, out, 0, kAdditiveCategory, 0, 4);
      AddLayeredSlots(r, out, 1, unlayered);
      AddGroup(r, out, 1, kAdditiveCategory, 5, 9);
      break;
    default:
      break;
  }
  return out;
}

void WriteResultText(const core::ExportOptions& options, std::string& file) {
  const core::ResultExportBlock& r = core::ResultExportRecord;
  file += HeadingLine(r);
  if (On(options, core::kExportDatabaseLines)) {
    // Database number 1234 with step 2 prints as DB000001234-002.
    file += Format("DB%09d-%03d\r\n", r.DatabaseNumber, r.DatabaseStep);
    file += LocalTimeText() + "\r\n";
  }
  if (On(options, core::kExportHeaderTexts)) {
    const std::string texts[5] = {FromField(r.HeaderText1), FromField(r.HeaderText2), FromField(r.HeaderText3),
                                  FromField(r.HeaderText4), FromField(r.HeaderText5)};
    for (int i = 0; i < 5; ++i)
      file += Format("%s:\t%s\r\n", FromField(core::SettingsBlock.TermCaptions[i]).c_str(), texts[i].c_str());
    file += Format("COMMENT:\t%s\r\n", FromField(r.Comment).c_str());
  }

  const bool colour = On(options, core::kExportLab) || On(options, core::kExportLch) || On(options, core::kExportRgb) ||
                      On(options, core::kExportSpectral);
  if (On(options, core::kExportFormulation) || colour) {
    std::vector<std::string> lines;
    int last = On(options, core::kExportFormulation) ? WriteFormulation(r, lines) : -1;
    if (colour) {
      const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
      last = WriteColourTable(options, r, geometries, last + 2, lines);
      // The texture block has no option of its own and goes with the spectral one, as the second
      // colour table goes with RGB.
      if (On(options, core::kExportSpectral)) last = WriteTextureBlock(r, last + 2, lines);
      if (On(options, core::kExportRgb)) last = WriteSecondColourTable(r, geometries, last + 2, lines);
    }
    for (int i = 0; i <= last; ++i) file += Line(lines, i) + "\r\n";
  }
  file += "\r\n";

  if (On(options, core::kExportH16H64) || On(options, core::kExportH512)) {
    // These texts are unpacked from core::DBHeader3RecordBuffer, not from the result record, so
    // both must hold the same entry when this is called.
    DBHeader3Record texts{};
    UnpackHeader3Record(core::DBHeader3RecordBuffer, texts);
    if (On(options, core::kExportH16H64)) {
      for (int n = 0; n < 10; ++n)
        file += Format("H16-%d:\t%s\tH64-%d:\t%s\r\n", n + 1, FromField(texts.item16[n]).c_str(), n + 1,
                       FromField(texts.item64[n]).c_str());
      file += "\r\n";
    }
    if (On(options, core::kExportH512)) {
      for (int n = 0; n < 10; ++n) file += Format("H512-%d:\t%s\r\n", n + 1, FromField(texts.item512[n]).c_str());
      file += "\r\n";
    }
  }
}

int ResultCoatKindOfCoatCode(int coat_code) {
  // The grouped codes are their own kinds; the slot codes are of the multi-layer kind or of
  // the three-coat slot kind.
  if (core::IsGroupedCoatCode(coat_code)) return coat_code;
  const int coat_type = core::CoatLayoutOfCode(coat_code).coat_type;
  if (core::IsMultiLayerSlotType(coat_type)) return 4;
  if (core::IsThreeCoatSlotType(coat_type)) return 5;
  return -1;
}

int ResultCoatKindOfCoatType(int coat_type) {
  // Only these work types have a kind; 109 and the database codes have none.
  if (!core::IsGroupedCoatType(coat_type) && !core::IsMultiLayer(coat_type)) return -1;
  // The type is turned into a coat code first, so works and database entries share one mapping.
  return ResultCoatKindOfCoatCode(core::CoatCodeFromCoatType(coat_type));
}

// Work 7, number 3 and name ABC give EXPT_00703_ABC.txt. A second export with the same three
// values replaces the first file.
std::string SingleResultFilePath(const std::string& folder) {
  const core::ResultExportBlock& r = core::ResultExportRecord;
  return Format("%s\\EXPT_%03d%02d_%s.txt", folder.c_str(), r.WorkNumber, r.Number,
                FileNameText(FromField(r.WorkName)).c_str());
}

bool ExportResultText(const core::ExportOptions& options, int operation) {
  SharedExportFile& shared = ExportFile();
  switch (operation) {
    // Leaves the shared object alone, so a single file can be written while a collection is open.
    case kResultExportSingleFile: {
      std::string folder = FromField(core::SettingsBlock.ExportFolder);
      if (folder.empty()) folder = core::DataFolder + "\\Csv";
      std::string text;
      WriteLayout(options, text, 1);
      if (Store(SingleResultFilePath(folder), text)) return true;
      Report(kCantOpen);
      return false;
    }
    case kResultExportOpen:
      // Drops whatever an earlier open collected but never closed.
      shared = SharedExportFile{};
      shared.path = core::DataFolder + "\\Csv\\EXPORT.txt";
      // Writing the empty file now shows an unusable path before results are collected. On failure
      // `open` stays false, so later appends and the close are refused.
      if (Store(shared.path, "")) {
        shared.open = true;
        return true;
      }
      Report(kCantOpen);
      return false;
    case kResultExportAppend:
      if (!shared.open) return false;
      // Only adds to the text in memory, so it cannot fail on the disk; a write error shows up at
      // the close.
      WriteLayout(options, shared.text, 0);
      return true;
    case kResultExportClose: {
      const bool stored = shared.open && Store(shared.path, shared.text);
      if (shared.open && !stored) Report(kCantWrite);
      // Resets even when the write failed: the collected text is gone and a second close returns
      // false without a message.
      shared = SharedExportFile{};
      return stored;
    }
    case kResultExportSheetHeader:
      if (!shared.open) return false;
      // Writes the sheet whatever DeltaEVariant says, and with the current record's data rows as
      // well as the header.
      WriteRecordSheet(shared.text, 1);
      return true;
    default:
      return false;
  }
}

std::string ExportOutcome(const std::string& done, bool wrote, int failed, const char* what, int skipped) {
  std::string text = wrote ? done : "Nothing was exported.";
  // Each count gets its line only when above 0: 2 failures with `what` as "results" add "2 results
  // could not be written."
  if (failed > 0) text += platform::text::Format("\n%d %s could not be written.", failed, what);
  if (skipped > 0) text += platform::text::Format("\n%d entries could not be read and were left out.", skipped);
  return text;
}

}  // namespace database
