#pragma once
// Routines of the store that work over a whole set: the header-text lists of the general
// set, and maintenance of header texts, folders, the second index file and formula layers.

#include <cstdint>
#include <string>

namespace database {

// Mode 0 writes "Information\DBMasterInfo.txt" with one line per indexed step that is not
// deleted; mode 1 writes one line per distinct pair of the texts that the two selectors
// name (0 text 3, 1 text 1, 2 text 2, 3 text 4, 4 text 5), sorted; mode 2 fills the five
// key columns of DBMasterTable and writes no file. 0, or -1 when a file fails.
int WriteDatabaseMasterInfo(int mode, int firstSelector, int secondSelector);

// Written by mode 2 of the master information: the row counts of the five key columns it
// fills in the data model's
// DbMasterTable (keys of 12 characters at row offsets 0, 13, 26, 39 and 52).
extern std::int32_t DBMasterColumnCounts[5];

// Moves the five header texts of every entry of the current set: text k goes to text
// mapping[k] (0..4; other values drop it).
void RearrangeHeaderTexts(const std::int32_t (&mapping)[5]);

// The folders of AppendFolderDatabase: the source and the destination database folder
// (each the folder that holds DBT.dat ...). Set by the caller; empty by default.
extern std::string AppendSourceFolder;
extern std::string AppendDestinationFolder;
// Appends step 0 of every entry of the source folder to the destination folder. 0, or -1
// when either set is empty or cannot be counted.
int AppendFolderDatabase();

// Record `entry` of the current set's DBT2.dat through the index buffer: op 0 read, op 1
// write. 0, or -1.
int AccessSecondIndexRecord(int op, int spare1, int entry, int spare2);
int AccessSecondIndexFile(int op, const std::string& path, int entry);

// A formula in grouped form with its layer flags and class codes, and the 15-slot form.
struct LayerSplitFormula {
  std::int32_t absorption_ids[6];
  double absorption_amounts[6];
  std::int32_t metallic_ids[3];
  double metallic_amounts[3];
  std::int32_t pearl_ids[3];
  double pearl_amounts[3];
  std::int32_t flop_ids[3];
  double flop_amounts[3];
  std::int32_t layer_flags[15];
  std::int32_t class_codes[15];
};
struct SlotList {
  std::int32_t ids[15];
  double amounts[15];
};
// Direction 0 copies `in` into `out` (kind 4 also into the 15-slot list), direction 1
// back; both set the layer totals by kind (0 two-coat, 1 solid, 2 three-coat, 3 candy,
// 4 slot form). Other kinds and directions copy nothing and leave both totals 0.
void SplitFormulaLayers(LayerSplitFormula& in, LayerSplitFormula& out, SlotList& slots, double& layer1Total,
                        double& layer2Total, int direction, int kind);

}  // namespace database
