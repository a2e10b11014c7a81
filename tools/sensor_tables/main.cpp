// Writes a plausible set of the colour-sensor library's data files:
//   orbanth-sensor-tables <folder> [unit id] [white tile id]
#include <cstdio>

#include "platform/process/program_info.h"
#include "tools/sensor_tables/sensor_tables.h"

namespace {
constexpr const char* kUsage = "usage: orbanth-sensor-tables <folder> [unit id] [white tile id]\n";
}

int main(int argc, char** argv) {
  if (const auto answered = platform::process::AnswerHelpOrVersion(argc, argv, "orbanth-sensor-tables", kUsage)) {
    return *answered;
  }
  if (argc < 2 || argv[1][0] == '-') {
    std::fputs(kUsage, stderr);
    return 2;
  }
  tools::SensorTableOptions options;
  if (argc > 2) options.unit_id = argv[2];
  if (argc > 3) options.white_tile_id = argv[3];
  if (!tools::WriteSensorTables(argv[1], options)) {
    std::fprintf(stderr, "could not write the tables into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
