#pragma once
// What the system's code relies on from the Windows C runtime.

namespace platform::crt {

// The runtime's rand(): a linear congruential generator with a 15-bit result, so random
// draws repeat the sequences the system was tuned with. Like that runtime, each thread has
// its own state, starting as if seeded with 1.
constexpr int CRT_RAND_MAX = 0x7FFF;

void CrtSrand(unsigned seed);
int CrtRand();  // 0 .. CRT_RAND_MAX

}  // namespace platform::crt
