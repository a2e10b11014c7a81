#pragma once
// The serial exchange with the instrument: one command, one to three CR-ended answer lines.

#include <cstddef>
#include <string_view>

namespace sensorlib {

// The port of OpenToCmd: 0, or -3 with the failed operation's error number.
int OpenInstrumentLink(int port_index, int rate_code);
int CloseInstrumentLink(int port_index);

// Sends `command` (ending in CR) on the library's port and stores the answer lines, each
// ended by a zero byte, one after another in `answer`. 0, -2 (an "ER" line, which ends the
// exchange), -3 (error number stored) or -25 (line down).
int SerialExchange(std::string_view command, char* answer, std::size_t length);

// Lines the instrument gives for a command text.
int AnswerLineCount(std::string_view command);

}  // namespace sensorlib
