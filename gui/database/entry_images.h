#pragma once
// The sample images and measurements of the entry editor's working copy: the four images
// of each side that MeasureType provides, held in memory as their files' bytes (so any image
// kind, the spectral-image file too, travels unchanged), their files in the database set or
// in the temporary view set, replacing a side's measurement through the measurement window,
// and copying one side onto the other.

#include <cstdint>
#include <functional>
#include <string>

#include "gui/database/entry_editor_core.h"

namespace gui::database {

inline constexpr int kTargetSide = 0, kTrialSide = 1, kSubstrateSide = 2;
inline constexpr int kDatabaseFileSet = 0, kViewFileSet = 1;
inline constexpr int kImageLoad = 0, kImageSave = 1, kImageDelete = 2, kImageLoadAcross = 3;

// The view code (BuildSampleImagePath's suffix) of image 0..3 under a MeasureType; -1 where
// the type provides no such image.
int EntryImageView(int measure_type, int image);

// The file of one image of a side in a file set (the database set of EditedEntryNumber and
// EditedStepIndex in DBSetSelector's folder, or the view files); empty for none.
std::string EntryImagePath(int file_set, int side, int image);

// Load, save, delete or load across (this side's files into the other side) every image of
// `side` that MeasureType provides; each path used is kept as that image's last path. Saving
// writes every loaded image and deletes the file of an image that is not loaded, so the
// set on disk shows what the side holds. False when a save or delete failed.
bool ManageEntryImages(EntryEditBuffer& edit, int operation, int file_set, int side);

// "COPY FROM TRIAL" (from kTrialSide) and "COPY FROM TARGET" (from kTargetSide): spectra,
// L*a*b*, image statistics, value list, texture values and the images of one side become the
// other's; the receiving side's images go to its view files. The substrate stays.
void CopyEntrySide(EntryEditBuffer& edit, int from_side);

// Replaces a side's measurement (target, trial or substrate): puts the side's data into the
// measurement result as the database edit's measurement and runs `window` (the measurement
// window, which answers its result). On IDOK the side takes the result back, target and
// trial their L*a*b* recomputed and their images from the view files; otherwise the side is
// unchanged and its view files are removed. The answer of `window`.
int MeasureEntrySide(EntryEditBuffer& edit, int side, const std::function<int()>& window);

// The images at opening: both sides from the entry's database files (`image_mode` 0) or from
// the view files (1).
void OpenEntryImages(EntryEditBuffer& edit, int image_mode);
// The images at OK: mode 0 writes both sides to the entry's database files and removes the
// view files, mode 1 writes them to the view files. False when a file could not be written.
bool SaveEntryImages(EntryEditBuffer& edit, int image_mode);
// The images at Return: the view files are removed.
void DiscardEntryViewImages(EntryEditBuffer& edit);

// The accuracy check's input from the working copy: target, trial and substrate spectra, the
// header texts in record order, the image bands, the formula and the coat code.
void FillAccuracyFromEntryEdit(const EntryEditBuffer& edit);

}  // namespace gui::database
