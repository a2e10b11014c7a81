#pragma once
// The print dialog: a printer and a number of copies chosen by the user, for the parts that
// print directly to a printer. Tests and unattended runs answer it through an installed
// chooser; a headless program without one gets "cancelled".

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/window.h"

namespace platform::ui {

// The print dialog's option flags, with the framework's values.
constexpr unsigned PD_ALLPAGES = 0x0;
constexpr unsigned PD_SELECTION = 0x1;
constexpr unsigned PD_PAGENUMS = 0x2;
constexpr unsigned PD_NOSELECTION = 0x4;
constexpr unsigned PD_NOPAGENUMS = 0x8;
constexpr unsigned PD_COLLATE = 0x10;
constexpr unsigned PD_PRINTTOFILE = 0x20;
constexpr unsigned PD_PRINTSETUP = 0x40;
constexpr unsigned PD_RETURNDC = 0x100;
constexpr unsigned PD_USEDEVMODECOPIESANDCOLLATE = 0x40000;
constexpr unsigned PD_HIDEPRINTTOFILE = 0x100000;

struct PrintRequest {
  unsigned flags = PD_ALLPAGES | PD_NOPAGENUMS | PD_NOSELECTION | PD_HIDEPRINTTOFILE;
  bool setup_only = false;  // the print set-up dialog
  int copies = 1;
  std::string printer_name{};  // preselected; empty: the default printer
  int min_page = 1, max_page = 1;
  // A host path offered for a PDF file where no printer is installed; empty: the dialog's own.
  std::string default_file{};
};

struct PrintChoice {
  std::string printer_name{};  // as the print system names it
  int copies = 1;
  bool collate = false;
  bool print_to_file = false;
  std::string output_file{};  // with print_to_file: a PDF path
  bool landscape = false;
  int from_page = 0, to_page = 0;  // 0: all pages
  // The paper chosen in the dialog, portrait, in millimetres; 0 where the dialog gives none.
  double paper_width_mm = 0, paper_length_mm = 0;
};

// nullopt when the user cancels.
std::optional<PrintChoice> ChoosePrinter(const PrintRequest& request = {}, Window owner = {});

using PrinterChooser = std::function<std::optional<PrintChoice>(const PrintRequest&)>;
// Replaces the dialog (an empty function restores it).
void InstallPrinterChooser(PrinterChooser chooser);
bool PrinterChooserInstalled();

}  // namespace platform::ui
