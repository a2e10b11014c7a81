/*
 * Writes the export record field by field at fixed offsets, so the file image does not depend on
 * how the compiler pads the struct.
 */
#include "core/data/records/appearance_export.h"

#include "platform/bytes/bytes.h"

namespace core {

AppearanceExportFields AppearanceExportRecord;

void PackAppearanceExportRecord(const AppearanceExportFields& r, std::span<std::uint8_t> bytes) {
  namespace L = export_layout;
  platform::bytes::ByteWriter w(bytes);
  w.Raw(L::kId, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(r.Id), sizeof r.Id));
  w.Raw(L::kComment, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(r.Comment), sizeof r.Comment));
  w.I16(L::kSpType, r.SpType);
  w.I16(L::kSpType + 2, 0);
  // One running offset serves every array from here to the peak maps, so the order of these calls
  // must be the order of the layout: the 20 x 4 geometry floats move it from 324 to 644, where the
  // reflectances start.
  std::size_t o = L::kGeometry;
  auto floats = [&w, &o](const float* v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i, o += 4) w.F32(o, v[i]);
  };
  floats(&r.Geometry[0][0], sizeof r.Geometry / 4);
  floats(&r.Reflectance[0][0], sizeof r.Reflectance / 4);
  floats(&r.LCh[0][0], sizeof r.LCh / 4);
  floats(&r.XYZ[0][0], sizeof r.XYZ / 4);
  floats(r.Texture, 10);
  for (int i = 0; i < kExportImages; ++i, o += 4) w.I32(o, r.PeakCount[i]);
  floats(&r.PeakDistribution[0][0][0], sizeof r.PeakDistribution / 4);
  floats(&r.ColourDistribution[0][0][0][0], sizeof r.ColourDistribution / 4);
  w.Raw(o, std::span<const std::uint8_t>(&r.PeakMap[0][0][0], sizeof r.PeakMap));
}

}  // namespace core
