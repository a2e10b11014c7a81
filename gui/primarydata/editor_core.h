#pragma once
// The record life cycle of the primary-data editor, without a window: which colorant is on
// show, and what Save, Data Clear and Default do to its buffers and files. The window calls
// these and repaints; the tests drive them directly.

namespace gui::primarydata {

inline constexpr int kColorantKinds = 4;
inline constexpr int kLastColorantNumber = 99;

// Status panel codes.
enum StatusCode { kStatusBlank = 0, kStatusSaved = 1, kStatusCleared = 2, kStatusWorking = 3 };
// The status panel's text of a code, "" for blank or an unknown code.
const char* StatusText(int code);

// The editor as it opens: kind 0, number 0, mode 0, image angle and toggle 0, colorant 0 of
// the absorption kind read.
void OpenEditor();

// Reads the colorant on show into the buffers and the colorant tables; false when a file
// could not be read (the read has then emptied that buffer).
bool ReloadColorant();

// A kind button: the kind, number 0, mode 0, record read (also for the kind on show).
// A kind outside 0..3 changes nothing.
void SelectKind(int kind);

// "Prev." (-1) and "Next" (+1): false, and nothing read, at the ends 0 and 99.
bool StepColorant(int delta);
// A colorant number chosen elsewhere (picker, check window); false when it is the one on
// show or outside 0..99.
bool GoToColorant(int number);

// A mode button: false when the mode is already set (nothing to redraw).
bool SetPanelMode(int mode);

// Writes every buffer of the colorant on show and reads it back. Any write leaves the optical
// constants out of date, so BaseDataReady is cleared whether or not the write succeeded.
// True only when the write succeeded; after a failed write the buffers keep the edits.
bool SaveColorant();

// Zeroes the kind's buffers ("Parent" -1), writes the empty colorant at once and reads it
// back (also after a failed write, so the window shows what the files hold); true when the
// write succeeded.
bool ClearColorant();

// "Data Copy": stores the buffers of the colorant on show (unsaved edits included) as
// colorant `target` of the same kind and copies its sample pictures (IPM007_*.bmp to
// IPM012_*.bmp). Copying onto the colorant's own number stores the record only: a picture is
// never copied onto itself. True when the record was written.
bool CopyColorantTo(int target);

}  // namespace gui::primarydata
