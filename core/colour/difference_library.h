#pragma once
// Adapters to the instrument maker's multi-angle colour-difference library: the system's
// colour data packed into the library's records, the call, and its results unpacked.
//
// The adapters reach the library through DifferenceLibraryService(). The program installs
// the run-time binding (core/data/diff_library.h) with the installation's text; without it,
// or with the library absent, every call answers 100 and every adapter fails with -1.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/colour/colour_types.h"
#include "core/data/service_slot.h"

namespace core {

inline constexpr int kLibraryGeometries = 6;

using LibraryOptionsHeader = std::array<std::uint8_t, 36>;
using LibraryLabRecord = std::array<std::uint8_t, 132>;
using LibrarySpectraRecord = std::array<std::uint8_t, 748>;
using LibraryToleranceRecord = std::array<std::uint8_t, 64>;  // 44 bytes used
using LibrarySFactorRecord = std::array<std::uint8_t, 1368>;
using LibraryResultRecord = std::array<std::uint8_t, 636>;

// The calls of the library (pointers to the packed records); 0 on success.
class DifferenceLibrary {
 public:
  virtual ~DifferenceLibrary() = default;
  virtual int CalcDifference(const std::uint8_t* options, const std::uint8_t* sfactors, const std::uint8_t* colour1,
                             const std::uint8_t* tolerance1, const std::uint8_t* colour2,
                             const std::uint8_t* tolerance2, std::uint8_t* result, const char* installation) = 0;
  virtual int CalcDifferenceFromLab(const std::uint8_t* options, const std::uint8_t* sfactors,
                                    const std::uint8_t* colour1, const std::uint8_t* tolerance1,
                                    const std::uint8_t* colour2, const std::uint8_t* tolerance2, std::uint8_t* result,
                                    const char* installation) = 0;
  virtual int CalcSFactors(const float* lab, std::uint16_t count, std::uint16_t mask, std::uint8_t* sfactors) = 0;
  // The installation's 36-character text, passed through unchanged on every difference call.
  virtual const char* Installation() const = 0;
};

// The library the adapters call; its default answers 100 (library absent) to every call.
ServiceSlot<DifferenceLibrary>& DifferenceLibraryService();

// The library bound at run time through the process-wide holder, passing `installation`
// (cut or padded with blanks to 36 characters) on every difference call.
std::shared_ptr<DifferenceLibrary> MakeBoundDifferenceLibrary(std::string installation);

// mode 0 from spectra, 1 from L*a*b*. Colour 1 is the first argument of each pair.
// `geometry_results[k][g]` receives result k of every present geometry g (k = 0 the
// difference); `group_results[j][i]` the integers of every flagged tolerance group i;
// `values` the four flagged values (0 when not flagged). 0, or -1 on any failure.
int LibraryColourDifference(int mode, float factor, const Spectrum31* spectra1, const Spectrum31* spectra2,
                            ColourTriple* lab1, const ColourTriple* lab2, const float s_inputs[30],
                            const float tolerance1[10], const float tolerance2[10], double geometry_results[6][6],
                            int group_results[3][3], double values[4]);

// The slot of the second adapter: returns 0 at once, producing nothing.
int LibraryColourDifference2(int mode, float factor, const Spectrum31* spectra1, const Spectrum31* spectra2,
                             ColourTriple* lab1, const ColourTriple* lab2, const float s_inputs[30],
                             const float tolerance1[10], const float tolerance2[10], double geometry_results[6][6],
                             int group_results[3][3], double values[4]);
int LibraryNoOperation();

// The S-factors of one colour: the five results and the sixth of every present geometry.
int LibrarySFactorsOfSample(int mode, float factor, const Spectrum31* spectra, ColourTriple* lab,
                            const float s_inputs[30], const void* unused, double results[6][5], double sixth[6]);

int CalcLibrarySFactors(int mode, float factor, const Spectrum31* spectra, ColourTriple* lab, const float s_inputs[30],
                        LibraryLabRecord& lab_record, LibrarySFactorRecord& sfactors, std::uint16_t& mask);

std::uint16_t BuildLibraryLabRecord(LibraryLabRecord& record, const ColourTriple* lab);
void BuildLibrarySpectraRecord(LibrarySpectraRecord& record, const Spectrum31* spectra);
void CopyLibraryTolerance(LibraryToleranceRecord& record, const float values[10]);
std::uint16_t LibraryToleranceFlags(const LibraryToleranceRecord& record);
void FillLibrarySFactorRecord(LibrarySFactorRecord& record, const float values[30]);
void ScaleLibrarySFactors(LibrarySFactorRecord& record, float factor);
// Twice the index of the current illuminant's name (A, C, D50, D65, F2, F7, F11, F12) plus
// 1 for the 10° observer; 7 for any other name.
std::uint16_t LibraryIlluminantCode();

}  // namespace core
