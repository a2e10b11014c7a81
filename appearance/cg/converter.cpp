/*
 * Prepares an input for the outside converter, runs it and turns its exit code into a message. The
 * car paint path computes XYZ for the measured geometries, packs them behind a fixed header into
 * Input.dat and passes that file in mode 0. The SVBRDF path has the image data files written under
 * a common base name and passes that name in mode 1. In both, the input must be completely written
 * before RunConverter starts the program, and a failure there ends the export without a run.
 */
#include "appearance/cg/converter.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "appearance/cg/cg_file.h"
#include "appearance/cg/cg_image.h"
#include "core/colour/cielab.h"
#include "core/colour/flop_match_score.h"
#include "core/colour/tristimulus.h"
#include "core/data/global_objects.h"
#include "core/data/records/image_stores.h"
#include "core/data/settings_block.h"
#include "platform/process/process.h"

namespace appearance {

CgConverterWaits CgConverterWait;

namespace {

// Header and records are written as one image, so any failure in it names this file (texts
// naming the database master file would point the colourist at the wrong one).
constexpr CgFileMessages kAxfInputMessages{"Can not Open Axf Input File.", "Can not Seek Data Axf Input File.",
                                           "Can not Write Data Axf Input File."};

std::string OutputPath(std::string_view name) {
  const std::string path =
      name.empty() ? std::string("C:\\Corvane\\BRDF\\Output.axf") : "C:\\Corvane\\BRDF\\" + std::string(name) + ".axf";
  return platform::fs::HostPath(path).string();
}

// Runs the converter and shows what its end means; exit code 0 shows `completed` when given.
void RunConverter(const std::vector<std::string>& args, int wait_ms, const char* completed) {
  // `code` also stays empty when the program does not start, so that case ends in the time-out
  // message too.
  std::optional<int> code;
  if (auto process = platform::process::Process::Start(ConverterProgram(), args)) code = process->Wait(wait_ms);
  if (!code) {
    ShowCgMessage("NG. AxF output process time out.");
  } else if (*code == platform::process::kExitStatusUnknown) {
    ShowCgMessage("NG. AxF output process cannot get return value.");
  } else if (*code == 0) {
    if (completed != nullptr) ShowCgMessage(completed);
  } else if (*code == 1) {
    ShowCgMessage("NG. arguments for Quorvex invalid.");
  } else {
    ShowCgMessage("NG. unknown error.");
  }
}

}  // namespace

std::filesystem::path ConverterProgram() { return platform::fs::HostPath("C:\\Corvane\\Tessaline10\\Quorvex"); }

// The slope makes the pieces meet: a flop of 4.5 gives 1.5 * 0.7138634 + 1 = 2.0708, and 6 gives
// 3.14159. A NaN fails both comparisons and gets the upper value.
float AxfFlopFactor(double flop) {
  if (flop < 3.0) return 1.0f;
  if (flop <= 6.0) return static_cast<float>((flop - 3.0) * 0.7138634 + 1.0);
  return 3.14159f;
}

void WriteAxfCarPaint(const CgSample& sample, std::string_view name) {
  const auto& w = core::SettingsBlock.WorkingGeometry;
  int n = 0;
  core::ColourTriple xyz[kCgRows]{};
  core::ColourTriple lab[10]{};
  // The first row whose four angles are all zero ends the list; rows behind it are not exported.
  while (n < kCgRows && (w.IncidenceTheta[n] != 0.0f || w.IncidencePhi[n] != 0.0f || w.DetectionTheta[n] != 0.0f ||
                         w.DetectionPhi[n] != 0.0f)) {
    core::SpectrumToXYZ(std::span<const double>(sample.spectra[n].data(), kCgRowValues), xyz[n], 99, 99);
    // Lab is kept for the first ten rows, the size of the array handed to FlopIndex; rows not
    // measured stay zero.
    if (n < 10) core::XYZToLab(xyz[n], lab[n], 99, 99);
    ++n;
  }
  if (n == 0) {
    ShowCgMessage("Angle Diffinition Error. Check Spectrophotometer Setting.");
    return;
  }
  // Five geometries, for example, give 56 + 5 * 20 = 156 bytes.
  CgImage image(kAxfHeaderBytes + static_cast<std::size_t>(kAxfRecordBytes) * n);
  // Ten floats fill bytes 0 to 39, so the flop factor follows at 40 and the record count at 52.
  if (sample.texture != nullptr) image.PutFloats(0, sample.texture, 10);
  image.PutFloat(40, AxfFlopFactor(core::FlopIndex(lab, 0)));
  image.PutFloat(44, 1.5f);
  image.PutFloat(48, 1.5f);
  image.PutInt32(52, n);
  for (int i = 0; i < n; ++i) {
    // The azimuths are left out: two polar angles and XYZ make the 20 bytes of a record.
    const float record[5] = {w.IncidenceTheta[i], w.DetectionTheta[i], static_cast<float>(xyz[i][0]),
                             static_cast<float>(xyz[i][1]), static_cast<float>(xyz[i][2])};
    image.PutFloats(kAxfHeaderBytes + static_cast<std::size_t>(kAxfRecordBytes) * i, record, 5);
  }
  const std::string folder = core::DataFolder + "\\BRDF";
  platform::fs::CreateFolder(folder);
  const std::string input = folder + "\\Input.dat";
  if (!WriteCgFileImage(input, image.bytes(), kAxfInputMessages)) return;
  RunConverter({"0", platform::fs::HostPath(input).string(), OutputPath(name)}, CgConverterWait.car_paint_ms,
               "Quorvex Completed.");
}

void WriteAxfSvbrdf(const CgSample& /*sample*/, std::string_view name, int /*unused*/) {
  const std::string base = core::DataFolder + "\\Data\\S2P_Data";
  platform::fs::CreateFolder(core::DataFolder + "\\Data");
  if (core::AccessDaFiles(1, 7, base) != 0) {
    ShowCgMessage("S2P data couldn't be written");
    return;
  }
  // The converter looks for the base name itself as well.
  CgFile marker(kAxfInputMessages);
  if (!marker.Open(base) || !marker.Commit()) return;
  std::vector<std::string> args = {"1", platform::fs::HostPath(base).string(), OutputPath(name)};
  // The fourth argument is passed only when a VR file path is set.
  if (!core::VrFilePath.empty()) args.push_back(platform::fs::HostPath(core::VrFilePath).string());
  RunConverter(args, CgConverterWait.svbrdf_ms, nullptr);
}

}  // namespace appearance
