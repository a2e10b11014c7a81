#include "core/data/records/image_stores.h"

#include <cmath>
#include <cstring>
#include <span>

#include "core/data/records/data_paths.h"
#include "core/data/records/record_io.h"
#include "platform/fs/fs.h"

namespace core {

std::uint8_t MteImageStoreBuffer[kMteImageStoreSize];
std::uint8_t PicStoreBuffer[kPicStoreSize];
std::uint8_t DaABuffer[kDaASize];
std::uint8_t DaBBuffer[kDaImageSize];
std::uint8_t DaCBuffer[kDaImageSize];
std::uint8_t DatSideBuffer[kDatSideSize];

namespace {

using platform::fs::RecordFile;

// The integer part of t^exponent * scale; negative values count as 0 and values past the
// top of the colour scale are capped, so the conversion to int is always defined.
int ScaleLevel(double t, double exponent, double scale) {
  const double f = std::pow(t > 0.0 ? t : 0.0, exponent) * scale;
  return f >= 4096.0 || std::isnan(f) ? 4096 : static_cast<int>(f);
}

// One block at offset 0: read, or written (creating the file when `create`).
bool MoveBlock(const std::string& path, std::span<std::uint8_t> block, bool write, bool create,
               const record_io::Messages& m) {
  RecordFile file;
  if (!write) {
    if (!record_io::OpenForRead(file, path, block.size(), m)) return false;
    return record_io::ReadAt(file, 0, block, m);
  }
  if (!record_io::OpenForWrite(file, path, block.size(), create, m)) return false;
  return record_io::WriteAt(file, 0, block, m);
}

}  // namespace

std::int32_t AccessMteImageStore(int op, int angle) {
  std::string path;
  if (angle == 0) path = DataPathTable.ImageDataPrefix + "BYKMTE_15D.dat";
  if (angle == 1) path = DataPathTable.ImageDataPrefix + "BYKMTE_45D.dat";
  return AccessMteImageFile(op, angle, path);
}

std::int32_t AccessMteImageFile(int op, int /*angle*/, std::string_view path) {
  if (op != kMteImageRead && op != kMteImageWrite) return 0;
  const bool write = op == kMteImageWrite;
  const record_io::Messages m{"Can not Open MTE Image Store File.", "Can not Seek MTE Image Store File.",
                              write ? "Can not Write MTE Image Store File." : "Can not Read MTE Image Store File."};
  if (path.empty()) {
    record_io::Report(m.open);
    return -1;
  }
  return MoveBlock(std::string(path), MteImageStoreBuffer, write, true, m) ? 0 : -1;
}

void MteValueToRgb(int scale, const std::int32_t* value, std::int32_t rgb[3], float factor) {
  const double v = *value;
  const double k = factor;
  auto set = [&](int r, int g, int b) { rgb[0] = r, rgb[1] = g, rgb[2] = b; };
  if (scale == 1 || scale == 2) {
    const double exponent = scale == 1 ? 1.2 : 1.0;
    const double gain = (scale == 1 ? 24.0 : 36.0) / k;
    const double t = (v * gain) / 100.0;
    const int f = ScaleLevel(t, exponent, 100.0);
    const int g = 2 * f;
    if (f < 128)
      set(0, 0, g);
    else if (f < 256)
      set(0, g - 256, 255);
    else if (f < 384)
      set(0, 255, g == 512 ? 255 : 768 - g);
    else if (f < 512)
      set(g - 768, 255, 0);
    else if (f < 640)
      set(255, g == 1024 ? 255 : 1280 - g, 0);
    else if (f < 768)
      set(255, 0, g - 1280);
    else if (f < 1024)
      set(255, f - 768, 255);
    else
      set(255, 255, 255);
    return;
  }
  if (scale >= 3 && scale <= 6) {
    const double exponent = scale == 3 || scale == 5 ? 1.2 : 1.0;
    const double gain = (scale == 3 || scale == 5 ? 12.0 : 18.0) / k;
    const double t = (v * gain) / 50.0;
    const int f = ScaleLevel(t, exponent, 50.0);
    if (f < 256)
      set(f, f, f);
    else if (scale >= 5)
      set(255, 255, 255);
    else
      set(200, 0, 0);
  }
}

std::int32_t AccessPicStore(int op) {
  if (op < kPicStoreRead || op > kPicStoreCreate) return 0;
  const std::string& path = DataPathTable.PIC_mPath;
  if (op == kPicStoreRead) {
    RecordFile file;
    if (!file.Open(path, kPicStoreSize, RecordFile::Access::Read)) return -1;  // a missing store is normal
    return record_io::ReadAt(file, 0, PicStoreBuffer,
                             {"", "Can not Seek PIC Store File.", "Can not Read PIC Store File."})
               ? 0
               : -1;
  }
  const record_io::Messages m{"Can not Open PIC Store File.", "Can not Seek PIC Store File.",
                              "Can not Write PIC Store File."};
  return MoveBlock(path, PicStoreBuffer, true, op == kPicStoreCreate, m) ? 0 : -1;
}

void SortPicStore(int op) {
  auto entry = [](int i) { return PicStoreBuffer + static_cast<std::size_t>(i) * kPicEntrySize; };
  auto empty = [&](int i) { return entry(i)[0] == 0; };
  if (op == kPicStoreClear) {
    std::memset(PicStoreBuffer, 0, kPicStoreSize);
    return;
  }
  if (op != kPicStoreSort) return;
  for (int i = 0; i < 99; ++i)
    for (int j = i + 1; j < 100; ++j) {
      const bool swap = (empty(i) && !empty(j)) || (!empty(i) && !empty(j) &&
                                                    std::strncmp(reinterpret_cast<const char*>(entry(i)),
                                                                 reinterpret_cast<const char*>(entry(j)), 28) > 0);
      if (!swap) continue;
      std::uint8_t held[kPicEntrySize];
      std::memcpy(held, entry(i), kPicEntrySize);
      std::memcpy(entry(i), entry(j), kPicEntrySize);
      std::memcpy(entry(j), held, kPicEntrySize);
    }
  for (int i = 0; i < 100; ++i)
    if (empty(i)) std::memset(entry(i) + 28, 0, 6);
}

std::int32_t AccessDaFiles(int op, int mask, std::string_view base) {
  if (op != kSideFileRead && op != kSideFileWrite) return 0;
  struct Side {
    int bit;
    const char* extension;
    std::span<std::uint8_t> buffer;
  };
  const Side sides[] = {{kDaAFile, ".daA", DaABuffer}, {kDaBFile, ".daB", DaBBuffer}, {kDaCFile, ".daC", DaCBuffer}};
  for (const Side& s : sides) {
    if (!(mask & s.bit)) continue;
    if (!MoveBlock(std::string(base) + s.extension, s.buffer, op == kSideFileWrite, true, {})) return -1;
  }
  return 0;
}

std::int32_t AccessDatSideFile(int op, int mask, std::string_view base) {
  if ((op != kSideFileRead && op != kSideFileWrite) || (mask & 1) == 0) return 0;
  return MoveBlock(std::string(base) + ".dat", DatSideBuffer, op == kSideFileWrite, true, {}) ? 0 : -1;
}

}  // namespace core
