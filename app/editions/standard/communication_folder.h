#pragma once
// The standard window's communication folder: another program drops a comma-separated request
// for one work into the input folder; the window stores what it carries into the work, runs the
// search, correction or calculation it asks for and answers with the request table, its result
// code filled in and one block of columns per result, under the same name in the output folder.
//
// A request is read and checked whole before anything of the work changes: a request that
// cannot be carried out is answered with "2" and leaves the work as it was. The trial count,
// the slots of each trial and the header texts are bounded by the tables they go into. The
// result code follows how the calculation ended: "1" only when what was asked for ran and
// ended well, "0" when it did not end in time, "2" otherwise.

#include <string>
#include <string_view>
#include <vector>

#include "app/editions/standard/standard_window_access.h"
#include "core/data/records/delimited_text.h"

namespace app {

// Request rows.
namespace comm {
inline constexpr int kKindRow = 2;
inline constexpr int kOptionRow = 3;
inline constexpr int kWorkRow = 4;
inline constexpr int kResultRow = 5;
inline constexpr int kHeader4Row = 6;
inline constexpr int kHeader2Row = 7;
inline constexpr int kCoatRow = 9;
inline constexpr int kHeader3Row = 10;
inline constexpr int kLabelRow = 11;
inline constexpr int kFirstSpectrumRow = 16;
inline constexpr int kLightnessRow = 47;
inline constexpr int kSiRow = 50;
inline constexpr int kSaRow = 51;
inline constexpr int kSgRow = 52;
inline constexpr int kGRow = 53;
inline constexpr int kFirstAbsorptionRow = 54;  // 54..59
inline constexpr int kFirstMetallicRow = 60;    // 60..62
inline constexpr int kFirstPearlRow = 63;       // 63..65
inline constexpr int kFirstFlopRow = 66;        // 66..69: flop control or additive
inline constexpr int kTotalsRow = 70;
inline constexpr int kBatchRow = 71;
inline constexpr int kRequestRows = 72;  // rows 0..71 must exist: the answer writes into them

// Request kinds (row 2). kNoKind: the request has no row 2.
inline constexpr int kNoKind = -1;
inline constexpr int kStoreOnly = 0;
inline constexpr int kSearch = 1;
inline constexpr int kSearchAndCorrect = 2;
inline constexpr int kCorrectNextTrial = 3;
inline constexpr int kCalculate = 4;

// Result codes (row 5, field 1).
inline constexpr std::string_view kDone = "1";
inline constexpr std::string_view kTimedOut = "0";
inline constexpr std::string_view kRejected = "2";

inline constexpr int kWaitMs = 600000;
inline constexpr int kMaxResults = 20;
}  // namespace comm

// The normalised colorant code of a request: trimmed, a four-character code starting with
// '3' loses it, and a three-character code gets one leading space.
std::string NormaliseColorantCode(std::string_view code);

// The work CoatType of a request's coat code ("1S", "2S", "2MP", "3P", "3C"), -1 for others.
int RequestCoatType(std::string_view code);

// Why a request is refused, empty when it can be carried out. Checks the whole table against
// the current measuring conditions and colorant tables without changing anything.
std::string CheckCommunicationRequest(const core::DelimitedTable& rows);

}  // namespace app
