#pragma once
// Command handlers: (caller's text, 500-byte reply, capacity) -> result code.

#include <string>
#include <string_view>

namespace sensorlib {

using Handler = int (*)(std::string_view command, char* reply, int capacity);

int HandleCommandCAL(std::string_view, char*, int);
int HandleCommandCPR(std::string_view, char*, int);
int HandleCommandCPS(std::string_view, char*, int);
int HandleCommandIDR(std::string_view, char*, int);
int HandleCommandMES(std::string_view, char*, int);
int HandleCommandSTR(std::string_view, char*, int);
int HandleCommandUZC(std::string_view, char*, int);
int HandleCommandCDR(std::string_view, char*, int);
int HandleCommandCIS(std::string_view, char*, int);
int HandleCommandCIR(std::string_view, char*, int);
int HandleCommandMDR(std::string_view, char*, int);
int HandleCommandUPS(std::string_view, char*, int);
int HandleCommandUPR(std::string_view, char*, int);
int HandleCommandUVC(std::string_view, char*, int);
int HandleCommandPDS(std::string_view, char*, int);
int HandleCommandPDR(std::string_view, char*, int);
int HandleCommandUCR(std::string_view, char*, int);
int HandleCommandUCS(std::string_view, char*, int);
int HandleCommandUSR(std::string_view, char*, int);
int HandleCommandUSS(std::string_view, char*, int);
int HandleCommandUSC(std::string_view, char*, int);
int HandleCommandUKR(std::string_view, char*, int);
int HandleCommandUKS(std::string_view, char*, int);
int HandleCommandEMS(std::string_view, char*, int);
// Continuation halves of UKR ("&") and UKS (39 values).
int ContinueUKR(std::string_view, char*, int);
int ContinueUKS(std::string_view, char*, int);

// The identification run before the first command.
int IdentifyInstrument(char* reply);

// Shared helpers of the handlers.
char At(std::string_view text, std::size_t i);
void PutReply(char* reply, std::string_view text);
std::string JoinValues(const float* values, int count, const char* format);
bool AllFinite(const float* values, int count);
// Up to `max` comma-separated numbers from `text`; the count parsed.
int ParseValueList(std::string_view text, float* out, int max);

}  // namespace sensorlib
