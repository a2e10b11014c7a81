#pragma once
// The BYK-Gardner micro TRI instruments (models 33, 34 tricolor; 41, 42 effect) through the
// maker's library "BYKCommunication.dll": one process-wide connection over USB or TCP/IP,
// XML commands for readings, the list of stored readings, the job list and deleting the
// memory, and the two sparkle pictures of an effect reading. User-interface thread only.

#include <string>
#include <vector>

#include "core/data/state/vendor_readings.h"

namespace instruments {

// The access key the maker issues for the installation, passed unchanged to the library.
extern std::string BykAccessKey;

// Mode 0 connect (up to ten attempts), 1 disconnect, 2 check the open connection; another
// mode returns 1. 1 success, 0 failure ("Init Fail." when the library cannot start, which
// is also the answer when the library is missing).
int BykXmlConnection(int mode);
// The connection name in use ("USB0", "TCPIP<n>").
std::string BykXmlConnectionName();
// Forgets the bound library and the connection (tests bind another).
void UnloadBykCommunication();

// Slot 0..6, 7 the measurement result, -1 deletes every stored reading. Number -1 a new
// reading, 0 the newest stored, n the n-th stored. `images` fetches the two pictures of an
// effect reading. 0; -1 bad slot; -2 number beyond the stored readings; -4 no connection;
// -5 no data.
int BykXmlMeasure(int slot, int number, int images);
int MeasureBykXml(int slot, int number);
// The stored readings' names and ids; their count, or -4.
int BykXmlRetrieveMeasurementIds(std::vector<std::string>& names, std::vector<std::string>& ids);
// At most 20 stored readings into `list`; flags: names, dates, times, values. The count,
// -1 when none is stored, -4 no connection.
int BykXmlReadStoredMeasurements(core::InstrumentMemoryList& list, const int (&flags)[4]);
// Names of up to 20 characters; 0, -1 above 20 names, -4.
int BykXmlSendJobList(const char (*names)[21], int count);
int BykXmlDeleteAllMeasurements();
// Mode 0 the averaging count (1..5), 1 the maximum of stored readings (1..700). 0, -1 out of
// range, -4 no connection.
int BykXmlSetUserSettings(int value, int mode);
// One picture of a reading into the image buffer and its store file; 0 or -1.
int BykXmlFetchImage(int memory_index, int image, int record_id, float exposure_time);

}  // namespace instruments
