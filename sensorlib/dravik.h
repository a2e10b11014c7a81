#pragma once
// The colour-sensor command library libdravik.so: a CM-3600d (or CM-3300d) behind three
// calls and a text protocol of three-letter commands. Plain C, 32-bit integers and 8-bit
// texts only; calls must not overlap (the library has no locks and no threads).
//
//   OpenToCmd(port, baud)   port 1..99 (COM1..COM99, mapped through ORBANTH_COM<n>),
//                           baud 1200, 2400, 4800, 9600 or 19200; 0, or -3.
//   SendToCmd(command, reply, length)
//                           runs one command ("IDR", "CPS,01,4,0,999,0", "MES", "MDR,00", ...);
//                           the reply ("OK00[,...]", "ERnn" or "&") is copied with its
//                           terminator when it fits in `length` bytes, else exactly `length`
//                           bytes. 0 done, -1 done with a warning, -2 refused, -3 communication
//                           failure, -4 data-file failure, -25 line down.
//   CloseToCmd(port)        0, or -3.
//
// This project's own addition:
//   DravikSetReporter(reporter)
//                           installs the host's way of showing the library's error texts
//                           (in place of a message box); nullptr removes it. Without a
//                           reporter, and in error-output mode 2, the text goes to the
//                           library's log file.
//
// The data folder is "cm3600/" beside the library file, or the folder the environment's
// DRAVIK_DATA_FOLDER names when the library is loaded. DRAVIK_LINE_TIMEOUT_MS (default 30000)
// bounds the wait for one answer line and the retries of an instrument that is not ready.

#ifdef __cplusplus
extern "C" {
#endif

#if defined(DRAVIK_BUILDING_LIBRARY)
#define DRAVIK_EXPORT __attribute__((visibility("default")))
#else
#define DRAVIK_EXPORT
#endif

typedef void (*DravikReporter)(const char* text);

DRAVIK_EXPORT int OpenToCmd(int port, int baud);
DRAVIK_EXPORT int SendToCmd(const char* command, char* reply, int length);
DRAVIK_EXPORT int CloseToCmd(int port);
DRAVIK_EXPORT void DravikSetReporter(DravikReporter reporter);

#ifdef __cplusplus
}
#endif
