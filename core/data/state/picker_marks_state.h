#pragma once
// The marks of the work pickers that send works to an instrument or delete them: cleared at
// every opening. User-interface thread.

#include <cstdint>

namespace core {

// CZQMasterByk: entries 0 to 99, 1 marked for sending.
extern std::int32_t SendMarks[100];
// CZQMasterRd: 0 pick mode, 1 select mode; and in select mode the marks of works 0 to 199.
extern std::int32_t SelectMode;
extern std::int32_t SelectMarks[200];

}  // namespace core
