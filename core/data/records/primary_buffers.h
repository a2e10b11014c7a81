#pragma once
// The one-record buffers of the primary-data files (`PrimaryRecordBuffers`): exactly one
// record of every file of the four families, plus the primary reference record. The
// editor, the check graphs and the pickers read and change them directly; ReadPrimaryData
// and WritePrimaryData move them between the files and the ColorantTables.

#include <cstddef>
#include <cstdint>

namespace core {

// Record sizes of the files, and of the parts inside them.
inline constexpr std::size_t kClMainSize = 19984, kClASize = 44856, kClImgSize = 106320;
inline constexpr std::size_t kEffectMainSize = 29952, kEffectASize = 29952, kEffectExSize = 51200;
inline constexpr std::size_t kEffectImgSize = 177200, kEffectImgESize = 640, kEffectImgdSize = 88600;
inline constexpr std::size_t kEffectExiSize = 1594800;
inline constexpr std::size_t kFfMainSize = 54928, kFfImgSize = 354400, kFfImgESize = 896;
inline constexpr std::size_t kAttributeSize = 208;
inline constexpr std::size_t kPrimaryReferenceSize = 131584;
inline constexpr std::size_t kSpectralBlockSize = 2480;    // double[10][31]
inline constexpr std::size_t kImageStatBlockSize = 17720;  // the four parts of one panel
inline constexpr std::size_t kTextureEntrySize = 64;       // ten texture floats and six further floats

struct AbsorptionRecordBuffers {
  std::uint8_t Main[kClMainSize];   // cldata.dat
  std::uint8_t A[kClASize];         // cldata_A.dat
  std::uint8_t Img[3][kClImgSize];  // cldataImg.dat, cldataImg2.dat, cldataImg3.dat
  std::uint8_t S[kAttributeSize];   // cldata_S.dat
};

struct EffectRecordBuffers {
  std::uint8_t Main[kEffectMainSize];    // emdata.dat / epdata.dat
  std::uint8_t A[kEffectASize];          // ..._A.dat
  std::uint8_t Ex[kEffectExSize];        // ...Ex.dat
  std::uint8_t Img[3][kEffectImgSize];   // ...Img.dat, ...Img2.dat, ...Img3.dat
  std::uint8_t ImgA[3][kEffectImgSize];  // ...Img_A.dat, ...Img2_A.dat, ...Img3_A.dat
  std::uint8_t ImgE[kEffectImgESize];    // ...ImgE.dat
  std::uint8_t ImgE_A[kEffectImgESize];  // ...ImgE_A.dat
  std::uint8_t Imgd[kEffectImgdSize];    // ...Imgd.dat, carried whole
  std::uint8_t Exi[kEffectExiSize];      // ...Exi.dat
  std::uint8_t S[kAttributeSize];        // ..._S.dat
};

struct FlopRecordBuffers {
  std::uint8_t Main[kFfMainSize];   // ffdata.dat
  std::uint8_t Img[3][kFfImgSize];  // ffdataImg.dat, ffdataImg2.dat, ffdataImg3.dat
  std::uint8_t ImgE[kFfImgESize];   // ffdataImgE.dat
  std::uint8_t S[kAttributeSize];   // ffdata_S.dat
};

struct PrimaryRecordBuffersRecord {
  AbsorptionRecordBuffers cl;
  EffectRecordBuffers em;
  EffectRecordBuffers ep;
  FlopRecordBuffers ff;
  // The record of Master\clref.dat and its siblings (primary_reference_file.h).
  std::uint8_t Reference[kPrimaryReferenceSize];
};

// Written by the primary-data routines on the thread that calls them (the user-interface
// thread or the start-up loader) and by the editor; never by a calculation.
extern PrimaryRecordBuffersRecord PrimaryRecordBuffers;

// Zeroes every buffer of the category's family and the reference buffer, then sets the
// attribute buffer's "Parent" to -1. Another category does nothing.
void ClearPrimaryBuffers(int category);

}  // namespace core
