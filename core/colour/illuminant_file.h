#pragma once
// The user illuminant file ("%s\Master\Illuminant.dat": 100 records of 720 bytes) and the
// in-memory UserIlluminantTable that every colour computation under a user illuminant uses.
//
// A record is read into and written from IlluminantRecordBuffer (record_buffers.h): the
// name at 0 (64 bytes, zero-terminated), the relative spectral power 380..780 nm at 5 nm
// as 81 doubles at 64, and at 712 a double kept for the light-source dialog.

#include <cstddef>
#include <string>
#include <string_view>

#include "core/data/records/record_buffers.h"

namespace core {

inline constexpr int kUserIlluminantCount = 100;
inline constexpr int kSpdPoints = 81;  // 380..780 nm at 5 nm
inline constexpr std::size_t kIlluminantNameOffset = 0;
inline constexpr std::size_t kIlluminantSpdOffset = 64;
inline constexpr std::size_t kIlluminantExtraOffset = 712;

// 100 user light sources with their white points (Yn = 100) for both observers.
struct UserIlluminantTableRecord {
  double Spd[kUserIlluminantCount][kSpdPoints] = {};
  char Name[kUserIlluminantCount][64] = {};
  double WhitePoint[2][kUserIlluminantCount][3] = {};  // [observer 0 = 2°, 1 = 10°][row]
};
// Written by LoadUserIlluminants (start-up and the light-source editor, user-interface thread).
extern UserIlluminantTableRecord UserIlluminantTable;

// Fields of the record buffer, unpacked and packed at their offsets.
std::string IlluminantRecordName();
void IlluminantRecordSpd(double (&spd)[kSpdPoints]);
double IlluminantRecordExtra();
void SetIlluminantRecord(std::string_view name, const double (&spd)[kSpdPoints], double extra);

// op 0 reads record n into IlluminantRecordBuffer, op 1 writes the buffer as record n into
// the existing file (never created or truncated); any other op does nothing. 0, or -1 after
// a message box.
int AccessIlluminantRecord(int n, int op);

// Reads the 100 records into the UserIlluminantTable and computes each row's white points.
// The file is opened once: a file that cannot be opened is reported once and leaves every
// row cleared, and a row that cannot be read is cleared, never a copy of another light.
// Returns 0, or -1 after a message box.
int LoadUserIlluminants();

// The name of the current illuminant (code 99): the row of the table the settings choose,
// or with no row chosen the built-in D65 the colour computations then use.
std::string CurrentIlluminantName();

// Fills the white points of one row from its SPD, over the bands that the tristimulus
// weighting uses (400..700 nm at 10 nm), so that a perfect white gives exactly the white
// point under it. An all-zero row gets the white point (0, 0, 0).
void ComputeUserIlluminantWhitePoints(int row);

}  // namespace core
