#pragma once
// The repair and recompute operations of the configuration dialog over stored data: the
// database search tags and header texts, the sorted database master table, the colorants'
// sub names and costs, colorant names from a CSV file, and the image statistics of the works.
// A record that fails to read is skipped: nothing is written for it.

#include <functional>
#include <string>

namespace database {

// Recomputes the colour tags of the general, private and user sets in turn (leaves
// DBSetSelector at 2).
void RecalculateTagsOfAllSets();

// In the general set, replaces / + * = ! % # $ & " by blanks in header texts 1..4 (text 5
// stays) and refreshes their short copies. The entries changed, or -1 when the set cannot
// be counted. Leaves DBSetSelector at 0.
int ReplaceSpecialCharactersInHeaders();

// Row layouts of the database master table by customer row: 0 layout A, 1 and 18 layout B.
inline constexpr int kMasterLayoutA = 0;
inline constexpr int kMasterLayoutB = 1;
// -1 when the row has no layout.
int MasterLayoutOfCustomerRow(int customer_row);

// Fills the master table from every entry of the current search index in `layout`, sorts
// it by its 60-byte keys with the exchange sort and writes Master\DB_m.dat. The rows
// filled, or -1 when the table could not be written.
int OptimiseDatabaseMaster(int layout);

// Copies every colorant's main name into its sub name and its cost from the cost files.
// -1 ("Please Set Data file Path.") when colorant 0 of the absorption category cannot be read.
int CopyMainNamesToSubNames();
// Cost 1000 to every named colorant and 0 to every other one, then writes the cost files.
// -1 as above.
int ResetColorantCosts();

// The main names of colorants from a CSV file of colorant blocks (cell 3 "A".."D" names the
// category; the block's further lines are skipped). The whole file is checked before any
// colorant is written.
enum class NameCsvResult { kDone, kCannotOpen, kRefused };
struct NameCsvReport {
  NameCsvResult result = NameCsvResult::kDone;
  int named[4] = {};    // colorants named per category
  std::string message;  // for kRefused: what was wrong, with the line
};
NameCsvReport ImportPrimaryNamesCsv(const std::string& path);

// The image statistics of image angle 1 of every work's target and history steps, from their
// sample images: a work without a loadable target image is passed over with its history
// steps; a record that does not read keeps what it holds. Returns the images analysed.
// `progress` (0..100) is only shown.
int RecalculateWorkImages(const std::function<void(int percent)>& progress = {});

}  // namespace database
