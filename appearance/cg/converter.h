#pragma once
// Output types E and F: the appearance-exchange converter writes the AxF file, from an input
// file of texture values, a flop factor and the colour of every measured geometry (E) or
// from the measured image data (F). The converter is started with an argument vector and
// waited for; its exit code becomes the message.

#include <filesystem>
#include <string_view>

#include "appearance/cg/cg_models.h"

namespace appearance {

inline constexpr int kAxfRecordBytes = 20;
inline constexpr int kAxfHeaderBytes = 56;

// How long the writers wait for the converter (tests shorten them).
struct CgConverterWaits {
  int car_paint_ms = 180000;
  int svbrdf_ms = 90000;
};
extern CgConverterWaits CgConverterWait;

// The converter program (the fixed "C:\Corvane\Tessaline10\Quorvex" on this machine).
std::filesystem::path ConverterProgram();

// 1.0 below a flop of 3, linear up to pi at 6, pi above.
float AxfFlopFactor(double flop);

// Type E: DataFolder\BRDF\Input.dat, then the converter in mode 0.
void WriteAxfCarPaint(const CgSample& sample, std::string_view name);
// Type F: the image data files of DataFolder\Data\S2P_Data, then the converter in mode 1.
void WriteAxfSvbrdf(const CgSample& sample, std::string_view name, int unused);

}  // namespace appearance
