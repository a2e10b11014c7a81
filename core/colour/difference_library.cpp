/*
 * Packs colour data into byte records, hands them to the library held in a shared slot, and
 * unpacks the answers. Both working adapters begin with CalcLibrarySFactors, which finds the
 * geometries present in colour 1 and gets its S-factor record; the difference adapter then feeds
 * that record into a second library call. Bit g of a mask stands for geometry g, and outputs of
 * geometries outside the mask keep the caller's values.
 */
#include "core/colour/difference_library.h"

#include <cmath>
#include <cstring>

#include "core/colour/cielab.h"
#include "core/colour/illuminant_file.h"
#include "core/colour/tristimulus.h"
#include "core/data/diff_library.h"
#include "core/data/settings_block.h"
#include "platform/bytes/bytes.h"

namespace core {

namespace {

using platform::bytes::ByteReader;
using platform::bytes::ByteWriter;

// What the binding answers while the library is not loaded.
constexpr int kLibraryAbsent = 100;

// Occupies the slot until a real binding is installed, so the adapters have an object to call; its
// non-zero answer becomes their -1.
class AbsentDifferenceLibrary final : public DifferenceLibrary {
 public:
  int CalcDifference(const std::uint8_t*, const std::uint8_t*, const std::uint8_t*, const std::uint8_t*,
                     const std::uint8_t*, const std::uint8_t*, std::uint8_t*, const char*) override {
    return kLibraryAbsent;
  }
  int CalcDifferenceFromLab(const std::uint8_t*, const std::uint8_t*, const std::uint8_t*, const std::uint8_t*,
                            const std::uint8_t*, const std::uint8_t*, std::uint8_t*, const char*) override {
    return kLibraryAbsent;
  }
  int CalcSFactors(const float*, std::uint16_t, std::uint16_t, std::uint8_t*) override { return kLibraryAbsent; }
  const char* Installation() const override { return ""; }
};

// The text is set to 36 characters once, in the constructor, so the pointer from Installation()
// stays valid while the object lives.
class BoundDifferenceLibrary final : public DifferenceLibrary {
 public:
  explicit BoundDifferenceLibrary(std::string installation) : installation_(std::move(installation)) {
    installation_.resize(36, ' ');
  }
  int CalcDifference(const std::uint8_t* options, const std::uint8_t* sfactors, const std::uint8_t* colour1,
                     const std::uint8_t* tolerance1, const std::uint8_t* colour2, const std::uint8_t* tolerance2,
                     std::uint8_t* result, const char* installation) override {
    return ForwardCalcDifference(options, sfactors, colour1, tolerance1, colour2, tolerance2, result, installation);
  }
  int CalcDifferenceFromLab(const std::uint8_t* options, const std::uint8_t* sfactors, const std::uint8_t* colour1,
                            const std::uint8_t* tolerance1, const std::uint8_t* colour2, const std::uint8_t* tolerance2,
                            std::uint8_t* result, const char* installation) override {
    return ForwardCalcDifferenceFromLab(options, sfactors, colour1, tolerance1, colour2, tolerance2, result,
                                        installation);
  }
  int CalcSFactors(const float* lab, std::uint16_t count, std::uint16_t mask, std::uint8_t* sfactors) override {
    return ForwardCalcSFactors(lab, count, mask, sfactors);
  }
  const char* Installation() const override { return installation_.c_str(); }

 private:
  std::string installation_;
};

ServiceSlot<DifferenceLibrary> g_library("the colour-difference library", std::make_shared<AbsentDifferenceLibrary>());

// BuildLibraryLabRecord treats a geometry as absent only if this holds for all three components,
// so a neutral (50, 0, 0) stays present.
bool Absent(float v) { return v == 0.0f || std::isnan(v); }

int CallSFactors(const LibraryLabRecord& lab, std::uint16_t mask, LibrarySFactorRecord& sf) {
  // This copy keeps the library object alive through the call even if the slot is refilled
  // meanwhile.
  const std::shared_ptr<DifferenceLibrary> lib = g_library.Get();
  constexpr std::size_t kFloats = std::tuple_size_v<LibraryLabRecord> / 4;
  float floats[kFloats];
  ByteReader r(lab);
  for (std::size_t i = 0; i < kFloats; ++i) floats[i] = r.F32(4 * i);
  return lib->CalcSFactors(floats, 30, mask, sf.data());
}

}  // namespace

ServiceSlot<DifferenceLibrary>& DifferenceLibraryService() { return g_library; }

std::shared_ptr<DifferenceLibrary> MakeBoundDifferenceLibrary(std::string installation) {
  return std::make_shared<BoundDifferenceLibrary>(std::move(installation));
}

// Stored by component: six L* values from byte 0, six a* from 24, six b* from 48, the rest zero.
// Geometry 2 uses bytes 8, 32 and 56 and sets mask value 4.
std::uint16_t BuildLibraryLabRecord(LibraryLabRecord& record, const ColourTriple* lab) {
  record.fill(0);
  ByteWriter w(record);
  std::uint16_t mask = 0;
  for (int g = 0; g < kLibraryGeometries; ++g) {
    const float l = static_cast<float>(lab[g][0]);
    const float a = static_cast<float>(lab[g][1]);
    const float b = static_cast<float>(lab[g][2]);
    w.F32(4 * g, l);
    w.F32(24 + 4 * g, a);
    w.F32(48 + 4 * g, b);
    if (!(Absent(l) && Absent(a) && Absent(b))) mask = static_cast<std::uint16_t>(mask | (1u << g));
  }
  return mask;
}

// Reflectances are scaled by 100, 31 floats per geometry: band 3 of geometry 2 is word 65, byte
// 260. One band above 0 makes a geometry present; zeros, negatives and NaN do not. The mask
// follows the 186 floats.
void BuildLibrarySpectraRecord(LibrarySpectraRecord& record, const Spectrum31* spectra) {
  record.fill(0);
  ByteWriter w(record);
  std::uint16_t mask = 0;
  for (int g = 0; g < kLibraryGeometries; ++g) {
    bool present = false;
    for (int i = 0; i < 31; ++i) {
      const float v = static_cast<float>(spectra[g][i] * 100.0);
      w.F32(4 * (31 * g + i), v);
      if (v > 0.0f) present = true;
    }
    if (present) mask = static_cast<std::uint16_t>(mask | (1u << g));
  }
  w.U16(744, mask);
}

// The word order must agree with LibraryToleranceFlags: values[1] and values[2], for instance,
// become words 0 and 6, tested there as a pair. Word 9 stays 0.
void CopyLibraryTolerance(LibraryToleranceRecord& record, const float values[10]) {
  record.fill(0);
  ByteWriter w(record);
  constexpr int kWordOf[10] = {3, 0, 6, 4, 1, 7, 5, 2, 8, 10};  // value t -> word
  for (int t = 0; t < 10; ++t) w.F32(4 * kWordOf[t], values[t]);
}

// Each of the three group flags needs both its words above 0; flag 4 needs word 10 alone. Zero,
// negative or NaN leaves a flag clear.
std::uint16_t LibraryToleranceFlags(const LibraryToleranceRecord& record) {
  ByteReader r(record);
  auto word = [&](int k) { return r.F32(4 * k); };
  std::uint16_t flags = 0;
  if (word(10) > 0.0f) flags |= 4;
  if (word(6) > 0.0f && word(0) > 0.0f) flags |= 0x100;
  if (word(7) > 0.0f && word(1) > 0.0f) flags |= 0x80;
  if (word(8) > 0.0f && word(2) > 0.0f) flags |= 0x40;
  return flags;
}

// A geometry owns 34 words and its five inputs take words 14 to 18 of them: for geometry 1,
// values[5] to values[9] land in words 48 to 52.
void FillLibrarySFactorRecord(LibrarySFactorRecord& record, const float values[30]) {
  record.fill(0);
  ByteWriter w(record);
  for (int g = 0; g < kLibraryGeometries; ++g) {
    for (int k = 0; k < 5; ++k) w.F32(4 * (34 * g + 14 + k), values[5 * g + k]);
  }
  for (int f : {247, 281, 315}) w.F32(4 * f, 1.0f);
  for (int f : {248, 282, 316}) w.F32(4 * f, 3.0f);
}

void ScaleLibrarySFactors(LibrarySFactorRecord& record, float factor) {
  ByteReader r(record);
  ByteWriter w(record);
  for (int g = 0; g < kLibraryGeometries; ++g) {
    for (int k : {14, 17, 18}) {
      const std::size_t at = 4 * (34 * g + k);
      w.F32(at, r.F32(at) * factor);
    }
  }
}

std::uint16_t LibraryIlluminantCode() {
  // The name of the current illuminant's row, from the table the illuminant file was loaded
  // into; with no row chosen the current illuminant is the built-in D65.
  const std::string name = CurrentIlluminantName();
  constexpr const char* kPrefixes[8] = {"A", "C", "D50", "D65", "F2", "F7", "F11", "F12"};
  for (int i = 0; i < 8; ++i) {
    // Matches leading characters only, so a longer name starting with D65 still gives index 3,
    // hence 6, or 7 with a non-zero ObserverSetting.
    if (name.compare(0, std::strlen(kPrefixes[i]), kPrefixes[i]) == 0) {
      return static_cast<std::uint16_t>(2 * i + (SettingsBlock.ObserverSetting != 0 ? 1 : 0));
    }
  }
  return 7;
}

// In mode 0 lab is an output, overwritten from the spectra; in other modes it is the input and
// spectra is not read. On failure lab and mask may already have changed.
int CalcLibrarySFactors(int mode, float factor, const Spectrum31* spectra, ColourTriple* lab, const float s_inputs[30],
                        LibraryLabRecord& lab_record, LibrarySFactorRecord& sfactors, std::uint16_t& mask) {
  if (mode == 0) {
    for (int g = 0; g < kLibraryGeometries; ++g) {
      ColourTriple xyz;
      lab[g] = {0.0, 0.0, 0.0};
      SpectrumToXYZ(spectra[g], xyz, kIlluminantCurrent, kObserverCurrent);
      XYZToLab(xyz, lab[g], kIlluminantCurrent, kObserverCurrent);
    }
  }
  mask = BuildLibraryLabRecord(lab_record, lab);
  if (mask == 0) return -1;
  FillLibrarySFactorRecord(sfactors, s_inputs);
  if (CallSFactors(lab_record, mask, sfactors) != 0) return -1;
  // Scaled only after a successful call: the library computes from the plain s_inputs, and the
  // factor reaches only the record passed on.
  ScaleLibrarySFactors(sfactors, factor);
  return 0;
}

// Colour 1 goes to the library as L*a*b* in both modes, colour 2 as spectra in mode 0. The three
// result arrays are written only after the library returns 0, but lab1 may be overwritten before a
// failure.
int LibraryColourDifference(int mode, float factor, const Spectrum31* spectra1, const Spectrum31* spectra2,
                            ColourTriple* lab1, const ColourTriple* lab2, const float s_inputs[30],
                            const float tolerance1[10], const float tolerance2[10], double geometry_results[6][6],
                            int group_results[3][3], double values[4]) {
  LibraryLabRecord lab_record1;
  LibrarySFactorRecord sfactors;
  std::uint16_t mask1 = 0;
  if (CalcLibrarySFactors(mode, factor, spectra1, lab1, s_inputs, lab_record1, sfactors, mask1) != 0) return -1;

  LibraryToleranceRecord tol1, tol2;
  CopyLibraryTolerance(tol1, tolerance1);
  CopyLibraryTolerance(tol2, tolerance2);
  // Only tolerance groups set for both colours count: 0x180 with 0x140 leaves 0x100.
  const std::uint16_t flags = LibraryToleranceFlags(tol1) & LibraryToleranceFlags(tol2);
  LibraryOptionsHeader options{};
  {
    ByteWriter w(options);
    w.U16(0, mask1);
    w.U16(2, flags != 0 ? 48 : 0);
    w.U16(4, flags);
    w.U16(12, LibraryIlluminantCode());
    w.U16(22, 30);
  }

  LibraryResultRecord result{};
  const std::shared_ptr<DifferenceLibrary> lib = g_library.Get();
  int rc = kLibraryAbsent;
  if (mode == 0) {
    LibrarySpectraRecord colour2;
    BuildLibrarySpectraRecord(colour2, spectra2);
    if (ByteReader(colour2).U16(744) == 0) return -1;
    rc = lib->CalcDifference(options.data(), sfactors.data(), lab_record1.data(), tol1.data(), colour2.data(),
                             tol2.data(), result.data(), lib->Installation());
  } else {
    LibraryLabRecord colour2;
    if (BuildLibraryLabRecord(colour2, lab2) == 0) return -1;
    rc = lib->CalcDifferenceFromLab(options.data(), sfactors.data(), lab_record1.data(), tol1.data(), colour2.data(),
                                    tol2.data(), result.data(), lib->Installation());
  }
  if (rc != 0) return -1;

  ByteReader r(result);
  // Six blocks of 72 bytes follow the first 4 bytes, 12 per geometry; the difference, output 0,
  // comes from the last block. For geometry 2 that is byte 4 + 360 + 24 = 388.
  constexpr int kBlockOfOutput[6] = {5, 0, 1, 2, 3, 4};
  for (int g = 0; g < kLibraryGeometries; ++g) {
    if ((mask1 & (1u << g)) == 0) continue;
    for (int o = 0; o < 6; ++o) geometry_results[o][g] = r.F32(4 + 72 * kBlockOfOutput[o] + 12 * g);
  }
  constexpr std::uint16_t kGroupFlags[3] = {0x100, 0x80, 0x40};
  for (int i = 0; i < 3; ++i) {
    if ((flags & kGroupFlags[i]) == 0) continue;
    group_results[0][i] = r.I32(436 + 12 * i);
    group_results[1][i] = r.I32(472 + 12 * i);
    group_results[2][i] = r.I32(508 + 12 * i);
  }
  constexpr std::size_t kValueAt[4] = {592, 556, 580, 544};
  for (int k = 0; k < 4; ++k) {
    values[k] = 0.0;
    // The integer 4 bytes before each value tells whether it holds; unlike the arrays above, all
    // four outputs are set on every success.
    if (r.I32(kValueAt[k] - 4) == 1) values[k] = r.F32(kValueAt[k]);
  }
  return 0;
}

int LibraryColourDifference2(int, float, const Spectrum31*, const Spectrum31*, ColourTriple*, const ColourTriple*,
                             const float*, const float*, const float*, double[6][6], int[3][3], double[4]) {
  return 0;
}

int LibraryNoOperation() { return 0; }

// Reads words that ScaleLibrarySFactors does not touch, so factor has no effect on these outputs.
// For geometry 1 they are words 35, 37, 39, 41, 43 and, for sixth, 47.
int LibrarySFactorsOfSample(int mode, float factor, const Spectrum31* spectra, ColourTriple* lab,
                            const float s_inputs[30], const void* /*unused*/, double results[6][5], double sixth[6]) {
  LibraryLabRecord lab_record;
  LibrarySFactorRecord sfactors;
  std::uint16_t mask = 0;
  if (CalcLibrarySFactors(mode, factor, spectra, lab, s_inputs, lab_record, sfactors, mask) != 0) return -1;
  ByteReader r(sfactors);
  for (int g = 0; g < kLibraryGeometries; ++g) {
    if ((mask & (1u << g)) == 0) continue;
    for (int k = 0; k < 5; ++k) results[g][k] = r.F32(4 * (34 * g + 1 + 2 * k));
    sixth[g] = r.F32(4 * (34 * g + 13));
  }
  return 0;
}

}  // namespace core
