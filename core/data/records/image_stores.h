#pragma once
// Whole-file stores beside the work files: the MTE image stores (one 640 x 480 image of
// 16-bit measured values per measuring angle), the PIC store of 100 named entries, and the
// side files of the companion measuring programs (".daA", ".daB", ".daC", ".dat").

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

inline constexpr std::size_t kMteImageStoreSize = 614404;  // uint16[480][640] and 4 bytes kept
inline constexpr std::size_t kPicStoreSize = 3400;         // 100 entries of 34 bytes
inline constexpr std::size_t kPicEntrySize = 34;           // name char[28], code byte[6]
inline constexpr std::size_t kDaASize = 188;               // float[47]
inline constexpr std::size_t kDaImageSize = 1048576;       // ".daB", ".daC"
inline constexpr std::size_t kDatSideSize = 7392;

// Each holds its file whole, as last read or about to be written by the routines below and
// the measurement and appearance dialogs; all on the user-interface thread.
extern std::uint8_t MteImageStoreBuffer[kMteImageStoreSize];  // uint16 values, row-major 480 x 640
extern std::uint8_t PicStoreBuffer[kPicStoreSize];
extern std::uint8_t DaABuffer[kDaASize];
extern std::uint8_t DaBBuffer[kDaImageSize];
extern std::uint8_t DaCBuffer[kDaImageSize];
extern std::uint8_t DatSideBuffer[kDatSideSize];

// Operations of AccessMteImageStore and AccessMteImageFile.
inline constexpr int kMteImageRead = 0;   // the whole file into the image buffer
inline constexpr int kMteImageWrite = 1;  // the buffer, creating the file when missing

// The store of angle 0 ("BYKMTE_15D.dat") or 1 ("BYKMTE_45D.dat") in the image folder;
// another angle names no file, so the open fails.
std::int32_t AccessMteImageStore(int op, int angle);
// The file at `path`; an existing file is overwritten in place. The angle plays no part.
// 0, or -1 after a message; another op returns 0.
std::int32_t AccessMteImageFile(int op, int angle, std::string_view path);

// The display colour of one measured value: scales 1 and 2 rainbow, 3 to 6 grey; `factor`
// is the display gain. Another scale leaves rgb unchanged.
void MteValueToRgb(int scale, const std::int32_t* value, std::int32_t rgb[3], float factor);

// Operations of AccessPicStore.
inline constexpr int kPicStoreRead = 0;    // a missing store is -1 without a message
inline constexpr int kPicStoreWrite = 1;   // into the existing file
inline constexpr int kPicStoreCreate = 2;  // writes, creating the file

// 0 or -1; another op returns 0.
std::int32_t AccessPicStore(int op);

// Operations of SortPicStore.
inline constexpr int kPicStoreClear = 0;  // all 100 entries
inline constexpr int kPicStoreSort = 1;   // by name, empty entries last
void SortPicStore(int op);

// Operations of AccessDaFiles and AccessDatSideFile; writes create missing files.
inline constexpr int kSideFileRead = 0;
inline constexpr int kSideFileWrite = 1;
// The side files of the mask, in this order.
inline constexpr int kDaAFile = 1;  // ".daA"
inline constexpr int kDaBFile = 2;  // ".daB"
inline constexpr int kDaCFile = 4;  // ".daC"

// The side files the mask selects. 0, or -1 at the first failing file, silently.
std::int32_t AccessDaFiles(int op, int mask, std::string_view base);
// base + ".dat" when the mask is odd. 0 or -1, silently.
std::int32_t AccessDatSideFile(int op, int mask, std::string_view base);

}  // namespace core
