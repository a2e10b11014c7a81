#pragma once
// The command-file edition's candidate panels.

namespace core {

// The names shown on the balance line of each paint system (installation data; empty until set).
extern char BalanceColorantCodes[3][7];

}  // namespace core
