#pragma once
// The composition root: every service a lower folder asks of a higher one is installed
// here, once, before anything else runs. main() calls it first; so do the test programs
// that link the program's library.

namespace app {

void InstallServices();

}  // namespace app
