#pragma once
// Maintenance operations over the general set that serve one paint line (its colour codes
// are kept in header text 2): bringing instrument measurements into stored entries and
// reporting on the set, with small helpers that such work builds on. Reports go to the
// user operation log; the limit checks write to the diagnostic output.

#include <string>
#include <vector>

namespace database {

using TextTable = std::vector<std::vector<std::string>>;

// 1 when the folder could be listed (also when empty), 0 otherwise. Adds the sub-folders
// (full paths with `fullPath`, else their names); names beginning with '.' are skipped.
int ListSubfolders(const std::string& folder, std::vector<std::string>& list, int fullPath);

// Updates step 0 of the entries of the hits in DBHitTable from the measure-data set record
// in memory. Returns the number of entries updated.
int UpdateActualFromMeasurement(const std::string& maker, const std::string& vorCode, const std::string& colourCode,
                                const std::string& imageBasePath, int twoLayerCheck);
// Promotes the measured step of every marked entry ("BYK-MACI KVR") to the entry's target.
void UpdateTargetFromActual();
// Logs and shows the longest 512-character extra text of the set.
void FindLongestExtraText();
// Logs the reference instrument of every colour code of the set.
void ReportColourCodeSources();
// Logs for each colour code of `codes` whether the set holds it as a deleted step, and
// shows the count. The paint line supplies its list.
void CheckListedCodesDeleted(const std::vector<std::string>& codes);

// The first row whose column 3 is `key`: out receives columns 0, 5, 1, 2 and 4. 1 found.
int FindMasterRowByKey(const TextTable& table, const std::string& key, std::string (&out)[5]);
// The formula rows of `key` (column 0): layer 1 from the first row when its column 1 is
// "1", layer 2 from the next row when it carries the key and "2". 1 found.
int FindMasterFormulaRows(const TextTable& table, const std::string& key, int& twoLayers, std::string (&codes1)[15],
                          float (&amounts1)[15], std::string (&codes2)[15], float (&amounts2)[15]);

// Material-count limits of a formula (kind 0 two-coat, 1 solid): 1 within the limits,
// 0 over a group limit, -1 over a total limit.
int CheckSingleLayerMaterialCounts(int kind, const std::string& id, const std::string (&codes)[15],
                                   const float (&amounts)[15]);
// One layer's material counts as the limit logs write them: "[CL=..,EM=..,EP=..,FF=..,AX=..]".
std::string MaterialCountsText(const std::string (&codes)[15], const float (&amounts)[15]);
// The same for two layers (kind 2 three-coat, 3 candy, 104 slot form).
int CheckTwoLayerMaterialCounts(int kind, const std::string& id, const std::string (&baseCodes)[15],
                                const float (&baseAmounts)[15], const std::string (&topCodes)[15],
                                const float (&topAmounts)[15]);

// 1 when a used position names a metallic or pearl colorant.
int HasEffectColorant(const std::string (&codes)[15], const float (&amounts)[15]);
// 1 when some colorant name begins with the code.
int IsKnownColorantCode(const std::string& code);

}  // namespace database
