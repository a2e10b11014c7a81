/*
 * Imports colours from a folder of MZ-R csv and pair files into the private set, then ends the
 * program. ImportMZRData loads the formula and master tables, collects the formula keys already
 * held and, for each pass of the chosen paint code, goes through the reflectance files. Each file
 * gives a VOR, which is resolved to a base and an optional top, looked up in both tables and
 * handed to RegistMZRData. The header and comment texts travel through the global record buffers,
 * so FillColourTexts has to run just before RegistMZRData. The entry number advances only after a
 * successful insert, so a rejected colour leaves no gap.
 */
#include "database/maintenance/mzr_import.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/colour/tristimulus.h"
#include "core/data/program_exit.h"
#include "core/data/progress_window.h"
#include "core/data/records/operation_log.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/state/database_set.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/local_text.h"
#include "database/formula_key_collection.h"
#include "database/maintenance/maintenance_utilities.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace database {

namespace {

constexpr const char* kTitle = "Tavrin";
// One VOR column and fifteen groups of six columns: 1 + 15 * 6 = 91.
constexpr std::size_t kHaigoFields = 91;
// FindMzrMasterInfo reads up to column 11, so a usable row needs twelve fields.
constexpr std::size_t kKihonFields = 12;

// The import speaks English, Japanese and Vietnamese.
constexpr core::LocalText kProgressTitle{"import MZ-R data", "MZ-Rデータインポート", "Nhap du lieu MZ-R"};
constexpr core::LocalText kFileNotFound{"FILE %s NOT FOUND.", "ファイルがありません。\n%s", "Khong tim thay tep %s."};
constexpr core::LocalText kNoCurrentRecord{"Cannot get current database record",
                                           "データベースの現在レコードの取得は失敗しました。",
                                           "Khong the lay ban ghi co so du lieu hien tai"};
constexpr core::LocalText kNoReflectanceFiles{"[%s] cannot find MZ-R reflection csv files",
                                              "[%s] MZ-Rの反射率csvファイルは見つかりませんでした。",
                                              "[%s] khong the tim thay tep csv cua phan anh MZ-R."};
// The three languages are filled with the same arguments, so each text must keep the same
// conversions in the same order: a string and then three integers.
constexpr core::LocalText kAnalyzing{"[%s]Analyzing...%d/%d records.  Added %d records",
                                     "[%s]解析中...%d/%d件  追加済:%d件",
                                     "[%s]Dang phan tich ...%d/%d ban ghi Da them %d ban ghi"};
constexpr core::LocalText kWrongPaintType{"[%s] cannot import data from MZ-R",
                                          "[%s]にはMZ-Rデータインポートできません。",
                                          "[%s] khong the nhap du lieu tu MZ-R."};
constexpr core::LocalText kFinished{
    "MZ-R data import finished, %d records inserted. Tavrin need to be restarted",
    "MZ-Rデータ共有が完了しました。%d件データを追加しました。\nTavrinを終了します。",
    "Chia se voi do lieu MZ-R da hoan tat. %d du lieu duoc them vao. \nThoat khoi Tavrin."};

std::string Trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(b, e - b + 1));
}

// Every file of the pattern under `folder`, subfolders included, in name order per folder. The
// pattern matches as the file search does, whatever the case of the names ("B1.CSV").
std::vector<std::string> FilesUnder(const std::string& folder, const char* pattern) {
  // A folder that does not exist sets the error code, the loop does not start and the list is
  // empty. An error during the walk ends it with the files found so far.
  std::vector<std::string> out;
  std::error_code ec;
  const auto host = platform::fs::HostPath(folder);
  std::vector<std::filesystem::path> found;
  for (std::filesystem::recursive_directory_iterator it(host, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && platform::fs::WildcardMatch(pattern, it->path().filename().string()))
      found.push_back(it->path());
  std::sort(found.begin(), found.end());
  for (const auto& p : found) out.push_back(platform::fs::SystemPath(p));
  return out;
}

// "pairs\B12.dat" gives "B12". The stem is the VOR under which the pair lists are keyed, and it is
// limited to 63 bytes.
std::string StemOf(const std::string& path) {
  const auto slash = path.find_last_of("\\/");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const auto dot = name.find_last_of('.');
  if (dot != std::string::npos) name.resize(dot);
  return name.substr(0, 63);
}

void Inform(const std::string& text) {
  platform::prompt::MessageBox(text, kTitle, platform::prompt::MB_ICONINFORMATION);
}

// The pattern may use at most two %s and no other conversion. A surplus argument is ignored, so
// one-argument texts pass through here too. The result is cut at 1023 bytes.
std::string F(const char* pattern, const std::string& a, const std::string& b = {}) {
  char text[1024];
  std::snprintf(text, sizeof text, pattern, a.c_str(), b.c_str());
  return text;
}

// The field is cleared over its full width first, so nothing of an earlier, longer text can stay
// behind the new one.
void CopyText(char* field, std::size_t width, const std::string& text) {
  std::memset(field, 0, width);
  platform::text::CopyToField(text, std::span<char>(field, width));
}

}  // namespace

void ReadMzrPairLists(const std::string& folder, MzrPairList& base_top, MzrPairList& top_base) {
  for (const std::string& path : FilesUnder(folder, "*.dat")) {
    const auto bytes = platform::fs::ReadWholeFile(path);
    if (!bytes || bytes->empty()) continue;
    char buffer[261] = {};
    // Only the first 260 bytes count. The buffer is zero-filled and one byte larger, so a shorter
    // file ends in zeros.
    std::memcpy(buffer, bytes->data(), std::min<std::size_t>(bytes->size(), 260));
    // Byte 0 tells the direction and the partner's name starts at the first non-zero byte after
    // it. With the bytes 1, 0, 0, 'A', 'B', 0 in T7.dat, T7 is a top whose base is "AB". Any other
    // first byte makes the file's own VOR the base. A file with nothing but zeros after byte 0 is
    // skipped.
    int start = 1;
    while (start < 260 && buffer[start] == 0) ++start;
    if (start >= 260) continue;
    // The text ends at its terminator or at the 260th byte, never beyond.
    const std::string partner(buffer + start, ::strnlen(buffer + start, static_cast<std::size_t>(260 - start)));
    (buffer[0] == 1 ? top_base : base_top).emplace(StemOf(path), partner);
  }
}

// Keeps a pair only when its partner is itself a key of the opposite list. The second loop tests
// against the base list already reduced by the first, so a top whose base has just been dropped
// goes too. Erasing returns the next iterator, which is why the loops advance only in the branch
// that keeps the pair.
void CrossCheckMzrPairs(MzrPairList& base_top, MzrPairList& top_base) {
  for (auto it = base_top.begin(); it != base_top.end();) {
    if (top_base.contains(it->second)) {
      ++it;
      continue;
    }
    core::WriteUserOperationLog(" Base[%s],Top[%s] pair not be used: found in Base/Top list NOT in Top/Base list",
                                it->first.c_str(), it->second.c_str());
    it = base_top.erase(it);
  }
  for (auto it = top_base.begin(); it != top_base.end();) {
    if (base_top.contains(it->second)) {
      ++it;
      continue;
    }
    core::WriteUserOperationLog(" Base[%s],Top[%s] pair not be used: found in Top/Base list NOT in Base/Top list",
                                it->second.c_str(), it->first.c_str());
    it = top_base.erase(it);
  }
}

bool FindMzrFormulaRow(const core::DelimitedTable& rows, int kind, const std::string& vor, MzrFormula& out) {
  bool found = false;
  for (const auto& row : rows) {
    // The loop does not stop at a match, so when a VOR has several complete rows the last one
    // supplies the formula. Short rows are logged and passed over.
    if (row.empty() || row[0] != vor) continue;
    if (row.size() < kHaigoFields) {
      core::WriteUserOperationLog(" ImportMZRData short haigo.csv row for VOR %s", vor.c_str());
      continue;
    }
    for (std::size_t g = 0; g < 15; ++g) {
      // Group g starts at column 6g + 1 with the code, and the amount lies `kind` columns further.
      // For g = 1 and kind = 3 the code is in column 7 and the amount in column 10. The largest
      // case, g = 14 with kind 5, is column 90, the last of the required 91.
      std::string code = row[6 * g + 1];
      // A four-character code beginning with '3' loses that digit, so "3123" becomes "123".
      if (code.size() == 4 && code[0] == '3') code.erase(0, 1);
      out.codes[g] = code;
      out.amounts[g] =
          static_cast<float>(platform::text::LeadingDouble(row[6 * g + 1 + static_cast<std::size_t>(kind)]));
    }
    found = true;
  }
  return found;
}

bool FindMzrMasterInfo(const core::DelimitedTable& rows, const std::string& base, const std::string& top,
                       std::array<std::string, 7>& info) {
  // Base and top may stand in either order in the table, and the function returns as soon as
  // everything wanted is found. With a top given, a missing top row makes the result false even
  // though the base was found, and `info` may then be partly filled.
  bool base_found = false, top_found = false;
  for (const auto& row : rows) {
    if (row.size() < kKihonFields) continue;
    if (row[2] == base) {
      // The slots of `info` are fixed by position and FillColourTexts reads them the same way: 0
      // to 4 are single fields of the base row, 5 joins its last three fields, and 6 joins those
      // of the top row. The inner trims and the outer one keep empty fields from leaving blanks at
      // the ends.
      info[0] = "0" + Trim(row[0]);
      info[1] = Trim(row[1]);
      info[2] = Trim(row[3]);
      info[3] = Trim(row[8]);
      info[4] = Trim(row[6]);
      info[5] = Trim(Trim(row[9]) + " " + Trim(row[10]) + " " + Trim(row[11]));
      base_found = true;
      if (top.empty() || top_found) return true;
    }
    if (!top.empty() && row[2] == top) {
      info[6] = Trim(Trim(row[9]) + " " + Trim(row[10]) + " " + Trim(row[11]));
      top_found = true;
      if (base_found) return true;
    }
  }
  return false;
}

bool ReadMzrReflectanceFile(const std::string& path, std::string& vor, MzrSpectra& spectra) {
  vor.clear();
  for (auto& g : spectra) g.fill(0.0);  // nothing carries over from the file before
  const auto bytes = platform::fs::ReadWholeFile(path);
  if (!bytes) return false;
  const std::string text(bytes->begin(), bytes->end());
  std::vector<std::string> lines;
  std::size_t at = 0;
  // Twelve lines are enough, because the last spectrum stands in line index 11.
  while (at <= text.size() && lines.size() < 12) {
    const auto nl = text.find('\n', at);
    std::string line = text.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
    // Files with CR LF line ends would otherwise leave the CR at the end of the VOR, and the exact
    // match against the tables would fail.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (nl == std::string::npos) break;
    at = nl + 1;
  }
  if (!lines.empty()) {
    const auto comma = lines[0].find(',');
    // Kept as written: the VOR number is matched exactly against the tables' fields and the pair files' names.
    if (comma != std::string::npos) vor = lines[0].substr(comma + 1);
  }
  if (vor.empty()) return false;
  for (int g = 1; g <= 5; ++g) {
    // Geometries 1 to 5 are in line indexes 3, 5, 7, 9 and 11. A file that ends before one of them
    // is rejected.
    const std::size_t line = static_cast<std::size_t>(2 * g + 1);
    if (line >= lines.size()) return false;
    core::FieldList fields;
    core::SplitDelimitedLine(lines[line], ',', fields, false);
    // n counts the values taken and not the columns, since empty fields are skipped. Values after
    // the 31st are ignored, and fewer than 31 reject the file.
    int n = 0;
    for (const std::string& f : fields) {
      if (f.empty()) continue;  // a field of blanks still holds a place, read as 0
      if (n == 31) break;
      // The file holds percent and the records hold fractions, so 45.0 is stored as 0.45.
      spectra[static_cast<std::size_t>(g)][static_cast<std::size_t>(n++)] = platform::text::LeadingDouble(f) / 100.0;
    }
    if (n < 31) return false;
  }
  // Geometry 0 is not in the file. It is extended from the first two by a fifth of their
  // difference: 0.50 and 0.40 give 0.50 + 0.2 * 0.10 = 0.52.
  for (std::size_t b = 0; b < 31; ++b) spectra[0][b] = spectra[1][b] + 0.2 * (spectra[1][b] - spectra[2][b]);
  return true;
}

std::string NormalizePrimaryCode(std::string code) {
  // Brings a code to the form that is compared with the start of the colorant names, where a
  // three-character code has a leading blank. " 3123 " is trimmed to "3123", loses the '3' and
  // ends as " 123", while "4123" and "12" stay as they are.
  code = Trim(code);
  if (code.size() == 4 && code[0] == '3') code.erase(0, 1);
  if (code.size() == 3) code.insert(0, 1, ' ');
  return code;
}

namespace {

// A layer's codes normalised, in the form of the count checks.
struct LayerCodes {
  std::string codes[15];
  float amounts[15] = {};
};
// Positions are kept, so index i here still refers to the same material as index i of the raw
// formula. AllKnown relies on this when it logs the raw code.
LayerCodes Normalised(const MzrFormula& f) {
  LayerCodes out;
  for (int i = 0; i < 15; ++i) {
    out.codes[i] = NormalizePrimaryCode(f.codes[static_cast<std::size_t>(i)]);
    out.amounts[i] = f.amounts[static_cast<std::size_t>(i)];
  }
  return out;
}

bool AllKnown(const std::string& vor, const MzrFormula& raw, const LayerCodes& layer) {
  // Goes through all positions even after a miss, so the log names each unknown material of the
  // layer and not just the first.
  bool known = true;
  for (int i = 0; i < 15; ++i) {
    if (layer.amounts[i] == 0.0f || layer.codes[i].empty()) continue;
    if (IsKnownColorantCode(layer.codes[i])) continue;
    core::WriteUserOperationLog(" Vor:%s Primary Code [%s] is NOT in Primary DataBase", vor.c_str(),
                                raw.codes[static_cast<std::size_t>(i)].c_str());
    known = false;
  }
  return known;
}

// The first colorant whose name begins with the code, in category order; class 4 for an additive.
bool Match(const std::string& code, const bool (&categories)[4], int& category, int& index, int& cls) {
  for (int c = 0; c < 4; ++c) {
    // A category that is switched off is passed over, so a code found only there counts as not
    // matched.
    if (!categories[c]) continue;
    for (int i = 0; i < core::kColorantSlots; ++i) {
      const char* name = core::ColorantName[c][i];
      if (::strnlen(name, 64) < code.size() || std::strncmp(name, code.c_str(), code.size()) != 0) continue;
      category = c, index = i;
      // Additives live in the FF table and are told apart by roles 3 and 5, the same rule the
      // count checks use. `category` stays 3 for them and only `cls` becomes 4.
      cls = c == 3 && (core::FfLayerRole[i] == 3 || core::FfLayerRole[i] == 5) ? 4 : c;
      return true;
    }
  }
  return false;
}

// Places of the grouped form per category (absorption, metallic, pearl, FF, additive) for a
// coat code and layer: first..last, none when last < first.
struct Places {
  int first[5], last[5];
};
// Both layers write into the same arrays of the record, so the top continues where the base ends:
// in a three-coat colour absorption uses places 0 to 3 for the base and 4 to 5 for the top. Its
// base has last = -1 for metallic and pearl, which means no places.
Places GroupedPlaces(int coat, int layer) {
  if (core::IsSingleLayerGroupedCode(coat)) return {{0, 0, 0, 0, 0}, {5, 2, 2, 2, 9}};
  if (core::IsThreeCoatCode(coat))
    return layer == 0 ? Places{{0, 0, 0, 0, 0}, {3, -1, -1, 0, 4}} : Places{{4, 0, 0, 1, 5}, {5, 2, 2, 2, 9}};
  return layer == 0 ? Places{{0, 0, 0, 0, 0}, {3, 2, 2, 1, 4}} : Places{{4, 0, 0, 2, 5}, {5, -1, -1, 2, 9}};
}

}  // namespace

// Checks a colour, chooses its coat code, fills the step in grouped or slot form and writes it as
// step 0 of `entry` in the private set. Returns 1 when it was written, and 0 when it was rejected,
// is a duplicate or failed to write. The caller must have filled the header, extra header and
// comment buffers beforehand, since only the step buffers are cleared here. An empty top_vor means
// a one-layer colour, and `top` then plays no part in the record.
int RegistMZRData(FormulaKeyIndex& keys, const std::string& label, int entry, const std::string& base_vor,
                  const MzrFormula& base, const std::string& top_vor, const MzrFormula& top,
                  const MzrSpectra& spectra) {
  const LayerCodes b = Normalised(base), t = Normalised(top);
  const bool two = !top_vor.empty();
  const bool effect_base = HasEffectColorant(b.codes, b.amounts) == 1;
  if (!AllKnown(base_vor, base, b)) return 0;
  int coat = 0;
  if (!two) {
    // A metallic or pearl in the only layer makes it a two-coat colour, otherwise it is solid.
    coat = effect_base ? kCoatTwoCoat : kCoatSolid;
    const int r = CheckSingleLayerMaterialCounts(coat, base_vor, b.codes, b.amounts);
    if (r == -1) {
      core::WriteUserOperationLog(" Primary Count Exceed Limit(%s): %s%s", coat == kCoatTwoCoat ? "2Coat" : "Solid",
                                  base_vor.c_str(), MaterialCountsText(b.codes, b.amounts).c_str());
      return 0;
    }
    // Over a group limit but within the totals, the formula does not fit the grouped places. It is
    // kept by moving to another coat code: solid becomes the three-coat variant, two-coat becomes
    // multi-layer.
    if (r == 0) {
      if (coat == kCoatSolid) core::WriteUserOperationLog(" [Solid->Super 3Coat] Vor:%s", base_vor.c_str());
      coat = coat == kCoatSolid ? kCoatThreeCoatVariant : kCoatMultiLayer;
    }
  } else {
    if (!AllKnown(top_vor, top, t)) return 0;
    const bool effect_top = HasEffectColorant(t.codes, t.amounts) == 1;
    // Without effect colorants in the base it is three-coat whatever the top holds. With them the
    // top decides: effect in both layers gives multi-layer, effect in the base alone gives candy.
    coat = !effect_base ? kCoatThreeCoat : effect_top ? kCoatMultiLayer : kCoatCandy;
    const int r = CheckTwoLayerMaterialCounts(coat, base_vor, b.codes, b.amounts, t.codes, t.amounts);
    if (r == -1) {
      const char* kind = coat == kCoatThreeCoat ? "3Coat" : coat == kCoatCandy ? "Candy" : "ComplxDouble";
      core::WriteUserOperationLog(" Primary Count Exceed Limit(%s): BASE:%s%s,TOP:%s%s", kind, base_vor.c_str(),
                                  MaterialCountsText(b.codes, b.amounts).c_str(), top_vor.c_str(),
                                  MaterialCountsText(t.codes, t.amounts).c_str());
      return 0;
    }
    // Only three-coat and candy can arrive here with 0, since the check gives a multi-layer code
    // either 1 or -1.
    if (r == 0) {
      if (coat == kCoatThreeCoat)
        core::WriteUserOperationLog(" [3Coat->Super 3Coat] BaseVor:%s, TopVor:%s", base_vor.c_str(), top_vor.c_str());
      coat = coat == kCoatThreeCoat ? kCoatThreeCoatVariant : kCoatMultiLayer;
    }
  }
  // Decided after the coat code is final, because the changes of code above can move a colour from
  // the grouped form to the slot form. Everything below depends on this choice.
  const bool slots = coat >= kSlotViewCoatCodes;

  core::ClearDbStepBuffers();
  // The writes take their image blocks from these; an imported colour has no images, whatever
  // was read last.
  ClearEntryAndStepImageBlocks();
  DBStepRecord step;
  DBSlotView view;
  DBCommentRecord comment;
  UnpackStepRecord(core::DBStepRecordBuffer, step);
  UnpackSlotView(core::DBStepRecordBuffer2, view);
  UnpackCommentRecord(core::DBCommentRecordBuffer, comment);
  // Unused places need -1, because 0 is a valid colorant index and a cleared buffer would read as
  // colorant 0 in every place.
  for (auto* ids : {step.absorptionIds}) std::fill(ids, ids + 12, -1);
  for (auto* ids : {step.metallicIds, step.pearlIds, step.flopIds}) std::fill(ids, ids + 6, -1);
  std::fill(std::begin(view.slotIds), std::end(view.slotIds), static_cast<std::int16_t>(-1));
  std::fill(std::begin(comment.auxMaterialIds), std::end(comment.auxMaterialIds), static_cast<std::int16_t>(-1));
  std::fill(std::begin(comment.auxMaterialAmounts), std::end(comment.auxMaterialAmounts), 0.0f);

  // The sum of amounts in each layer, used as the base of the percentages and stored in the step's
  // extra values.
  double totals[2] = {0.0, 0.0};
  int slot = 0;
  std::vector<float*> stored[2];  // the amounts of each layer, for the percent
  for (int layer = 0; layer < (two ? 2 : 1); ++layer) {
    const LayerCodes& l = layer == 0 ? b : t;
    const std::string& vor = layer == 0 ? base_vor : top_vor;
    const Places places = GroupedPlaces(coat, layer);
    // The next free place of each class, starting at the layer's first. It is counted separately
    // for each layer.
    int used[5] = {places.first[0], places.first[1], places.first[2], places.first[3], places.first[4]};
    bool categories[4] = {true, true, true, true};
    // In the grouped form a layer without metallic or pearl places must not match those
    // categories, or a code could be given a class that has nowhere to go. The slot form takes any
    // category.
    if (!slots)
      for (int c = 1; c <= 2; ++c) categories[c] = places.last[c] >= places.first[c];
    for (int i = 0; i < 15; ++i) {
      if (l.amounts[i] == 0.0f || l.codes[i].empty()) continue;
      int category = 0, index = 0, cls = 0;
      if (!Match(l.codes[i], categories, category, index, cls)) {
        // A one-layer colour in the slot form logs as a base layer.
        const char* which = !two && !slots           ? " [%s] VOR=%s PrimaryColor=%s is not found in PrimaryData "
                            : layer == 1             ? " [%s] Top VOR=%s PrimaryColor=%s is not found in PrimaryData "
                            : coat == kCoatThreeCoat ? " [%s] BASE VOR=%s PrimaryColor=%s is not found in PrimaryData "
                                                     : " [%s] Base VOR=%s PrimaryColor=%s is not found in PrimaryData ";
        core::WriteUserOperationLog(which, label.c_str(), vor.c_str(), l.codes[i].c_str());
        // A material without a match still counts in the total, so the stored ones keep their true
        // share: 30 parts stored and 10 unmatched give 75 percent, not 100.
        totals[layer] += l.amounts[i];
        continue;
      }
      if (slots) {
        if (slot >= 15) continue;  // past the fifteenth slot: dropped
        // A slot carries its own layer and class, so both layers fill one list in the order of the
        // formula, base first.
        view.slotIds[slot] = static_cast<std::int16_t>(index);
        view.slotLayer[slot] = static_cast<std::uint8_t>(layer);
        view.slotClass[slot] = static_cast<std::uint8_t>(cls);
        view.slotAmounts[slot] = l.amounts[i];
        // Points into the local record, so the percent step can rewrite the amount in place
        // without knowing where it was stored.
        stored[layer].push_back(&view.slotAmounts[slot]);
        ++slot;
        totals[layer] += l.amounts[i];
        continue;
      }
      if (used[cls] > places.last[cls]) continue;  // beyond the layer's places: dropped
      const int place = used[cls]++;
      float* amount = nullptr;
      switch (cls) {
        case 0:
          step.absorptionIds[place] = index, amount = &step.absorptionAmounts[place];
          break;
        case 1:
          step.metallicIds[place] = index, amount = &step.metallicAmounts[place];
          break;
        case 2:
          step.pearlIds[place] = index, amount = &step.pearlAmounts[place];
          break;
        case 3:
          step.flopIds[place] = index, amount = &step.flopAmounts[place];
          break;
        default:
          comment.auxMaterialIds[place] = static_cast<std::int16_t>(index), amount = &comment.auxMaterialAmounts[place];
      }
      *amount = l.amounts[i];
      stored[layer].push_back(amount);
      totals[layer] += l.amounts[i];
    }
  }
  // Each layer is scaled to its own total: amounts of 20 and 60 become 25 and 75. A layer with a
  // total of 0 is left alone, which avoids a division by zero. This has to come before the slots
  // are rearranged, because the pointers refer to the positions of the first filling.
  for (int layer = 0; layer < 2; ++layer)
    if (totals[layer] != 0.0)
      for (float* a : stored[layer]) *a = static_cast<float>(*a / totals[layer] * 100.0);
  if (slots) {
    // Additives leave the slots for the comment's places (base from 0, top from 5).
    DBSlotView kept = view;
    // The slots are emptied and refilled from the copy, so the colorants move together and no gap
    // is left where an additive stood. The copy already holds percentages.
    std::fill(std::begin(view.slotIds), std::end(view.slotIds), static_cast<std::int16_t>(-1));
    std::fill(std::begin(view.slotAmounts), std::end(view.slotAmounts), 0.0f);
    int next = 0, aux[2] = {0, 5};
    // With slots of colorant, additive, colorant, the two colorants end in slots 0 and 1 and the
    // additive goes to the first auxiliary place of its layer. An additive beyond the places of
    // its layer is not stored.
    for (int s = 0; s < slot; ++s) {
      if (kept.slotClass[s] == 4) {
        int& place = aux[kept.slotLayer[s]];
        // A one-layer colour has no top additives: its base ones may take all ten places.
        if (place < (kept.slotLayer[s] == 0 && two ? 5 : 10)) {
          comment.auxMaterialIds[place] = kept.slotIds[s];
          comment.auxMaterialAmounts[place] = kept.slotAmounts[s];
          ++place;
        }
        continue;
      }
      view.slotIds[next] = kept.slotIds[s], view.slotLayer[next] = kept.slotLayer[s];
      view.slotClass[next] = kept.slotClass[s], view.slotAmounts[next] = kept.slotAmounts[s];
      ++next;
    }
  }

  // A first reflectance of 0 is taken as no measurement, and the step then receives the status for
  // a colour that is not self-learning.
  const bool measured = spectra[0][0] != 0.0;
  DBHeaderRecord header;
  UnpackHeaderRecord(core::DBHeaderRecordBuffer, header);
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 6);
  const int bands = std::clamp<int>(core::MeasureConditions.InstrumentBandCount, 0, 31);
  for (int g = 0; g < geometries; ++g) {
    // The same curve becomes both the target and the step's own result, because an imported colour
    // has only one measurement.
    const auto& curve = spectra[static_cast<std::size_t>(g)];
    for (int k = 0; k < bands; ++k)
      header.targetSpectra[g][k] = step.trialSpectra[g][k] = static_cast<float>(curve[static_cast<std::size_t>(k)]);
    // Rounded through float first, so the Lab values are computed from the numbers the record will
    // hold and not from the more precise input.
    double stored_curve[31];
    for (int k = 0; k < 31; ++k) stored_curve[k] = static_cast<float>(curve[static_cast<std::size_t>(k)]);
    const core::ColourTriple lab = core::SpectrumToLab({stored_curve, 31});
    for (int c = 0; c < 3; ++c)
      header.targetLab[g][c] = step.trialLab[g][c] = static_cast<float>(lab[static_cast<std::size_t>(c)]);
  }
  step.coatCode = static_cast<std::int16_t>(coat);
  step.status = measured ? kStatusSelfLearning : kStatusNotSelfLearning;
  // The original totals are kept because the amounts are now percentages. A one-layer colour
  // repeats its base total in the second value.
  step.extraValues[0] = static_cast<float>(totals[0]);
  step.extraValues[1] = static_cast<float>(totals[1] > 0.0 ? totals[1] : totals[0]);
  PackHeaderRecord(header, core::DBHeaderRecordBuffer);
  PackStepRecord(step, core::DBStepRecordBuffer);
  if (slots) {
    // The slot form starts from a copy of the packed step and lays the slot fields over it. In the
    // other order the copy would wipe out the slots.
    std::memcpy(core::DBStepRecordBuffer2, core::DBStepRecordBuffer, kDBStepRecordSize);
    PackSlotView(view, core::DBStepRecordBuffer2);
  }
  // The comment text and the extra header were filled by the caller; keep them.
  DBCommentRecord filled;
  UnpackCommentRecord(core::DBCommentRecordBuffer, filled);
  std::memcpy(comment.comment, filled.comment, sizeof comment.comment);
  PackCommentRecord(comment, core::DBCommentRecordBuffer);

  FormulaKey key;
  // The key is built from the final record, after the scaling and the move of additives, from
  // whichever form holds the formula.
  if (slots)
    MakeFormulaKeyFromSlots(view, static_cast<std::int16_t>(coat), comment, key);
  else
    MakeFormulaKey(step, comment, key);
  // A formula that is already held, or was added earlier in this run, is left out without a log
  // line. Nothing has been written yet at this point.
  if (keys.Contains(key)) return 0;
  keys.Add(key);

  DBIndexRecord index{};
  index.entryId = entry;
  const char* texts[5] = {header.headerText1, header.headerText2, header.headerText3, header.headerText4,
                          header.headerText5};
  for (int k = 0; k < 5; ++k)
    SetIndexShortText(index.shortText[k], std::string_view(texts[k], layout::kHeaderTextWidth[k]));
  // The highlight, 45 degree and shade geometries (1, 3, 5); geometry 0 is only extrapolated.
  for (int a = 0; a < 3; ++a)
    for (int c = 0; c < 3; ++c) index.stepColourTag[0][a][c] = ColourTagValue(step.trialLab[1 + 2 * a][c]);
  PackIndexRecord(index, core::DBIndexRecordBuffer);

  // The index record goes last, so a colour whose header, comment or step could not be written
  // gets no index record. The caller does not advance after a 0, so the next colour is written
  // under the same entry number.
  core::DBSetSelector = static_cast<std::int16_t>(kPrivateSet);
  if (AccessDatabaseRecord(kDbWrite, kPartHeader, entry, 0) == -1 ||
      AccessDatabaseRecord(kDbWrite, kPartComment, entry, 0) == -1) {
    core::WriteUserOperationLog(" RegistMZRData DBH insert failed Vor=[%s,%s]", base_vor.c_str(), top_vor.c_str());
    return 0;
  }
  if (AccessDatabaseRecord(kDbWrite, kPartStep, entry, 0) == -1) {
    core::WriteUserOperationLog(" RegistMZRData Value insert failed Vor=[%s,%s]", base_vor.c_str(), top_vor.c_str());
    return 0;
  }
  if (AccessDatabaseRecord(kDbWrite, kPartIndex, entry, 0) == -1) {
    core::WriteUserOperationLog(" RegistMZRData TAG insert failed Vor=[%s,%s]", base_vor.c_str(), top_vor.c_str());
    return 0;
  }
  return 1;
}

namespace {

// One import run over a set of folders. `pairs` holds the pair files, `refs` the two folders of
// reflectance files, and `kind` is the column offset of the amounts within a group of haigo.csv.
struct Pass {
  const char* code;
  const char* pairs;
  const char* refs[2];
  int kind;
  const char* label;  // nullptr: the code
};
// The code KST has two passes, which read different folders and different amount columns (2 and
// 5). They share the key index and the entry counter, so a formula from the first pass is not
// inserted again by the second.
constexpr Pass kPasses[] = {{"KST", "chk1", {"ref1", "ref11"}, 2, nullptr},
                            {"KST", "chk4", {"ref4", "ref14"}, 5, "KSTmono"},
                            {"ORL", "chk2", {"ref2", "ref12"}, 3, nullptr},
                            {"ORX", "chk3", {"ref3", "ref13"}, 4, nullptr}};

// The header, extra header and comment buffers of one colour.
void FillColourTexts(const std::array<std::string, 7>& info, const std::string& base, const std::string& top) {
  // Cleared for each colour, since otherwise fields not set below would carry over from the
  // previous one. The base code goes to text 2 and the top code to text 4, which stays empty for a
  // one-layer colour.
  core::ClearDbHeaderBuffers();
  core::ClearDbCommentBuffer();
  DBHeaderRecord h;
  UnpackHeaderRecord(core::DBHeaderRecordBuffer, h);
  CopyText(h.headerText1, sizeof h.headerText1, info[3]);
  CopyText(h.headerText2, sizeof h.headerText2, base);
  CopyText(h.headerText3, sizeof h.headerText3, info[1]);
  CopyText(h.headerText4, sizeof h.headerText4, top);
  CopyText(h.headerText5, sizeof h.headerText5, info[0]);
  PackHeaderRecord(h, core::DBHeaderRecordBuffer);
  DBHeader3Record h3;
  UnpackHeader3Record(core::DBHeader3RecordBuffer, h3);
  CopyText(h3.item16[0], 16, info[2]);
  CopyText(h3.item64[0], 64, info[3]);
  CopyText(h3.item64[1], 64, info[4]);
  CopyText(h3.item512[0], 512, info[5]);
  CopyText(h3.item512[2], 512, info[6]);
  PackHeader3Record(h3, core::DBHeader3RecordBuffer);
  DBCommentRecord c;
  UnpackCommentRecord(core::DBCommentRecordBuffer, c);
  // The comment holds the base's joined text, followed on a new line by the top's when there is a
  // top and its text is not empty.
  CopyText(c.comment, sizeof c.comment, !top.empty() && !info[6].empty() ? info[5] + "\n" + info[6] : info[5]);
  PackCommentRecord(c, core::DBCommentRecordBuffer);
}

}  // namespace

MzrImportReport ImportMZRData(const std::string& folder, const std::string& code) {
  MzrImportReport report;
  core::WriteUserOperationLog("->ImportMZRData start");
  auto progress = core::OpenProgressWindow(F("%s: %s", kProgressTitle.Current().data(), code));
  // Shows the progress and also asks for a cancel: a false from SetProgress means that the user
  // stopped. Without a progress window the import cannot be cancelled.
  auto cancelled = [&](const std::string& text, int percent) {
    return progress && !progress->SetProgress(text, percent);
  };
  auto close = [&] {
    if (progress) progress->Close();
  };
  core::DelimitedTable tables[2];
  const char* names[2] = {"haigo.csv", "kihon.csv"};
  for (int t = 0; t < 2; ++t) {
    if (cancelled(std::string("Loading... ") + names[t], 0)) {
      core::WriteUserOperationLog("<-ImportMZRData user cancelled");
      close();
      return report;
    }
    const std::string path = folder + "\\" + names[t];
    // Both tables are needed, so a file that is missing or yields no rows ends the import before
    // anything is written.
    if (core::ReadDelimitedFile(path, tables[t], ',') <= 0) {
      core::WriteUserOperationLog("<-ImportMZRData failed. %s NOT found", path.c_str());
      Inform(F(kFileNotFound.Current().data(), path));
      close();
      return report;
    }
  }
  core::DBSetSelector = static_cast<std::int16_t>(kPrivateSet);
  // Entries are numbered from 0, so the count is also the first free number. With 120 entries
  // present, three inserts use 120, 121 and 122, and the report gives 123 - 120 = 3.
  const int start = AccessDatabaseRecord(kDbCount, 0, 0, 0);
  if (start == -1) {
    core::WriteUserOperationLog("<-ImportMZRData failed. get db count failed");
    Inform(std::string(kNoCurrentRecord.Current()));
    close();
    return report;
  }
  int current = start;
  if (cancelled("Loading... formulation data in db", 0)) {
    core::WriteUserOperationLog("<-ImportMZRData user cancelled");
    close();
    return report;
  }
  FormulaKeyList key_list;
  // The existing formulas are gathered once and kept in an index that RegistMZRData extends, so
  // duplicates are found against the set and against this run alike.
  CollectFormulaKeys(key_list, 1);
  FormulaKeyIndex keys(key_list);
  key_list.clear();
  core::DBSetSelector = static_cast<std::int16_t>(kPrivateSet);

  bool any_pass = false;
  for (const Pass& pass : kPasses) {
    if (code != pass.code) continue;
    any_pass = true;
    const std::string label = pass.label ? pass.label : code;
    MzrPairList base_top, top_base;
    ReadMzrPairLists(folder + "\\" + pass.pairs, base_top, top_base);
    // Must come before the files are processed, because the lookups below trust each remaining
    // pair to have both sides.
    CrossCheckMzrPairs(base_top, top_base);
    std::vector<std::string> files = FilesUnder(folder + "\\" + pass.refs[0], "*.csv");
    for (const std::string& f : FilesUnder(folder + "\\" + pass.refs[1], "*.csv")) files.push_back(f);
    if (files.empty()) {
      core::WriteUserOperationLog(" ImportMZRData [%s] No ref csv files", label.c_str());
      Inform(F(kNoReflectanceFiles.Current().data(), label));
      // Leaves the loop over the passes, not just this pass, and the closing steps below still
      // run.
      break;
    }
    const int count = static_cast<int>(files.size());
    for (int i = 0; i < count; ++i) {
      char text[256];
      std::snprintf(text, sizeof text, kAnalyzing.Current().data(), label.c_str(), i, count, current - start);
      if (cancelled(text, i * 100 / count)) {
        core::WriteUserOperationLog(" ImportMZRData user cancelled");
        break;
      }
      // The spectra go straight into the entry's records; the measurement result is left as
      // it is, since the program ends after the import.
      std::string vor;
      MzrSpectra spectra{};
      if (!ReadMzrReflectanceFile(files[static_cast<std::size_t>(i)], vor, spectra)) {
        core::WriteUserOperationLog(" ImportMZRData failed to get vor from %s",
                                    files[static_cast<std::size_t>(i)].c_str());
        continue;
      }
      if (base_top.contains(vor)) continue;  // its top brings the base in
      std::string base = vor, top;
      // A VOR found in the top list is the top of a two-layer colour, and its partner becomes the
      // base. The spectra then belong to the finished two-layer colour. A VOR in neither list is a
      // one-layer colour.
      if (const auto it = top_base.find(vor); it != top_base.end()) top = vor, base = it->second;
      MzrFormula bf, tf;
      if (!FindMzrFormulaRow(tables[0], pass.kind, base, bf)) {
        core::WriteUserOperationLog(" ImportMZRData failed to get formulation for VOR %s", base.c_str());
        continue;
      }
      // Both layers are read with the same amount column. If either formula is missing the colour
      // is skipped, so half a colour is not stored.
      if (!top.empty() && !FindMzrFormulaRow(tables[0], pass.kind, top, tf)) {
        core::WriteUserOperationLog(" ImportMZRData failed to get formulation for Top VOR %s", top.c_str());
        continue;
      }
      std::array<std::string, 7> info;
      if (!FindMzrMasterInfo(tables[1], base, top, info)) {
        core::WriteUserOperationLog(" ImportMZRData failed to get master info for VOR [%s][%s]", base.c_str(),
                                    top.c_str());
        continue;
      }
      // Fills the global buffers that RegistMZRData reads, so no other record access may come
      // between these two calls.
      FillColourTexts(info, base, top);
      // Only an insert moves the entry number on. Duplicates and rejected colours leave it for the
      // next file.
      if (RegistMZRData(keys, label, current, base, bf, top, tf, spectra) == 1) ++current;
    }
  }
  if (!any_pass) {
    core::WriteUserOperationLog(" ImportMZRData Wrong PaintType %s", code.c_str());
    Inform(F(kWrongPaintType.Current().data(), code));
  }
  close();
  report.inserted = current - start;
  core::WriteUserOperationLog("<-ImportMZRData finished %d records inserted", report.inserted);
  char done[512];
  std::snprintf(done, sizeof done, kFinished.Current().data(), report.inserted);
  Inform(done);
  // Set only on this path. The returns further up, after a cancel or a missing table, leave it
  // unset and let the program go on, while a run that reached the passes ends the program even
  // when it inserted nothing.
  report.ended = true;
  core::EndProgram(0);
  return report;
}

}  // namespace database
