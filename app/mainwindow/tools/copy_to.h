#pragma once
// Copy To: everything stored for one work (its target records, its 100 candidates, its ten
// history steps and their sample images) copied record by record, byte for byte, into
// another work number of the same work files. Every main window's Copy To uses it.

#include <optional>
#include <string>

#include "platform/ui/dialog.h"

namespace app {

struct CopyToResult {
  bool ok = false;
  std::string message;  // the failure's message box text; empty when ok
};

// Copies work `source` onto work `destination` (0..199) and loads the destination's
// target data into memory. The first record file that fails ends the copy with its
// group's message (records copied before stay copied); a record the source file does not
// hold whole fails as a read. A sample image that does not load is not copied, and the
// destination's own image of that view is removed. Shows no box itself.
CopyToResult CopyWorkTo(int source, int destination);

// How a window's Copy To asks and answers.
struct CopyToPrompts {
  // The Yes/No question before the copy, with the destination's number (from 1) in it twice.
  const char* question = "This data copy to Number %d. Previous Number %d data will be over writed. Are you OK?";
  bool say_completed = false;     // "Copy Completed." after a copy
  bool failure_as_error = false;  // the failure's message box carries the error icon
};

enum class CopyToOutcome { kNotCopied, kCopied, kFailed };

// Copy To once the window has picked `destination` (nullopt: nothing picked): a work number
// is asked about in `window` and, on Yes, work `source` is copied onto it; a failure's message
// is shown. Anything else copies nothing and asks nothing.
CopyToOutcome AskAndCopyWork(platform::ui::Dialog& window, int source, std::optional<int> destination,
                             const CopyToPrompts& prompts = {});

}  // namespace app
