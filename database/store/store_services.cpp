/*
 * Holds one copy of the service table; each installation replaces it whole, null members included.
 */
#include "database/store/store_services.h"

namespace database {

namespace {
DatabaseServices Installed;
}

void InstallDatabaseServices(const DatabaseServices& services) { Installed = services; }
const DatabaseServices& InstalledDatabaseServices() { return Installed; }

}  // namespace database
