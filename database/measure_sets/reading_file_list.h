#pragma once
// The reading-file list: which of a measurement folder's entries are recognised files of the
// thirteen kinds (spectral and image data of the instruments, microscope images, TOPS) and
// which of them the opener reads (core/data/state/measured_lists.h, ReadingFileList).

#include <string_view>

namespace database {

// The category (0..12) of an entry by its exact name, -1 when it is not recognised.
int FileCategoryOf(std::string_view name);

// Opening: every entry's category; recognised entries are read and their categories on.
void SortFolderFileList();
// A category's switch flips; every recognised entry is read when its category is on.
void ToggleFileCategory(int category);

}  // namespace database
