// A stand-in for the outside programs that the CG output starts (the converter, the
// layered-material tool) in tests: records its arguments in <program>.args, one a line, and
// ends with the exit code found in <program>.exit (0 when there is none).
#include <unistd.h>

#include <climits>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  char self[PATH_MAX] = {};
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  const std::string program = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : std::string(argv[0]);
  {
    std::ofstream args(program + ".args", std::ios::trunc);
    for (int i = 1; i < argc; ++i) args << argv[i] << '\n';
  }
  int code = 0;
  std::ifstream exit_file(program + ".exit");
  exit_file >> code;
  return code;
}
