#pragma once
// The library loaded as the program loads it, on a pseudo-terminal against the simulator,
// over a freshly generated set of data files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "instruments/sensor_library.h"
#include "platform/bytes/bytes.h"
#include "platform/dynlib/dynlib.h"
#include "sensorlib/sim/cm3600d_simulator.h"
#include "sensorlib/tests/generated_tables.h"

namespace sensorlib::testing {

struct Reply {
  int result = 0;
  std::string text;
};

inline const std::filesystem::path& SessionFolder() {
  // The library reads its data folder once, when it is loaded: one folder per process.
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("dravik-session-" + std::to_string(::getpid()));
  return folder;
}

inline std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The int32 and float64 at a byte offset of a record file (0 when the file is shorter).
inline std::int32_t FileI32(const std::filesystem::path& path, std::size_t offset) {
  const std::vector<std::uint8_t> bytes = FileBytes(path);
  return platform::bytes::ByteReader(bytes).I32(offset);
}
inline float FileF32(const std::filesystem::path& path, std::size_t offset) {
  const std::vector<std::uint8_t> bytes = FileBytes(path);
  return platform::bytes::ByteReader(bytes).F32(offset);
}
inline double FileF64(const std::filesystem::path& path, std::size_t offset) {
  const std::vector<std::uint8_t> bytes = FileBytes(path);
  return platform::bytes::ByteReader(bytes).F64(offset);
}

inline std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DravikSession : public ::testing::Test {
 protected:
  static constexpr int kPort = 5;

  void SetUp() override {
    std::filesystem::remove_all(SessionFolder());
    ASSERT_TRUE(GenerateTables(SessionFolder()));
    ::setenv("DRAVIK_DATA_FOLDER", SessionFolder().c_str(), 1);
    ::setenv("DRAVIK_LINE_TIMEOUT_MS", "3000", 1);
    ASSERT_FALSE(sim_.slave_path().empty());
    ::setenv(("ORBANTH_COM" + std::to_string(kPort)).c_str(), sim_.slave_path().c_str(), 1);
    platform::dynlib::MapLibrary("Dravik", DRAVIK_LIBRARY_FILE);
    // Loaded afresh: the library identifies the instrument and reads its conditions again.
    instruments::UnloadSensorLibrary();
    sim_.SetReset(false);
    ASSERT_EQ(instruments::SensorOpenToCmd(kPort, 9600), 0);
  }

  void TearDown() override {
    instruments::SensorCloseToCmd(kPort);
    std::filesystem::remove_all(SessionFolder());
  }

  Reply Send(const std::string& command) {
    char buffer[4096] = {};
    const int result = instruments::SensorSendToCmd(command.c_str(), buffer, sizeof buffer);
    return {result, buffer};
  }

  // The conditions of the main sequence, then zero and white calibration.
  void Calibrate(const std::string& conditions = "CPS,01,4,0,999,0") {
    ASSERT_EQ(Send(conditions).result, 0);
    sim_.SetCounts(sim::Cm3600dSimulator::BlackTrap());
    ASSERT_EQ(Send("UZC").text, "OK00");
    sim_.SetCounts(sim::Cm3600dSimulator::WhiteTile());
    ASSERT_EQ(Send("CAL").text, "OK00");
  }

  std::filesystem::path Data(const std::string& name) const { return SessionFolder() / name; }

  sim::Cm3600dSimulator sim_;
};

// The 39 numbers of an "OK00,..." reply.
inline std::vector<double> Values(const std::string& reply) {
  std::vector<double> out;
  std::size_t at = reply.find(',');
  while (at != std::string::npos) {
    out.push_back(std::strtod(reply.c_str() + at + 1, nullptr));
    at = reply.find(',', at + 1);
  }
  return out;
}

// The certified SCI (component 0) or SCE (1) value of the generated white tile at band k.
inline double Certified(int component, int k) {
  return TableValues(SessionFolder() / "00000001.cwl", kBlockStart[component], 39).at(static_cast<std::size_t>(k));
}

}  // namespace sensorlib::testing
