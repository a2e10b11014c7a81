// Writes a plausible set of the colour-sensor library's data files:
//   orbanth-sensor-tables <folder> [unit id] [white tile id]
#include <cstdio>

#include "tools/sensor_tables/sensor_tables.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <folder> [unit id] [white tile id]\n", argv[0]);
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
