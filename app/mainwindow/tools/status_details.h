#pragma once
// The detail texts that follow a status line in both command protocols (the command file and
// the command folder), by detail number 1..9; 0 has none.

namespace app {

inline constexpr const char* kStatusDetailTexts[10] = {"",
                                                       "=command invalidate",
                                                       "=Spectrophotometer connection error",
                                                       "=Spectrophotometer communication error",
                                                       "=Spectrophotometer memory empty",
                                                       "=Spectrophotometer read data empty",
                                                       "=Search Data Nothing",
                                                       "=No Candidate Reflectance",
                                                       "=No History Reflectance",
                                                       "=No Target Reflectance"};

}  // namespace app
