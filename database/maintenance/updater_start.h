#pragma once
// The upload of the private database set and the start of the updater for the weighing
// edition's network dialog. The updater is started from where it is installed with an
// argument vector (server code, mode, paint type, data folder); the customer id, password
// and group id reach it on its standard input, one a line, never on its command line.

#include <optional>
#include <string>
#include <vector>

namespace database {

// Installation data: paint-system folder names (the last component of DataFolder, compared
// without regard to case) and their three-letter paint-type codes.
struct PaintTypeEntry {
  std::string folder;
  std::string code;
};
extern std::vector<PaintTypeEntry> PaintTypeTable;
// "" when the folder is not in the table.
std::string PaintTypeOfDataFolder();

// The product name the updater's error boxes carry.
extern std::string WeighingEditionProductName;

// The installed updater: "<DataFolder>\TL_WPX\", then "C:\Corvane\TL_WPX\", then the folder
// of this program, each as "KVRUpdate.exe" or "kvrupdate"; nullopt when none is executable.
std::optional<std::string> FindInstalledUpdater();

struct UpdaterCredentials {
  std::string customer_id;
  std::string password;
  std::string group_id;  // replaced by "U000" unless it begins with "U"
};

// What a start hands the updater (for the tests and the log).
struct UpdaterLaunch {
  std::string program;                    // host path
  std::vector<std::string> arguments;     // after the program
  std::string standard_input;             // the credentials, one a line
};
// The launch of mode 'U' (upload) or 'R' (update); nullopt after the error box (unknown paint
// type or no installed updater).
std::optional<UpdaterLaunch> PrepareUpdater(char mode, const UpdaterCredentials& credentials);
// Prepares and starts it in the temporary folder without waiting. False after an error box.
bool StartUpdater(char mode, const UpdaterCredentials& credentials);

// Upload step before the start: stamps the stored customer name into every entry of the
// private set. False, after its message, when the stored customer id or password is empty
// or the set holds no entry.
bool StampPrivateSetForUpload();

}  // namespace database
