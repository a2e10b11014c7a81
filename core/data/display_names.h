#pragma once
// Small shared texts: the display name of the current work's coat type and the first line
// of the update information file.

#include <string>

namespace core {

// The coat-type group (0..6) of the current work and its name (Japanese with language 5);
// -1 for a coat type outside the table, leaving `text` unchanged.
int CoatTypeDisplayName(std::string& text);

// The first line of "%s\KVRUpdate.txt" under the data folder, trimmed; empty when the
// file does not exist.
std::string ReadUpdateInfoText();

}  // namespace core
