#pragma once
// The editor's bulk fills of the primary data from text files: the recipe import (comma
// separated, records of every kind) and the name load of one kind (tab separated). Each
// record is read, changed in the fields the file gives and written straight back. The files
// are outside input: names and fields are bounded, record numbers stop at 99, and a record
// whose stored data could not be read is skipped rather than overwritten.

#include <string_view>

namespace gui::primarydata {

// Imports the recipes of `text` (the file's whole content); the number of records written.
int ImportPrimaryRecipes(std::string_view text);

// Loads names, sub names and infos of `kind` from `text`; the number of colorants written.
// A list of more than 100 lines says "Data size is too large." and stores nothing.
int LoadColorantNames(int kind, std::string_view text);

}  // namespace gui::primarydata
