#pragma once
// The X-Rite MA-98 (four modes, models 15 to 18) and MA-91 (27) over the USB link: the result
// curves of the last measurement, a measurement the program starts, and the instrument's last
// result. User-interface thread, or the reader thread while the instrument triggers.

#include <stop_token>
#include <string_view>

namespace instruments {

using Ma98Rows = double[20][31];

// The geometry names of a model's result list (empty for a model without one) and the rows a
// slot takes, in slot order (at most ten).
int Ma98GeometryNames(int model, const char* const** names);
int Ma98SlotRows(int model, const int** rows);

// The reply's second word as a hexadecimal status; -1 when it has none.
int Ma98ReplyStatus(std::string_view reply);

// 1 when every row of the model's list was read (rows not read are 0), 0 on a failure (after
// "MA98 Measure Recieve Error.") or for a model without a list. The link must be open.
int Ma98ReadResults(Ma98Rows& rows, std::stop_token stop = {});
// 0 success, -1 failure (after its message); slot 0..6, or 7 for the measurement result.
int Ma98Measure(int slot);
// 0 success (the caller marks the slot), -1 failure; slot 0..6.
int Ma98ReadLastResult(int slot);

// The MA-91's five curves from its three (rows 2, 3, 4 hold them): rows 1 and 5 extrapolated
// in the absorbance domain.
void DeriveMa91Rows(Ma98Rows& rows);

}  // namespace instruments
