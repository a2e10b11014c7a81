// The library's exported functions. Everything else in the library is hidden.

#include <dlfcn.h>

#include <string>

#include "sensorlib/dravik.h"
#include "sensorlib/library/commands.h"
#include "sensorlib/library/state.h"

namespace {

// Asks the dynamic loader which file holds this very function, which gives the library's path and
// not the program's. The final slash is kept: "/opt/x/lib.so" gives "/opt/x/".
std::string OwnFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&OwnFolder), &info) == 0 || !info.dli_fname) return "./";
  std::string path = info.dli_fname;
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

// Runs while the library is being loaded, so the instance is set up before a host that uses dlopen
// can call an export.
__attribute__((constructor)) void LoadLibrary() { sensorlib::InitLibraryInstance(OwnFolder()); }

}  // namespace

extern "C" {

DRAVIK_EXPORT int OpenToCmd(int port, int baud) { return sensorlib::DoOpenToCmd(port, baud); }

DRAVIK_EXPORT int SendToCmd(const char* command, char* reply, int length) {
  return sensorlib::DoSendToCmd(command, reply, length);
}

DRAVIK_EXPORT int CloseToCmd(int port) { return sensorlib::DoCloseToCmd(port); }

// Keeps the bare pointer, so the function must stay loaded until it is replaced or removed.
DRAVIK_EXPORT void DravikSetReporter(DravikReporter reporter) { sensorlib::State().reporter = reporter; }

}  // extern "C"
