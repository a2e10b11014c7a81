#pragma once
// Scripted BYK-Gardner devices behind the stand-ins of the maker's libraries: each answers
// the byte or XML commands it was given recorded answers for, and keeps what the program
// sent. Constructing one maps the library's Windows name to the stand-in's file and installs
// the device there; destroying it takes both back, so the library counts as missing again.

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/dynlib/dynlib.h"
#include "platform/vendor/standin_hooks.h"

namespace instruments::sim {

// Bytes as the tests write them: "FF 23 00 04 00".
std::string HexBytes(const std::uint8_t* bytes, int length);
// 31 tab-separated percent values, all `percent` ("%.4f"); `count` values when given.
std::string BykPercentList(double percent, int count = 31);

// A device on bykusbcom.
class ScriptedBykUsb {
 public:
  explicit ScriptedBykUsb(const std::filesystem::path& standin);
  ~ScriptedBykUsb();
  ScriptedBykUsb(const ScriptedBykUsb&) = delete;
  ScriptedBykUsb& operator=(const ScriptedBykUsb&) = delete;

  bool installed() const { return library_.has_value(); }

  void SetDeviceList(std::string list, int count);
  void SetVersion(std::string version) { version_ = std::move(version); }
  void SetOpenStatus(int status) { open_status_ = status; }
  // The answer text (and status) of a command given as hex bytes; unknown commands answer
  // an empty text with status 0.
  void SetAnswer(const std::string& hex, std::string answer, int status = 0);
  // The binary answer of a RawCommand.
  void SetRawAnswer(const std::string& hex, std::vector<std::uint8_t> bytes, int status = 0);

  // Every FmtCommand and RawCommand in order, as hex bytes, and the answer buffer size each
  // was given.
  std::vector<std::string> Commands() const;
  std::vector<int> AnswerCapacities() const;
  void ClearCommands();
  std::vector<int> OpenedDevices() const;
  int closes() const;
  // Every text given to the library's Settings call, in order.
  std::vector<std::string> SettingsTexts() const;

 private:
  static int Open(void* self, int device, int* handle);
  static int Close(void* self, int handle);
  static int Fmt(void* self, int handle, const unsigned char* command, int length, char* answer, int capacity,
                 int* answer_length);
  static int Raw(void* self, int handle, const unsigned char* command, int length, unsigned char* answer, int capacity,
                 int* answer_length);
  static int Info(void* self, int handle, char* text, int capacity, int* length);
  static int List(void* self, char* text, int capacity, int* count);
  static int Version(void* self, char* text, int capacity);
  static int Settings(void* self, const char* text);

  struct Answer {
    std::string text;
    std::vector<std::uint8_t> bytes;
    int status = 0;
  };
  mutable std::mutex mutex_;
  std::optional<platform::dynlib::Library> library_;
  BykUsbComDevice hooks_{};
  std::string list_;
  int list_count_ = 0;
  std::string version_ = "BYKCom 1.0";
  int open_status_ = 0;
  std::map<std::string, Answer> answers_;
  std::vector<std::string> commands_;
  std::vector<int> capacities_;
  std::vector<int> opened_;
  std::vector<std::string> settings_;
  int closes_ = 0;
};

// A micro TRI on BYKCommunication: XML commands matched by their text.
class ScriptedBykXml {
 public:
  explicit ScriptedBykXml(const std::filesystem::path& standin);
  ~ScriptedBykXml();
  ScriptedBykXml(const ScriptedBykXml&) = delete;
  ScriptedBykXml& operator=(const ScriptedBykXml&) = delete;

  bool installed() const { return library_.has_value(); }
  void SetInitStatus(int status) { init_status_ = status; }
  // Connection attempts that fail before one succeeds (-1: all fail).
  void SetFailedConnections(int count) { failed_connections_ = count; }
  // The answer to a command that contains `needle`; others answer an empty text with 0.
  void SetAnswer(const std::string& needle, std::string answer, int status = 0);
  // The answer of every binary (image) request: `bytes`, or -1 when empty.
  void SetImage(std::vector<std::uint8_t> bytes) { image_ = std::move(bytes); }
  // The event kind the TCP/IP wait reports (0: none).
  void SetEventKind(int kind) { event_kind_ = kind; }

  std::vector<std::string> Commands() const;
  std::vector<std::string> ConnectionNames() const;  // of every initConnection
  std::vector<std::string> InitUnits() const;        // the unit name of every init
  int deinits() const;

 private:
  static int Init(void* self, const char* units, const char* key);
  static int InitConnection(void* self, const char* name);
  static void DeinitConnection(void* self, const char* name);
  static void Deinit(void* self);
  static int SendReceive(void* self, const char* name, const char* command, int length, char* answer, int capacity,
                         int* answer_length);
  static int SendReceiveBin(void* self, const char* name, const unsigned char* command, int length,
                            unsigned char* answer, int capacity, int* received);
  static int WaitForEvent(void* self, const char* name, int* value, char* data, int capacity, int* length);

  mutable std::mutex mutex_;
  std::optional<platform::dynlib::Library> library_;
  BykCommunicationDevice hooks_{};
  int init_status_ = 0;
  int failed_connections_ = 0;
  int event_kind_ = 0;
  std::vector<std::string> init_units_;
  std::vector<std::pair<std::string, std::pair<std::string, int>>> answers_;
  std::vector<std::uint8_t> image_;
  std::vector<std::string> commands_;
  std::vector<std::string> connection_names_;
  int deinits_ = 0;
};

}  // namespace instruments::sim
