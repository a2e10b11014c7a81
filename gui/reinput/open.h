#pragma once
// The re-input dialogs the main windows open.

#include <string>

namespace core {
struct ReinputSlotExchangeRecord;
}  // namespace core

namespace gui::reinput {

// A check of the committed slots before OK closes (the caller's layout); it answers the
// message to show, empty when the slots fit.
using ReinputSlotCheck = std::string (*)(const core::ReinputSlotExchangeRecord&);

// The openers' calls: each runs its dialog modally and returns IDOK or IDCANCEL.
int RunReinput();
int RunReinputConvert();
int RunReinputThree();
int RunReinputCandy();
int RunReinputSlots();
int RunEditionReinput();
int RunEditionReinputThree();
int RunEditionReinputSlots(ReinputSlotCheck check = nullptr);
// The other-materials dialog on core::ReinputExchange and core::ReinputAuxArgs as the caller
// filled them, for a stored formula: the work's appending correction plays no part.
int RunStoredFormulaAux();

}  // namespace gui::reinput
