#include "core/data/records/settings_file.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/data/records/data_paths.h"
#include "core/data/settings_block.h"
#include "core/data/settings_passwords.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace core {

namespace {

using platform::fs::RecordFile;

constexpr const char* kOpenFailed = "Can not oepn Operation Information file.";
constexpr const char* kReadFailed = "操作条件データファイルを読み込めません。";
constexpr const char* kWriteFailed = "操作条件データファイルを書き込めません。";

int Fail(const char* text) {
  platform::prompt::MessageBox(text, "", platform::prompt::MB_OK);
  return -1;
}

void FillLiveCopies(bool system_copy) {
  const SettingsRecord& b = SettingsBlock;
  if (system_copy) {
    CurrentLanguage = b.LanguageSetting;
    CurrentIndicator = b.IndicatorSetting;
    CurrentCorrectionMix = b.CorrectionMixSetting;
    CurrentScaleConnected = b.ScaleConnectedSetting;
  } else {
    CurrentInstrumentModel = b.InstrumentModelSetting;
    CurrentScaleModel = b.ScaleModelSetting;
    CurrentCharacterSet = b.CharacterSetSetting;
    CurrentSurfaceAnalyzer = b.SurfaceAnalyzerSetting;
  }
  CurrentWeightDecimals = b.WeightDecimalsSetting;
}

std::int16_t Low16(std::int32_t v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(v & 0xFFFF)); }

void StoreLiveCopies(bool system_copy) {
  SettingsRecord& b = SettingsBlock;
  if (system_copy) {
    b.LanguageSetting = Low16(CurrentLanguage);
    b.IndicatorSetting = Low16(CurrentIndicator);
    b.CorrectionMixSetting = Low16(CurrentCorrectionMix);
    b.ScaleConnectedSetting = Low16(CurrentScaleConnected);
  } else {
    b.InstrumentModelSetting = Low16(CurrentInstrumentModel);
    b.ScaleModelSetting = Low16(CurrentScaleModel);
    b.CharacterSetSetting = Low16(CurrentCharacterSet);
    b.SurfaceAnalyzerSetting = Low16(CurrentSurfaceAnalyzer);
  }
  b.WeightDecimalsSetting = Low16(CurrentWeightDecimals);
}

int ReadCopy(const std::string& path, bool system_copy) {
  RecordFile file;
  if (!file.Open(path, kSettingsBlockSize, RecordFile::Access::Read)) return Fail(kOpenFailed);
  std::vector<std::uint8_t> read(kSettingsBlockSize);
  // A positioned read has no seek of its own that could fail: the file's damage message for a
  // failed seek cannot arise, and every failure here is a failed read.
  const long long got = file.ReadAt(0, read);
  if (got < 0) return Fail(kReadFailed);
  // A short copy replaces only the start of the block; the rest keeps its contents.
  std::vector<std::uint8_t> image(kSettingsBlockSize);
  PackSettings(SettingsBlock, image);
  std::copy_n(read.begin(), static_cast<std::size_t>(got), image.begin());
  UnpackSettings(image, SettingsBlock);
  RepairWavelengthRanges(SettingsBlock);
  FillLiveCopies(system_copy);
  settings_secrets::LoadBeside(path);
  return 0;
}

int WriteCopy(const std::string& path, bool system_copy) {
  // The side file is written whole (old or new); it holds both passwords while the block
  // changes, so whichever block a kill leaves finds its own.
  platform::fs::DurableOperation durable;
  StoreLiveCopies(system_copy);
  settings_secrets::ProtectPlainFields();
  RecordFile file;
  if (!file.Open(path, kSettingsBlockSize, RecordFile::Access::ReadWrite)) return Fail(kOpenFailed);
  if (!settings_secrets::WriteBeside(path, false)) return Fail(kWriteFailed);
  std::vector<std::uint8_t> image(kSettingsBlockSize);
  PackSettings(SettingsBlock, image);
  if (!file.WriteAt(0, image)) return Fail(kWriteFailed);
  std::copy(image.begin(), image.end(), SettingsBlock.Image);
  if (!settings_secrets::WriteBeside(path, true)) return Fail(kWriteFailed);
  return 0;
}

}  // namespace

namespace {
std::optional<std::string> FoundSystemSettingsFile(std::string* last) {
  for (char drive : {'A', 'C', 'D', 'E', 'F'}) {
    *last = std::string(1, drive) + ":\\Corvane\\RiVodi\\WorkData\\OCdata.dat";
    RecordFile probe;
    if (probe.Open(*last, kSettingsBlockSize, RecordFile::Access::ReadWrite)) return *last;
  }
  return std::nullopt;
}
}  // namespace

std::string FindSystemSettingsFile() {
  std::string path;
  return FoundSystemSettingsFile(&path).value_or(path);
}

bool SystemSettingsFileFound() {
  std::string path;
  return FoundSystemSettingsFile(&path).has_value();
}

int AccessSettingsFile(int mode) {
  const bool system_copy = mode == kSettingsReadSystem || mode == kSettingsWriteSystem;
  const std::string path = system_copy ? FindSystemSettingsFile() : DataFolder + "\\WorkData\\OCdata.dat";
  DataPathTable.OCdataPath = path;
  switch (mode) {
    case kSettingsReadData:
    case kSettingsReadSystem:
      return ReadCopy(path, system_copy);
    case kSettingsWriteData:
    case kSettingsWriteSystem:
      return WriteCopy(path, system_copy);
    default:
      return 0;
  }
}

void SetFolderGlobalsFromSettings() {
  DataFolder = platform::text::FromField(SettingsBlock.DataFolderSetting);
  PrimaryDataFolder = platform::text::FromField(SettingsBlock.PrimaryDataFolderSetting);
  if (PrimaryDataFolder.empty()) PrimaryDataFolder = DataFolder;
}

void TakeStartupLiveValues() {
  DeltaEVariant = SettingsBlock.DeltaEVariantSetting;
  MeasureConditions.MeasureType = SettingsBlock.MeasureTypeSetting;
  CurrentGeometryCoordinates = SettingsBlock.GeometryCoordinateSetting;
  CurrentCharacterSet = SettingsBlock.CharacterSetSetting;
}

void FillEmptyTermCaptions() {
  static const char* const kDefaults[5] = {"Product ID", "Product Name", "Color Code", "Car Maker",
                                           "Car Maker Color Code"};
  for (int i = 0; i < 5; ++i)
    if (SettingsBlock.TermCaptions[i][0] == 0) platform::text::CopyToField(kDefaults[i], SettingsBlock.TermCaptions[i]);
}

}  // namespace core
