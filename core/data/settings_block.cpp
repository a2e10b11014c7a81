/*
 * Converts the settings record between its typed members and the fixed-offset byte image of the
 * file. WalkSettings holds the offsets, Unpacker and Packer plug into it to give the direction,
 * and the bytes it does not visit travel through Image. A block must therefore be unpacked before
 * it is packed, or those bytes go out as zeros. RepairWavelengthRanges then replaces unusable
 * ranges in an unpacked block. The live copies defined here are separate variables that neither
 * direction touches.
 */
#include "core/data/settings_block.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/data/records/operation_log.h"
#include "core/data/tables/measure_types.h"
#include "platform/bytes/bytes.h"

namespace core {

// Holds both the members and the raw image, some 400 KB together, so pass it by reference: a local
// copy would put that much on the stack.
SettingsRecord SettingsBlock;

std::int32_t CurrentInstrumentModel = 0;
std::int32_t CurrentScaleModel = 0;
std::int32_t CurrentCharacterSet = 0;
std::int32_t CurrentSurfaceAnalyzer = 0;
std::int32_t CurrentWeightDecimals = 0;
std::int32_t CurrentLanguage = 0;
std::int32_t CurrentIndicator = 0;
std::int32_t CurrentCorrectionMix = 0;
std::int32_t CurrentScaleConnected = 0;
std::int16_t CurrentPaintSystem = 0;
std::int32_t DeltaEVariant = 0;
std::int32_t CurrentGeometryCoordinates = 0;

std::string DataFolder;
std::string PrimaryDataFolder;

// Starts from its member initialisers, not from zeros: the three band counts begin at 31, the
// count that the range 400, 700, 10 gives.
MeasureConditionsRecord MeasureConditions;

namespace {

using platform::bytes::ByteReader;
using platform::bytes::ByteWriter;

constexpr std::size_t kGeometryKindsOffset = 0x0D08;
constexpr std::size_t kGradationSpectraOffset = 0xA948;
constexpr std::size_t kGeometryPart1 = 0xB2F8;
constexpr std::size_t kGeometryPart2 = 0x14F38;
constexpr std::size_t kGeometryPart3 = 0x1EB78;
constexpr std::size_t kGeometryPart4 = 0x287B8;
// The large arrays must follow one another without a gap: 10,000 slots of 4 bytes are 0x9C40, and
// 0x0D08 + 0x9C40 = 0xA948. Changing kGeometrySlots alone stops the build here instead of shifting
// the file layout.
static_assert(kGradationSpectraOffset == kGeometryKindsOffset + kGeometrySlots * 4);
static_assert(kGeometryPart1 == kGradationSpectraOffset + 10 * 31 * 8);
static_assert(kGeometryPart2 == kGeometryPart1 + kGeometrySlots * 4);
static_assert(kGeometryPart3 == kGeometryPart2 + kGeometrySlots * 4);
static_assert(kGeometryPart4 == kGeometryPart3 + kGeometrySlots * 4);
static_assert(0x32888 == kSettingsBlockSize);

// One walk over the layout serves both directions, so pack and unpack cannot drift apart.
template <class Io>
void WalkSettings(Io& io, auto& b) {
  // When packing, b is deduced as const, so the walk cannot alter the record. The method name
  // fixes the width moved; a width that differs from the member's type fails to compile in
  // Unpacker, which binds the member by reference.
  io.I16(0x0000, b.InstrumentModelSetting);
  io.I16(0x0002, b.MeasureTriggerSetting);
  io.I32(0x0004, b.IlluminantIndexSetting);
  io.I32(0x0008, b.ObserverSetting);
  io.I16(0x000C, b.TestIlluminant1Setting);
  io.I16(0x000E, b.TestIlluminant2Setting);
  io.Chars(0x0010, b.MeasureDataSetPath);
  io.Chars(0x0110, b.DataFolderSetting);
  io.Chars(0x0210, b.PrimaryDataLock);
  io.Chars(0x0230, b.ConfigurationPassword);
  io.Chars(0x0290, b.DisplayProfilePath);
  io.I16(0x0410, b.RenderingIntentSetting);
  io.I16(0x0412, b.DeltaEVariantSetting);
  // Five captions of 64 bytes take 0x140, so they end at 0x0554, exactly where the next field
  // begins.
  for (std::size_t i = 0; i < 5; ++i) io.Chars(0x0414 + i * 64, b.TermCaptions[i]);
  io.Chars(0x0554, b.ExecutePath);
  io.I16(0x0654, b.CopyHitTextsSetting);
  // The 254 bytes from 0x0656 up to this field are not visited and survive only through Image.
  io.I32(0x0754, b.InstrumentPortSetting);
  io.Chars(0x0758, b.CgOutputPath);
  io.I16(0x0858, b.CgOutputTypeSetting);
  for (std::size_t i = 0; i < 3; ++i) io.I32(0x0860 + i * 4, b.WavelengthRange[i]);
  for (std::size_t i = 0; i < 3; ++i) io.I32(0x086C + i * 4, b.DataWavelengthRange[i]);
  for (std::size_t i = 0; i < 33; ++i) io.F32(0x0878 + i * 4, b.GradationFactors[i]);
  io.F32(0x08FC, b.GradationAngle);
  io.I16(0x0900, b.GonioOptionSetting);
  io.I16(0x0902, b.MeasureKindSetting);
  io.I16(0x0904, b.GonioModelSetting);
  io.I32(0x0908, b.MeasureTypeSetting);
  io.I32(0x090C, b.GeometryCoordinateSetting);
  io.I16(0x0910, b.LanguageSetting);
  io.I16(0x0912, b.PaintSystemSetting);
  io.I16(0x0914, b.IndicatorSetting);
  io.I16(0x0916, b.BrdfResourceSetting);
  io.I16(0x0918, b.CorrectionMixSetting);
  io.I16(0x091A, b.ScaleConnectedSetting);
  io.I16(0x091C, b.WeightDecimalsSetting);
  io.I16(0x091E, b.ScaleModelSetting);
  for (std::size_t i = 0; i < 6; ++i) io.I16(0x0920 + i * 2, b.WorkScreenChoices[i]);
  io.F32(0x0930, b.DefaultQuantity);
  io.I32(0x0934, b.ScalePortSetting);
  io.I16(0x0938, b.CharacterSetSetting);
  io.I16(0x093A, b.MaterialNameSetting);
  for (std::size_t i = 0; i < 6; ++i) io.I16(0x093C + i * 2, b.ScaleSerialSetting[i]);
  io.I16(0x0948, b.RgbWorkingSpaceSetting);
  io.Chars(0x094A, b.UploadCustomerId);
  io.Chars(0x096A, b.UploadPassword);
  io.Chars(0x098A, b.UploadGroupId);
  for (std::size_t i = 0; i < 4; ++i) io.I16(0x099A + i * 2, b.InstrumentIpAddress[i]);
  io.I16(0x09A2, b.SurfaceAnalyzerSetting);
  io.I32(0x09A4, b.SurfaceAnalyzerPortSetting);
  io.Chars(0x09A8, b.UploadCustomerName);
  io.I16(0x09C8, b.InstrumentLinkSetting);
  io.I16(0x09CA, b.SolidTransparencySetting);
  io.I16(0x09CC, b.PvcSetting);
  // The array lengths are part of the layout: 0x09CE + 71 = 0x0A15, the start of the next field.
  // Lengthening one of these members would make it overwrite its neighbour when packed.
  io.Bytes(0x09CE, b.DialogOptionBytes);
  io.Bytes(0x0A15, b.AuthorityFlags);
  io.Chars(0x0A1F, b.LayerToolPath);
  io.Bytes(0x0CEF, b.WorkScreenBytes);
  io.F32(0x0CF4, b.SecondDefaultQuantity);
  io.I32(0x0CF8, b.WorkCountTotal);
  io.I32(0x0CFC, b.WorkCountYear);
  io.I32(0x0D00, b.WorkCountMonth);
  io.I32(0x0D04, b.WorkCountDate);
  for (std::size_t i = 0; i < kGeometrySlots; ++i) io.I32(kGeometryKindsOffset + i * 4, b.GeometryKinds[i]);
  // Stored angle by angle, 31 doubles each: spectrum 1 starts 31 * 8 = 0xF8 bytes in, at 0xAA40.
  for (std::size_t g = 0; g < 10; ++g)
    for (std::size_t n = 0; n < 31; ++n)
      io.F64(kGradationSpectraOffset + (g * 31 + n) * 8, b.GradationReferenceSpectra[g][n]);
  // One geometry is spread over four separate arrays, so index 1 is read from 0xB2FC, 0x14F3C,
  // 0x1EB7C and 0x287BC. All slots are carried, the unused upper half too.
  for (std::size_t i = 0; i < kGeometrySlots; ++i) {
    io.F32(kGeometryPart1 + i * 4, b.WorkingGeometry.IncidenceTheta[i]);
    io.F32(kGeometryPart2 + i * 4, b.WorkingGeometry.IncidencePhi[i]);
    io.F32(kGeometryPart3 + i * 4, b.WorkingGeometry.DetectionTheta[i]);
    io.F32(kGeometryPart4 + i * 4, b.WorkingGeometry.DetectionPhi[i]);
  }
  // The last angle array ends at 0x323F8, which leaves 24 unvisited bytes before this field.
  io.Chars(0x32410, b.PrimaryDataFolderSetting);
  io.I32(0x32510, b.CommunicationFolderMode);
  io.Chars(0x32514, b.ExportFolder);
  io.Chars(0x32614, b.MeasureDataFilePath);
  io.Chars(0x32714, b.PrivateDatabaseFolder);
  for (std::size_t i = 0; i < 10; ++i) io.F64(0x32818 + i * 8, b.StoredViewState[i]);
  for (std::size_t i = 0; i < 7; ++i) io.I32(0x32868 + i * 4, b.StoredGraphPosition[i]);
}

struct Unpacker {
  ByteReader r;
  void I16(std::size_t o, std::int16_t& v) { v = r.I16(o); }
  void I32(std::size_t o, std::int32_t& v) { v = r.I32(o); }
  void F32(std::size_t o, float& v) { v = r.F32(o); }
  void F64(std::size_t o, double& v) { v = r.F64(o); }
  template <std::size_t N>
  void Chars(std::size_t o, char (&field)[N]) {
    // N comes from the member's declaration, so the full field is copied and no terminator is
    // added. A text that fills its field stays unterminated, and readers must stop at the field's
    // size.
    r.RawInto(o, std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(field), N));
  }
  template <std::size_t N>
  void Bytes(std::size_t o, std::uint8_t (&field)[N]) {
    r.RawInto(o, std::span<std::uint8_t>(field, N));
  }
};

// Numbers arrive by value and arrays by const reference, which lets the same walk run over a const
// record.
struct Packer {
  ByteWriter w;
  void I16(std::size_t o, std::int16_t v) { w.I16(o, v); }
  void I32(std::size_t o, std::int32_t v) { w.I32(o, v); }
  void F32(std::size_t o, float v) { w.F32(o, v); }
  void F64(std::size_t o, double v) { w.F64(o, v); }
  // Text fields go back byte for byte, the bytes after the terminator included.
  template <std::size_t N>
  void Chars(std::size_t o, const char (&field)[N]) {
    w.Raw(o, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(field), N));
  }
  template <std::size_t N>
  void Bytes(std::size_t o, const std::uint8_t (&field)[N]) {
    w.Raw(o, std::span<const std::uint8_t>(field, N));
  }
};

}  // namespace

void UnpackSettings(std::span<const std::uint8_t> bytes, SettingsRecord& block) {
  // Short input is padded with zeros and longer input is cut, so each offset of the walk lies
  // inside the buffer and missing fields read as 0. Image receives this padded form too.
  std::vector<std::uint8_t> whole(kSettingsBlockSize, 0);
  std::copy_n(bytes.begin(), std::min(bytes.size(), kSettingsBlockSize), whole.begin());
  Unpacker io{ByteReader(whole)};
  WalkSettings(io, block);
  std::memcpy(block.Image, whole.data(), kSettingsBlockSize);
}

void PackSettings(const SettingsRecord& block, std::span<std::uint8_t> bytes) {
  // A buffer that is too small is left untouched, and the caller gets no signal of it.
  if (bytes.size() < kSettingsBlockSize) return;
  // Image has to go first: copied after the walk, it would put the old bytes back over every
  // changed field. Image itself is not updated here, as block is const.
  std::memcpy(bytes.data(), block.Image, kSettingsBlockSize);
  Packer io{ByteWriter(bytes.first(kSettingsBlockSize))};
  WalkSettings(io, block);
}

bool MeasureTypeHasImageAngle(std::int32_t measure_type, int angle) {
  // Angles count from 1: a type with two image angles accepts 1 and 2 and refuses 0 and 3.
  return angle >= 1 && angle <= MeasureTypeOf(measure_type).image_angles;
}

namespace {
// 380..780 nm at 5 nm, the widest range the colour science weights.
constexpr std::int64_t kMaxRangeBands = 81;
}  // namespace

int WavelengthRangeBands(const std::int32_t (&range)[3]) {
  // Widened to 64 bits because end - start can exceed 32 bits when the file holds extreme values.
  const std::int64_t start = range[0], end = range[1], step = range[2];
  if (step <= 0 || end < start) return 0;
  // Both ends count: 400 to 700 by 10 gives 300 / 10 + 1 = 31. A remainder is dropped, so 400 to
  // 705 gives 31 as well.
  const std::int64_t bands = (end - start) / step + 1;
  if (bands < 1 || bands > kMaxRangeBands) return 0;
  // The quotient is the number of whole steps from the start to 400 nm. Start 380 with step 10
  // gives 2 and passes; with step 5 it gives 4 and is refused.
  if (start <= 400 && (400 - start) / step > 2) return 0;
  return static_cast<int>(bands);
}

void RepairWavelengthRanges(SettingsRecord& block) {
  const struct {
    std::int32_t (&range)[3];
    const char* name;
  } ranges[] = {{block.WavelengthRange, "WavelengthRange"}, {block.DataWavelengthRange, "DataWavelengthRange"}};
  for (const auto& [range, name] : ranges) {
    if (WavelengthRangeBands(range) != 0) continue;
    // A step of 0 is replaced without a log line, whatever the start and end are. The line must be
    // written before the reset below, while the rejected numbers are still there.
    if (range[2] != 0)
      WriteUserOperationLog("Invalid %s %d, %d, %d in the settings: set to 400, 700, 10", name, range[0], range[1],
                            range[2]);
    range[0] = 400;
    range[1] = 700;
    range[2] = 10;
  }
}

}  // namespace core
