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
//
// The input folder is the other program's: a request is taken as the peer-folder intake
// takes a file (platform/fs/peer_folder.h). Names holding a path separator and folders are
// passed over; a request is read only once it is complete (moved in, or closed and
// unchanged for the settle time); what is no regular file (a FIFO, a link) or is larger than
// any request is answered "2" and set aside; a file that cannot be opened yet waits,
// unanswered, while the requests behind it are served. A request that is answered is kept
// under its mark (platform::fs::TakenName) from its take until its answer is written; one that
// a kill left so is answered "2", with its rows, at the first tick that serves the folder.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/editions/standard/standard_window_access.h"
#include "core/data/records/delimited_text.h"
#include "platform/fs/peer_folder.h"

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

// More than any request holds (72 rows of at most 1 + 11 samples x 10 geometries fields,
// each a number or a short code or text): a larger file is refused, never read whole.
inline constexpr std::size_t kRequestBytesMax = 1 << 20;
// The suffix of a file set aside (no regular file, or too large), so "*.csv" no longer finds it.
inline constexpr const char* kRejectedSuffix = ".rejected";
}  // namespace comm

// A request's text as its rows: LF ends a line, and a CR before it is not part of the line.
// Fields are split at the comma as they stand.
core::DelimitedTable SplitRequestText(std::string_view text);

// The intake of the input folder: its watch and what it told, kept between ticks. Tests set
// its settle time and clock.
platform::fs::PeerIntake& CommunicationIntake();

// The normalised colorant code of a request: trimmed, a four-character code starting with
// '3' loses it, and a three-character code gets one leading space.
std::string NormaliseColorantCode(std::string_view code);

// The work CoatType of a request's coat code ("1S", "2S", "2MP", "3P", "3C"), -1 for others.
int RequestCoatType(std::string_view code);

// Why a request is refused, empty when it can be carried out. Checks the whole table against
// the current measuring conditions and colorant tables without changing anything.
std::string CheckCommunicationRequest(const core::DelimitedTable& rows);

}  // namespace app
