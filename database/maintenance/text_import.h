#pragma once
// The database text import: a tab-separated formula list ("csv\TamberDB.txt" under the data
// folder) into the general set. Phase 1 reads and checks every line against the colorant
// tables and the material limits of its coat type and logs rejected lines in
// "csv\ErroLog.csv"; phase 2 registers every accepted line as step 0 of the entry whose
// header text 3 is the line's unique code, or of a new entry, and logs in
// "csv\ErroLog2.csv". Runs to its end on the calling thread.

#include <cstdint>
#include <string>
#include <vector>

namespace database {

void ImportDatabaseText();

// The coat kind of a coat-type text (exact comparison): 0 two-coat, 1 solid, 2 and 5
// three-coat, 3 candy, 8 multi-layer; -1 for any other text.
int ImportCoatKind(const std::string& text);

// Geometry 0 of a staged spectrum from geometries 1 and 2 at one band.
float DerivedGeometry0(float r1, float r2);

// One accepted line as phase 1 stages it (ids -1 when empty).
struct ImportFormulaRecord {
  std::int32_t absorption_ids[6];
  float absorption_amounts[6];
  std::int32_t metallic_ids[3];
  float metallic_amounts[3];
  std::int32_t pearl_ids[3];
  float pearl_amounts[3];
  std::int32_t flop_ids[3];
  float flop_amounts[3];
  std::int32_t slot_ids[15];
  float slot_amounts[15];
  std::uint8_t slot_layer[15];
  std::uint8_t slot_class[15];
  std::int32_t aux_ids[10];
  float aux_amounts[10];
  std::int32_t coat_code;
};

struct ImportTextRecord {
  std::string line_id;              // field 0 "_" field 1
  std::string name1, name3, name2;  // fields 0, 2 and 1
  std::string coat_text;            // field 166
  std::string unique_code;          // field 231
  std::string status_flag;          // field 232
  std::vector<std::string> codes;   // the line's material codes, base then top (15 kept)
  std::vector<float> amounts;
  std::int32_t coat_kind = -1;
};

struct ImportLine {
  float spectra[6][31];  // reflectance factors, geometry 0 derived
  ImportTextRecord text;
  ImportFormulaRecord formula;
};

// Phase 1 on the lines of an import file (the two header lines included): the accepted
// lines in file order, and the error-log text ("Data Start." ... "Data End.").
std::vector<ImportLine> StageImportLines(const std::string& file_text, std::string& log);

}  // namespace database
