#pragma once
// The upload of the private database set and the start of the updater for the weighing
// edition's network dialog. The updater is run from where it is installed with argument
// vectors only: a start that hands over a log-in first runs "--store-credentials <server
// code>" with the customer id and the password on its standard input (one a line; it keeps
// them sealed), then the update itself with its four arguments (server code, mode, paint
// type, data folder). No secret is ever on a command line.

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

// What differs between the editions that start the updater: the server code, the edition
// folder that holds the updater, and the title of the error boxes.
struct UpdaterEdition {
  std::string server_code;
  std::string folder;
  std::string title;
};
// The weighing edition's: "WPX", "TL_WPX", WeighingEditionProductName.
UpdaterEdition WeighingUpdaterEdition();

// The installed updater: "<DataFolder>\<folder>\", then "C:\Corvane\<folder>\", then the
// folder of this program, each as "KVRUpdate.exe" or "kvrupdate"; nullopt when none is executable.
std::optional<std::string> FindInstalledUpdater(const UpdaterEdition& edition = WeighingUpdaterEdition());

// The updater has no place for the group id: only the customer id and the password go.
struct UpdaterCredentials {
  std::string customer_id;
  std::string password;
};

inline constexpr const char* kUpdaterServerCode = "WPX";

// What a start hands the updater (for the tests).
struct UpdaterLaunch {
  std::string program;                            // host path
  std::vector<std::string> credential_arguments;  // "--store-credentials", the server code
  std::string credential_input;                   // customer id and password, one a line
  std::vector<std::string> arguments;             // of the update run, after the program
};
// The launch of mode 'U' (upload) or 'R' (update); nullopt after the error box (unknown paint
// type or no installed updater). An empty `paint_type` is PaintTypeOfDataFolder().
std::optional<UpdaterLaunch> PrepareUpdater(char mode, const UpdaterCredentials& credentials,
                                            const UpdaterEdition& edition = WeighingUpdaterEdition(),
                                            const std::string& paint_type = {});
// Hands over the credentials (waiting for that run, bounded), then starts the update in the
// temporary folder without waiting for it. False after an error box.
bool StartUpdater(char mode, const UpdaterCredentials& credentials,
                  const UpdaterEdition& edition = WeighingUpdaterEdition(), const std::string& paint_type = {});
// The same for an update that logs in with what the updater keeps for the server: no
// credential run, so the updater's own log-in is never replaced.
std::optional<UpdaterLaunch> PrepareUpdaterOwnLogin(char mode, const UpdaterEdition& edition,
                                                    const std::string& paint_type = {});
bool StartUpdaterOwnLogin(char mode, const UpdaterEdition& edition, const std::string& paint_type = {});

// Upload step before the start: stamps the stored customer name into every entry of the
// private set. False, after its message, when the stored customer id or password is empty
// or the set holds no entry.
bool StampPrivateSetForUpload();

}  // namespace database
