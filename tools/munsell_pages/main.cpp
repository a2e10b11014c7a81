// munsell_pages: writes the Munsell renotation pages that the colour science reads.
//
//   munsell_pages [--root DIR] REAL_DAT [FOLDER]
//
// REAL_DAT is the 1943 renotation table (real.dat of the Debian package r-cran-munsell,
// fetch_real_dat.sh gets it); FOLDER defaults to C:\Corvane\Information\Munsell under the
// drive root (--root, else $ORBANTH_ROOT, else ~/.local/share/orbanth).

#include <cstdio>
#include <string>
#include <vector>

#include "core/colour/munsell_tables.h"
#include "platform/fs/fs.h"
#include "platform/process/program_info.h"
#include "tools/munsell_pages/munsell_pages.h"

int main(int argc, char** argv) {
  if (const auto answered = platform::process::AnswerHelpOrVersion(
          argc, argv, "munsell_pages", "usage: munsell_pages [--root DIR] REAL_DAT [FOLDER]\n")) {
    return *answered;
  }
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--root" && i + 1 < argc) {
      platform::fs::SetDriveRoot(argv[++i]);
    } else {
      args.push_back(arg);
    }
  }
  if (args.empty() || args.size() > 2) {
    std::fputs("usage: munsell_pages [--root DIR] REAL_DAT [FOLDER]\n", stderr);
    return 2;
  }
  const std::string folder = args.size() == 2 ? args[1] : std::string(core::kMunsellFolder);

  std::string error;
  const auto samples = tools::ReadRenotationData(args[0], &error);
  if (!samples) {
    std::fprintf(stderr, "munsell_pages: %s\n", error.c_str());
    return 1;
  }
  const tools::MunsellPageSet c_pages = tools::BuildIlluminantCPages(*samples);
  const tools::MunsellPageSet d65_pages = tools::AdaptPagesToD65(c_pages);
  if (!tools::WriteMunsellPages(folder, c_pages, d65_pages)) {
    std::fprintf(stderr, "munsell_pages: cannot write the pages into %s\n", platform::fs::HostPath(folder).c_str());
    return 1;
  }
  std::printf("munsell_pages: %zu samples, 20 pages written to %s\n", samples->size(),
              platform::fs::HostPath(folder).c_str());
  return 0;
}
