#pragma once
// The words of the BYK instrument dialogs that outlive them.

#include <atomic>

namespace core {

// The BYK 3's values the two buttons send (each opening starts from 2 and 10).
extern int Byk3Averages;
extern int Byk3MaximumReadings;

// The BYK-mac's waits of a run, in percent of the instrument's (tests shorten them).
inline std::atomic<unsigned> BykMacWaitPercent{100};

}  // namespace core
