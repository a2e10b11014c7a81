/*
 * Composes the file paths of sample images from a source, a part, numbers, a variant and a view,
 * without looking at the disk. BuildSampleImagePath turns the view into a name suffix, lets the
 * builder of the chosen source form a .bmp path, then adjusts the extension and checks the length;
 * an empty path means there is no such image. CurrentSampleImagePath translates the viewer's
 * request in ImageViewerArgs, together with the current work, output and history step, into those
 * arguments. Folders come from DataPathTable and the settings at the time of the call, so the same
 * arguments can give another path later.
 */
#include "core/data/records/sample_images.h"

#include <string_view>

#include "core/data/records/data_paths.h"
#include "core/data/settings_block.h"
#include "core/data/state/database_set.h"
#include "core/data/work_tables.h"
#include "platform/text/text.h"

namespace core {

// Has to be filled before CurrentSampleImagePath is called. For sources 5 and 7 its colorant_kind
// carries a part, 0 or 1, instead of a colorant kind.
ImageViewerArgsRecord ImageViewerArgs;
char ImageCaptionText[256] = {};

namespace {

// View 0 and views outside the table both give no suffix, so an unknown view names the same file
// as view 0.
std::string Suffix(int view) {
  static constexpr const char* kSuffix[10] = {"", "_M", "_S15", "_S45", "_S75", "_C2", "_C3", "_LAB", "_15D", "_45D"};
  return view >= 1 && view <= 9 ? kSuffix[view] : "";
}

std::string In(const std::string& folder, const std::string& name) { return folder + "\\" + name; }

using platform::text::Format;

std::string WorkImage(int part, int number, int sub, int variant, const std::string& sfx) {
  const DataPathTableRecord& t = DataPathTable;
  // Guards the index into "TSD" below. Variant 2 (D) leaves out the view suffix, so its views
  // share one base name: number 7 with view 1 gives IWT007_TARGS_M.bmp for variant 1 but
  // IWT007_TARGD.bmp for variant 2.
  if (variant < 0 || variant > 2) return {};
  const char letter = "TSD"[variant];
  switch (part) {
    case 0:
      return In(t.ImageWorkTDFolder, variant == 2 ? Format("IWT%03d_TARGD.bmp", number)
                                                  : Format("IWT%03d_TARG%c%s.bmp", number, letter, sfx.c_str()));
    case 1:
      return In(t.ImageWorkODFolder, variant == 2 ? Format("IWO%03d_C%03dD.bmp", number, sub)
                                                  : Format("IWO%03d_C%03d%c%s.bmp", number, sub, letter, sfx.c_str()));
    case 2:
      return In(t.ImageWorkHDFolder, variant == 2 ? Format("IWH%03d_H%03dD.bmp", number, sub)
                                                  : Format("IWH%03d_H%03d%c%s.bmp", number, sub, letter, sfx.c_str()));
    default:
      return {};
  }
}

std::string DatabaseImage(int part, int number, int sub, int variant, const std::string& sfx) {
  const DataPathTableRecord& t = DataPathTable;
  // The selected database set decides the folder, and the file name does not show the set: the
  // same number under another set is another image.
  const int set = DBSetSelector;
  const std::string* folder = set == 0   ? &t.ImageDataBaseFolder
                              : set == 1 ? &t.ImageDataBasePFolder
                              : set == 2 ? &t.ImageDataBaseUFolder
                                         : nullptr;
  if (!folder) return {};
  // Unlike the work images, a variant other than 0 counts as S here, 2 included. Part 1, number
  // 42, sub 3, variant 1 without a suffix gives IDB00000042_H03S.bmp.
  const char letter = variant == 0 ? 'T' : 'S';
  if (part == 0) return In(*folder, Format("IDB%08d_T%c%s.bmp", number, letter, sfx.c_str()));
  if (part == 1) return In(*folder, Format("IDB%08d_H%02d%c%s.bmp", number, sub, letter, sfx.c_str()));
  return {};
}

std::string PrimaryImage(int part, int number, int sub, int variant, const std::string& sfx) {
  const DataPathTableRecord& t = DataPathTable;
  static constexpr const char* kPrefix[4] = {"IPC", "IPM", "IPP", "IPF"};
  // Must come before the two tables are indexed; prefixes and folders are both in the order of
  // `part`.
  if (part < 0 || part > 3) return {};
  const std::string* folders[4] = {&t.ImagePrimaryCLFolder, &t.ImagePrimaryEMFolder, &t.ImagePrimaryEPFolder,
                                   &t.ImagePrimaryFFFolder};
  const char* prefix = kPrefix[part];
  const std::string& folder = *folders[part];
  // `side` reads 'B' for each variant but 0, so a name with a side letter may be built only when
  // this is true.
  const bool white_or_black = variant == 0 || variant == 1;
  const char side = variant == 0 ? 'W' : 'B';

  // Sub -1 is the MSR image, which exists for all four parts but has no D variant: part 1, number
  // 12, white gives IPM012_MSRW.bmp.
  if (sub == -1) {
    if (!white_or_black) return {};
    return In(folder, Format("%s%03d_MSR%c%s.bmp", prefix, number, side, sfx.c_str()));
  }
  // A level written as its code: "M" and two digits, or a named level.
  auto level_form = [&](const std::string& where, const std::string& code) -> std::string {
    // The D form carries neither side letter nor view suffix, so it is settled before the
    // white-or-black test that would refuse variant 2.
    if (variant == 2) return In(where, Format("%s%03d_%sD.bmp", prefix, number, code.c_str()));
    if (!white_or_black) return {};
    return In(where, Format("%s%03d_%s%c%s.bmp", prefix, number, code.c_str(), side, sfx.c_str()));
  };
  switch (part) {
    case 0:
      if (!white_or_black) return {};
      return In(folder, Format("IPC%03d_M%02d%c%s.bmp", number, sub, side, sfx.c_str()));
    case 1:
    case 2:
      if (sub >= 0 && sub <= 9) return level_form(folder, Format("M%02d", sub));
      // Subs 10 to 13 pick a named code by position: part 1, number 5, sub 12, black gives
      // IPM005_MW0B.bmp.
      if (sub >= 10 && sub <= 13) {
        static constexpr const char* kCodes[4] = {"MC0", "MB0", "MW0", "MP0"};
        return level_form(folder, kCodes[sub - 10]);
      }
      // The "MT" images of both categories lie in the metallic folder.
      if (sub >= 20 && sub <= 22) return level_form(t.ImagePrimaryEMFolder, Format("MT%d", sub - 20));
      return {};
    case 3:
      if (sub >= 0 && sub <= 9) {
        if (!white_or_black) return {};
        return In(folder, Format("IPF%03d_M%02d%c%s.bmp", number, sub, side, sfx.c_str()));
      }
      // These levels accept the D variant, which levels 0 to 9 of this part refuse. Sub 16 becomes
      // MM6.
      if (sub >= 10) return level_form(folder, Format("MM%01d", sub - 10));
      return {};
  }
  return {};
}

// Drive, directory (with its trailing separator) and file name without extension of a
// settings path, as the Windows path splitter gives them.
struct SplitPath {
  std::string drive, dir, name;
};
SplitPath Split(std::string_view path) {
  SplitPath s;
  // Each piece is cut off before the next search, so a dot in a folder name cannot be taken for
  // the extension. "C:\a.b\set.v2.dat" splits into "C:", "\a.b\" and "set.v2", as just the last
  // dot counts.
  if (path.size() >= 2 && path[1] == ':') s.drive = std::string(path.substr(0, 2)), path.remove_prefix(2);
  const auto sep = path.find_last_of("\\/");
  if (sep != std::string_view::npos) s.dir = std::string(path.substr(0, sep + 1)), path.remove_prefix(sep + 1);
  const auto dot = path.find_last_of('.');
  s.name = std::string(dot == std::string_view::npos ? path : path.substr(0, dot));
  return s;
}

std::string BesideDataFile(const char* settings_path, int number, const std::string& sfx, const char* tail) {
  // The span always covers 256 characters, so `settings_path` must point to a field at least that
  // long. "D:\m\set.dat" with number 12, suffix "_M" and tail "T" gives
  // D:\m\IMD_set._00012_MT.bmp.
  const SplitPath s = Split(platform::text::FromField(std::span<const char>(settings_path, 256)));
  return Format("%s%sIMD_%s._%05d%s%s.bmp", s.drive.c_str(), s.dir.c_str(), s.name.c_str(), number, sfx.c_str(), tail);
}

}  // namespace

std::string BuildSampleImagePath(int source, int part, int number, int sub_number, int variant, int view) {
  const DataPathTableRecord& t = DataPathTable;
  const std::string sfx = Suffix(view);
  std::string path;
  switch (source) {
    case kImageSourceWork:
      path = WorkImage(part, number, sub_number, variant, sfx);
      break;
    case kImageSourceDatabase:
      path = DatabaseImage(part, number, sub_number, variant, sfx);
      break;
    case kImageSourcePrimary:
      path = PrimaryImage(part, number, sub_number, variant, sfx);
      break;
    case kImageSourceMeasureList:
      path = BesideDataFile(SettingsBlock.MeasureDataSetPath, number, sfx, "");
      break;
    case kImageSourceBlank:
      // Here the view chooses a whole file name instead of a suffix; a view above 2 leaves the
      // path empty.
      if (view >= 0 && view <= 2) {
        static constexpr const char* kBlank[3] = {"BLANK.bmp", "BLANK_BYK.bmp", "BLANK2.bmp"};
        path = In(t.ImageDataFolder, kBlank[view]);
      }
      break;
    case kImageSourceDefault:
      path = In(t.ImageDataFolder, "Default" + sfx + ".bmp");
      break;
    case kImageSourceSide:
      if (part == 0 || part == 1) path = In(t.ImageWorkMVFolder, (part == 0 ? "IMV_A" : "IMV_B") + sfx + ".bmp");
      break;
    case kImageSourceDatabaseView:
      if (part == 0 || part == 1)
        path = In(t.ImageWorkMVFolder, (part == 0 ? "IMV_TARGET" : "IMV_TRIAL") + sfx + ".bmp");
      break;
    case kImageSourceMeasureFile:
      if (part == 0 || part == 1)
        path = BesideDataFile(SettingsBlock.MeasureDataFilePath, number, sfx, part == 0 ? "S" : "T");
      break;
    default:
      break;
  }
  // These views are data files beside the bitmaps: IWT007_TARGT_LAB.bmp becomes
  // IWT007_TARGT_LAB.lab, and views 8 and 9 end in .dat. An empty path has no ".bmp" and passes
  // through unchanged.
  if (view == 7 || view == 8 || view == 9) {
    const auto at = path.rfind(".bmp");
    if (at != std::string::npos) path.replace(at, 4, view == 7 ? ".lab" : ".dat");
  }
  // A path over the limit is dropped whole, since a shortened one would name a different file. The
  // test stands last so that it measures the final text.
  if (path.size() > kMaxSampleImagePath) path.clear();
  return path;
}

// The entries are view numbers for BuildSampleImagePath, with the used ones first and -1 in the
// free slots. Type 3 gives the suffixes _M, _S15, _S45 and _S75.
std::array<int, 4> SampleImageViews(int measure_type) {
  switch (measure_type) {
    case 1:
      return {1, -1, -1, -1};
    case 2:
      return {0, -1, -1, -1};
    case 3:
      return {1, 2, 3, 4};
    case 4:
      return {0, 2, 3, 4};
    case 5:
    case 7:
      return {0, 5, -1, -1};
    case 6:
    case 8:
      return {0, 5, 6, -1};
    default:
      return {-1, -1, -1, -1};
  }
}

// A request that is refused here returns without touching `path`, so the caller's earlier text
// stays; a request that reaches BuildSampleImagePath overwrites it, possibly with an empty string.
void CurrentSampleImagePath(int /*unused*/, int view, std::string& path) {
  const ImageViewerArgsRecord& a = ImageViewerArgs;
  const int work = CurrentWork;
  auto level_of = [&](int kind, int image) -> int {
    // Image 0 becomes sub -1, the MSR image, which is why "no such image" needs a different value,
    // -100. Images 1 to 3 become levels 0 to 2; for kinds 1 and 2, image 4 becomes 10 (MC0) and
    // image 10 becomes 20 (MT0).
    if (image >= 0 && image <= 3) return image - 1;
    if ((kind == 1 || kind == 2) && image >= 4 && image <= 7) return image + 6;
    if ((kind == 1 || kind == 2) && image >= 10 && image <= 12) return image + 10;
    if (kind == 3 && image >= 10 && image <= 16) return image;
    return -100;  // no such image
  };
  switch (a.source) {
    case 0:
      path = BuildSampleImagePath(0, 0, work, 0, 0, view);
      break;
    case 1:
    case 2: {
      const int variant = a.source == 1 ? 0 : 1;
      // A history step of -1 means none is chosen, so the current output is shown; otherwise the
      // step's own image is.
      path = CurrentHistoryStep == -1 ? BuildSampleImagePath(0, 1, work, CurrentOutput, variant, view)
                                      : BuildSampleImagePath(0, 2, work, CurrentHistoryStep, variant, view);
      break;
    }
    case 3:
    case 4: {
      if (a.colorant_kind < 0 || a.colorant_kind > 3) return;
      const int level = level_of(a.colorant_kind, a.image_number);
      if (level == -100) return;
      path = BuildSampleImagePath(2, a.colorant_kind, a.colorant_number, level, a.source == 3 ? 0 : 1, view);
      break;
    }
    case 5:
    case 7:
      if (a.colorant_kind != 0 && a.colorant_kind != 1) return;
      // The viewer numbers its sources differently from BuildSampleImagePath: its 5 is passed on
      // as 7 and its 7 as 6.
      path = BuildSampleImagePath(a.source == 5 ? 7 : 6, a.colorant_kind, 0, 0, 0, view);
      break;
    default:
      return;
  }
}

void TouchSampleImage(int, int, int, int) {}

}  // namespace core
