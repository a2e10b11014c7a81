/*
 * Reaches an instrument through functions looked up at run time in BYKCommunication.dll. An
 * operation builds an XML command, sends it with SendXml or Exchange and parses the answer text
 * into a BykXmlReading, which PlaceSpectra turns into the rows of the current model. The function
 * table and the connection state are two process-wide objects behind BoundLibrary() and TheLink(),
 * so the operations share one connection. The public XML commands call Connected() before they
 * send, which opens the connection or checks an open one; BykXmlFetchImage leaves that to its
 * caller. Measured data is written first and its ready flags last.
 */
#include "instruments/byk_micro_tri.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "core/data/records/image_stores.h"
#include "core/data/settings_block.h"
#include "core/data/state/device_exchange.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/tables/edition_profile.h"
#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"
#include "instruments/byk_usb_link.h"
#include "instruments/byk_xml_answers.h"
#include "instruments/model_traits.h"
#include "instruments/three_angle.h"
#include "platform/dynlib/dynlib.h"
#include "platform/prompt/prompt.h"

namespace instruments {

// Read at each Init() call, so it has to be set before the first connection; a later change counts
// from the next start of the library.
std::string BykAccessKey;

namespace {

constexpr std::size_t kAnswerSize = 1048576;
// The exact length a picture answer must have. The exposure time is stored directly behind these
// bytes, so the store buffer needs room for a float more.
constexpr int kImageBytes = 614400;
constexpr std::string_view kXmlHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// A command text: the XML head and its parts, appended into one string. A chain of
// std::string + is what GCC 12 at -O2 misreads as an overflow of the small-string buffer
// (-Warray-bounds), which stops the optimised build.
std::string XmlCommand(std::initializer_list<std::string_view> parts) {
  // The size is summed first so that one reserve covers all the appends and the text does not grow
  // step by step.
  std::size_t size = kXmlHead.size();
  for (std::string_view p : parts) size += p.size();
  std::string text;
  text.reserve(size);
  text.append(kXmlHead);
  for (std::string_view p : parts) text.append(p);
  return text;
}

// The pointers stay null when the library does not open, so a caller tests the pointer before it
// calls through it. They point into the module held in `library` and are dropped together with it.
struct Library {
  std::optional<platform::dynlib::Library> library;
  int (*init)(const char*, const char*) = nullptr;
  int (*deinit)() = nullptr;
  int (*init_connection)(const char*) = nullptr;
  int (*deinit_connection)(const char*) = nullptr;
  int (*enable_tcpip)() = nullptr;
  int (*set_ip_range)(unsigned char, unsigned char, unsigned char, unsigned char) = nullptr;
  int (*wait_event)(int, int*, const char*, int, int*, char*, int, int*) = nullptr;
  int (*connection_info)(const char*, char*, int) = nullptr;
  int (*list_all)(char*, int, int*) = nullptr;
  int (*send_receive)(const char*, const char*, int, char*, int, int*) = nullptr;
  int (*send_receive_bin)(const char*, const unsigned char*, int, unsigned char*, int, int*, int, int, int) = nullptr;
};

// State of the one connection. `connected` is 1 only between a successful open and the next close
// or failed check; `kind` is 1 for TCP/IP, and other values mean USB.
struct Link {
  int connected = 0;
  int kind = 0;
  std::string name;
  std::vector<unsigned char> image;
  // Raised before each use and not set back, so the first TCP/IP try is named TCPIP0 and, after
  // three tries, a later reconnect goes on with TCPIP3.
  int attempt = -1;
};

// Kept apart from Lib() so that UnloadBykCommunication can drop the table without loading the
// library first.
std::optional<Library>& BoundLibrary() {
  static std::optional<Library> bound;
  return bound;
}
Link& TheLink() {
  static Link link;
  return link;
}

// Binds on first use. The table is created before the library is opened, so a failed open is
// remembered as a table of null pointers and is not tried again until UnloadBykCommunication
// resets it. A reference from here ends with that reset.
Library& Lib() {
  std::optional<Library>& bound = BoundLibrary();
  if (!bound) {
    bound.emplace();
    bound->library = platform::dynlib::Library::Open("BYKCommunication.dll");
    if (const auto& l = bound->library) {
      // The type given to Function must repeat the signature of the exported function, because a
      // lookup by name cannot check it.
      bound->init = l->Function<int(const char*, const char*)>("init");
      bound->deinit = l->Function<int()>("deInit");
      bound->init_connection = l->Function<int(const char*)>("initConnection");
      bound->deinit_connection = l->Function<int(const char*)>("deinitConnection");
      bound->enable_tcpip = l->Function<int()>("enableTCPIPConnections");
      bound->set_ip_range =
          l->Function<int(unsigned char, unsigned char, unsigned char, unsigned char)>("setIPAddressRange");
      bound->wait_event = l->Function<int(int, int*, const char*, int, int*, char*, int, int*)>("waitForEventDataEx");
      bound->connection_info = l->Function<int(const char*, char*, int)>("getConnectionInfo");
      bound->list_all = l->Function<int(char*, int, int*)>("listAllInstruments");
      bound->send_receive = l->Function<int(const char*, const char*, int, char*, int, int*)>("SendReceive");
      bound->send_receive_bin =
          l->Function<int(const char*, const unsigned char*, int, unsigned char*, int, int*, int, int, int)>(
              "SendReceiveBin");
    }
  }
  return *bound;
}

// A missing library cannot start: the callers see the init failure.
constexpr int kLibraryMissing = -1;
int Init() { return Lib().init ? Lib().init("BykGardnerInstrumentUnits", BykAccessKey.c_str()) : kLibraryMissing; }
void DeInit() {
  if (Lib().deinit) Lib().deinit();
}
int InitConnection(const std::string& name) {
  return Lib().init_connection ? Lib().init_connection(name.c_str()) : kLibraryMissing;
}
void DeinitConnection(const std::string& name) {
  if (Lib().deinit_connection) Lib().deinit_connection(name.c_str());
}

// An edition with silent errors shows nothing here; the callers return their error code in both
// cases.
void Show(const std::string& text) {
  if (!core::CurrentEdition().silent_instrument_errors) platform::prompt::MessageBox(text, "", platform::prompt::MB_OK);
}
// Both languages need the two %d in this order, since snprintf fills in the requested number first
// and the stored count second.
constexpr core::LocalText kPastLastNumber{"input number[%d] > max number[%d] in memory",
                                          "入力された番号[%d]は最大番号[%d]を超えました。"};
constexpr core::LocalText kReadFailed{"Failed to get data from BYK MicroTriColor", "MicroTriColor からデータ取得失敗"};

// One XML exchange: the library's result (-1 without the library) and its answer text.
int SendXml(const std::string& command, std::string& text) {
  // Cleared before the first return, so a caller never sees the text of an earlier exchange.
  text.clear();
  if (!Lib().send_receive) return -1;
  // The library is told one byte less than is allocated, which leaves a zero behind even an answer
  // that fills the whole capacity.
  std::vector<char> answer(kAnswerSize + 1, '\0');
  int length = 0;
  const int result = Lib().send_receive(TheLink().name.c_str(), command.c_str(), static_cast<int>(command.size()),
                                        answer.data(), static_cast<int>(kAnswerSize), &length);
  // The text ends at the first zero byte; the reported `length` is not used. It is filled on a
  // failing result too, so the log and the caller can still show what came back.
  text.assign(answer.data(), strnlen(answer.data(), kAnswerSize));
  std::fprintf(stderr, "BYK XML result[%d]\n%s\n", result, text.c_str());
  return result;
}

// The answer text, or nullopt when the library reports a failure.
std::optional<std::string> Exchange(const std::string& command) {
  // Only result 0 counts as success, so a missing library (-1) gives nullopt as well.
  std::string text;
  if (SendXml(command, text) != 0) return std::nullopt;
  return text;
}

// Acts on event kind 1 only: opens the named connection, runs a listing, an information and a
// measuring command whose answers are dropped, and closes it again. Exchange sends to
// TheLink().name and not to `name`, so a caller must pass the current link's name, as
// WaitForBykInstrument does.
void HandleBykInstrumentEvent(int kind, const std::string& name) {
  if (kind != 1) return;
  std::vector<char> buffer(kAnswerSize, '\0');
  if (name != "USB0" && name.compare(0, 4, "TCPI") == 0 && Lib().connection_info) {
    Lib().connection_info(name.c_str(), buffer.data(), static_cast<int>(kAnswerSize));
  }
  InitConnection(name);
  int length = 0;
  if (Lib().list_all) Lib().list_all(buffer.data(), static_cast<int>(kAnswerSize), &length);
  // The blanks and tabs stand between the XML head and the command element, where XML allows white
  // space.
  const std::string tabs(11, '\t');
  Exchange(XmlCommand({" ", tabs, "   ", "<Command Id=\"4\" Name=\"GetInstrumentInfo\" />"}));
  Exchange(XmlCommand({" ", tabs, "   ", "<Command Id=\"150\" Name=\"PerformMeasure\" />"}));
  DeinitConnection(name);
}

// Part of a TCP/IP connect, between the start of the library and the opening of the connection.
// `kind` starts at 0, so a wait that reports nothing makes the handler return at once.
void WaitForBykInstrument() {
  if (!Lib().wait_event) return;
  std::vector<char> buffer(kAnswerSize, '\0');
  int kind = 0, value = 0, length = 0;
  Lib().wait_event(7, &kind, TheLink().name.c_str(), 25, &value, buffer.data(), static_cast<int>(kAnswerSize), &length);
  HandleBykInstrumentEvent(kind, TheLink().name);
}

// Goes once over the input, so an ampersand written by a replacement is not escaped again.
// Apostrophes may stay as they are because the attribute values here stand in double quotes.
std::string Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  // A character that is not white space exists at this point, so the search from the end finds one
  // too. For two blanks, "ab" and a blank, first is 2 and last is 3, which gives length 2.
  return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

// The connection step of every command: false when there is no connection.
bool Connected() { return BykXmlConnection(TheLink().connected == 1 ? 2 : 0) == 1; }

std::string StoredReadingCommand(const std::string& id) {
  const std::string escaped = Escape(id);
  return XmlCommand({"<Command Id=\"42\"><Parameters><ParameterInt32 Name=\"JobListRecordId\" Value=\"", escaped,
                     "\" /></Parameters></Command>"});
}

// Chooses the answer parser and decides whether pictures and texture values are handled, so these
// places must all ask the same question here.
bool Effect(int model) { return TraitsOf(model).texture == TextureFigures::kTriEffect; }

// The three spectra in the model's rows, completed (double precision).
core::AngleSpectra PlaceSpectra(int model, const BykXmlReading& reading) {
  // Starts at zero, so a model without three-angle rows gets an all-zero result and no error.
  core::AngleSpectra rows{};
  int target[3];
  if (ThreeAngleRows(model, target)) {
    for (int k = 0; k < 3; ++k) {
      // Spectra is one flat run of 31 values per angle: band 5 of the third angle is element 31 *
      // 2 + 5 = 67 and goes to row target[2].
      for (int j = 0; j < 31; ++j) rows[target[k]][j] = reading.Spectra[31 * k + j];
    }
    CompleteThreeAngleSpectra(model, rows);
  }
  return rows;
}

// Copies up to `count` characters starting at `from` and keeps the target zero-terminated; `size`
// must be at least 1. A text that ends before `from` gives an empty field. With 19 characters,
// from 10, count 9 and size 21, the characters 10 to 18 are copied.
void CopyLimited(char* out, std::size_t size, const std::string& text, std::size_t from, std::size_t count) {
  std::memset(out, 0, size);
  if (from >= text.size()) return;
  std::memcpy(out, text.data() + from, std::min({count, text.size() - from, size - 1}));
}

}  // namespace

// Apart from UnloadBykCommunication, the one place that changes `connected`. After a failed open
// or check it closes the connection, then stops the library and clears the flag, so the next mode
// 0 call begins again with Init().
int BykXmlConnection(int mode) {
  Link& link = TheLink();
  if (mode == 0) {
    if (link.connected == 1) return 1;
    // Read only when a new connection is opened, so a changed setting has no effect until the
    // present connection is closed.
    link.kind = core::SettingsBlock.InstrumentLinkSetting;
    for (int attempt = 1; attempt <= 10; ++attempt) {
      ++link.attempt;
      link.name = link.kind == 1 ? "TCPIP" + std::to_string(link.attempt) : "USB0";
      if (link.kind == 1) {
        // The address range is handed over before Init(), ahead of the wait and the opening that
        // depend on it. Each of the four settings is narrowed to one byte.
        if (Lib().enable_tcpip) Lib().enable_tcpip();
        const auto* ip = core::SettingsBlock.InstrumentIpAddress;
        if (Lib().set_ip_range) {
          Lib().set_ip_range(static_cast<unsigned char>(ip[0]), static_cast<unsigned char>(ip[1]),
                             static_cast<unsigned char>(ip[2]), static_cast<unsigned char>(ip[3]));
        }
      }
      // A library that does not start ends the whole call at the first try; only a connection that
      // does not open is tried again.
      if (Init() != 0) {
        platform::prompt::MessageBox("Init Fail.", "", platform::prompt::MB_OK);
        DeInit();
        return 0;
      }
      if (link.kind == 1) WaitForBykInstrument();
      if (InitConnection(link.name) == 0) {
        link.connected = 1;
        return 1;
      }
      // Nine failures pass without a message; the user is told once, after the last.
      if (attempt == 10) ShowBykConnectionMessage(1);
      DeinitConnection(link.name);
      DeInit();
      link.connected = 0;
    }
    return 0;
  }
  if (mode == 1) {
    // Closing when nothing is open is no error and also returns 1.
    if (link.connected == 1) {
      DeinitConnection(link.name);
      DeInit();
      link.connected = 0;
    }
    return 1;
  }
  if (mode == 2) {
    // The check is a repeated open under the name already in use. When it fails everything is torn
    // down, so the command at hand fails and the next one connects afresh.
    if (InitConnection(link.name) == 0) return 1;
    ShowBykConnectionMessage(1);
    DeinitConnection(link.name);
    DeInit();
    link.connected = 0;
    return 0;
  }
  return 1;
}

std::string BykXmlConnectionName() { return TheLink().name; }

// Sends no closing call to the instrument or the library. The flag has to be cleared along with
// the table, or mode 0 would report a connection through functions that are no longer bound.
void UnloadBykCommunication() {
  BoundLibrary().reset();
  Link& link = TheLink();
  link.connected = 0;
  link.name.clear();
}

// Without a connection the caller's lists keep their content. A failed exchange leaves them empty
// and returns 0, the same as an empty memory.
int BykXmlRetrieveMeasurementIds(std::vector<std::string>& names, std::vector<std::string>& ids) {
  if (!Connected()) return -4;
  names.clear();
  ids.clear();
  if (const auto answer = Exchange(XmlCommand({"<Command Id=\"143\" Name=\"RetrieveMeasurementIdList\" />"}))) {
    ParseMeasurementIdList(*answer, names, ids);
  }
  return static_cast<int>(ids.size());
}

int BykXmlDeleteAllMeasurements() {
  if (!Connected()) return -4;
  // The outcome of the exchange is not passed on: 0 tells that the connection stood, not that the
  // instrument carried out the deletion.
  Exchange(XmlCommand({"<Command Id=\"180\" />"}));
  return 0;
}

int BykXmlSendJobList(const char (*names)[21], int count) {
  if (count > 20) {
    Show("input no = " + std::to_string(count) + " > 20");
    return -1;
  }
  std::string command = XmlCommand({"<Command Id=\"39\"><Data><DataValueCollection>"});
  for (int i = 0; i < count; ++i) {
    // strnlen stops at 20, so a name that fills its field without a closing zero is read
    // correctly. Trimming comes before escaping, and the result stands inside a quoted attribute.
    command += "<String Value=\"" + Escape(Trim(std::string_view(names[i], strnlen(names[i], 20)))) + "\" />";
  }
  command += "</DataValueCollection></Data></Command>";
  // The command is complete before the connection is touched, so a refused count causes no
  // traffic.
  if (!Connected()) return -4;
  Exchange(command);
  return 0;
}

int BykXmlSetUserSettings(int value, int mode) {
  const bool averages = mode == 0;
  // A mode other than 0 is treated as the storage maximum. Value 6 is refused in mode 0 and
  // accepted in mode 1.
  if (value < 1 || value > (averages ? 5 : 700)) {
    Show("BYK_MCT_Change_Parameter A_mode=" + std::to_string(mode) + " no=" + std::to_string(value) +
         " is out of range");
    return -1;
  }
  if (!Connected()) return -4;
  std::string answer;
  // SendXml is used in place of Exchange so that the result and the answer can be logged even on
  // failure; neither changes the return value.
  const int result = SendXml(XmlCommand({"<Command Id=\"144\"><Parameters><ParameterInt32 Name=\"",
                                         averages ? "MeasureMeanCount" : "MaxNumberOfStoredMeasurements", "\" Value=\"",
                                         std::to_string(value), "\" /></Parameters></Command>"}),
                             answer);
  std::fprintf(stderr, "SetUserSettings result[%d]:\n%s\n", result, answer.c_str());
  return 0;
}

int BykXmlFetchImage(int memory_index, int image, int record_id, float exposure_time) {
  Link& link = TheLink();
  if (!Lib().send_receive_bin) return -1;
  // A new reading (record id -1) has no stored record: its pictures are asked for as record 0.
  const int record = record_id < 0 ? 0 : record_id;
  // The record number goes out low byte first: record 300 becomes 44 and 1, since 300 = 1 * 256 +
  // 44. Two bytes hold numbers up to 65535. The memory index is sent counted from 1.
  const unsigned char request[5] = {static_cast<unsigned char>(record & 0xFF),
                                    static_cast<unsigned char>((record >> 8) & 0xFF), static_cast<unsigned char>(image),
                                    static_cast<unsigned char>(memory_index + 1), 0};
  // Zeroed for each picture; assign reuses the memory of the previous one.
  link.image.assign(kImageBytes, 0);
  int received = 0;
  const int result =
      Lib().send_receive_bin(link.name.c_str(), request, 5, link.image.data(), kImageBytes, &received, 816, 1, 11);
  // A picture of any other length is refused before the shared store buffer is touched.
  if (result == -1 || received != kImageBytes) return -1;
  std::memcpy(core::MteImageStoreBuffer, link.image.data(), kImageBytes);
  // Picture and exposure time must both be in the buffer before the store is written. The next
  // picture uses the same buffer, so each one is stored before another is fetched.
  std::memcpy(core::MteImageStoreBuffer + kImageBytes, &exposure_time, sizeof exposure_time);
  core::AccessMteImageStore(core::kMteImageWrite, image);
  return 0;
}

int BykXmlMeasure(int slot, int number, int images) {
  // A slot past the result slot would be written outside the buffer: refused like one below -1.
  if (slot < -1 || slot > core::kMeasurementResultSlot) {
    Show("BYK_MCT_Measure wrong input no=" + std::to_string(slot));
    return -1;
  }
  // Deletes whatever `number` and `images` say.
  if (slot == -1) return BykXmlDeleteAllMeasurements();
  std::vector<std::string> names, ids;
  if (number >= 0) {
    const int count = BykXmlRetrieveMeasurementIds(names, ids);
    // No connection is reported as such, not as a number beyond a memory of -4 readings.
    if (count == -4) return -4;
    // Number 0 with an empty memory names no reading either.
    if (count < number || count == 0) {
      char text[160];
      std::snprintf(text, sizeof text, kPastLastNumber.Current().data(), number, count);
      Show(text);
      return -2;
    }
  }
  if (!Connected()) return -4;
  const int model = core::CurrentInstrumentModel;
  std::optional<std::string> answer;
  int record_id = -1;
  int memory_index = 0;
  if (number == -1) {
    answer = Exchange(XmlCommand({"<Command Id=\"150\" Name=\"PerformMeasure\" />"}));
  } else {
    // The count check above keeps the index inside the list: with five ids, number 0 takes index 4
    // and number 3 takes index 2.
    const std::string& id = ids[number == 0 ? ids.size() - 1 : static_cast<std::size_t>(number - 1)];
    // The XML command uses the id as text, while the picture request needs it as a number.
    record_id = std::atoi(id.c_str());
    memory_index = core::MeasurementResult.MemoryRecord;
    answer = Exchange(StoredReadingCommand(id));
  }
  BykXmlReading reading;
  int parsed = 0;
  if (answer) {
    if (Effect(model)) {
      parsed = ParseEffectMeasureAnswer(*answer, reading);
      // The picture area is cleared even when no pictures are asked for or the answer did not
      // parse, so no earlier picture remains in it.
      std::memset(core::MteImageStoreBuffer, 0, kImageBytes);
      // The pictures come after parsing because the exposure time stored with each one is taken
      // from the answer.
      if (images == 1) {
        // A picture that does not come does not fail the reading.
        BykXmlFetchImage(memory_index, 0, record_id, reading.ImageParameters[0][3]);
        BykXmlFetchImage(memory_index, 1, record_id, reading.ImageParameters[1][3]);
      }
    } else {
      parsed = ParseMeasureAnswer(*answer, reading);
    }
  }
  // `parsed` is still 0 when there was no answer, so a failed exchange and an unreadable answer
  // end here alike. Label, spectra and flags are still untouched at this point.
  if (parsed != 1) {
    Show(std::string(kReadFailed.Current()));
    return -5;
  }
  auto& label = core::MeasuredSampleLabel;
  CopyLimited(label.Label, sizeof label.Label, reading.Name, 0, 63);
  CopyLimited(label.Date, sizeof label.Date, reading.TimeStamp, 0, 10);
  // The date takes characters 0 to 9 of the time stamp and the time takes 10 to 18, so the time
  // text begins with whatever follows the date.
  CopyLimited(label.Time, sizeof label.Time, reading.TimeStamp, 10, 9);

  const core::AngleSpectra rows = PlaceSpectra(model, reading);
  const int count = ThreeAngleRowCount(model);
  const bool result_slot = slot == core::kMeasurementResultSlot;
  core::AngleSpectra& out = result_slot ? core::MeasurementResult.Spectra : core::MeasurementBuffer.Slots[slot];
  // Only the rows the model uses are copied; further rows of the target keep their earlier
  // content.
  for (int g = 0; g < count; ++g) out[g] = rows[g];
  if (Effect(model)) {
    core::TextureValues& t = result_slot ? core::MeasurementResult.TextureValues : core::SlotTextureValues[slot];
    const auto& p = reading.ImageParameters;
    // The source order differs from the target order: index 0 is Sg, 2 is Sa and 1 is Si. The two
    // 75 fields hold index 3 of each picture's parameters, the same values used above as exposure
    // times.
    t[core::kTextureSg15] = p[0][0];
    t[core::kTextureSa15] = p[0][2];
    t[core::kTextureSi15] = p[0][1];
    t[core::kTextureSg45] = p[1][0];
    t[core::kTextureSa45] = p[1][2];
    t[core::kTextureSi45] = p[1][1];
    t[core::kTextureSg75] = p[0][3];
    t[core::kTextureSa75] = p[1][3];
  }
  // The release stores come after the data, so a thread that reads a flag as 1 with acquire order
  // also sees the complete reading. The result slot has no filled flag of its own and is announced
  // by DataReady alone.
  if (!result_slot) core::MeasurementBuffer.SlotFilled[slot].store(1, std::memory_order_release);
  core::DataReady.store(1, std::memory_order_release);
  return 0;
}

int MeasureBykXml(int slot, int number) { return BykXmlMeasure(slot, number, 1); }

int BykXmlReadStoredMeasurements(core::InstrumentMemoryList& list, const int (&flags)[4]) {
  std::vector<std::string> names, ids;
  const int found = BykXmlRetrieveMeasurementIds(names, ids);
  if (found == -4) return -4;
  if (found == 0) {
    Show("No stored data in BYK Micro Tri");
    return -1;
  }
  int count = found;
  if (count > core::kMemoryListEntries) {
    Show("Data number[" + std::to_string(count) + "] stored in BYK Micro Tri > 20 only read first 20 data");
    count = core::kMemoryListEntries;
  }
  for (int i = 0; i < count; ++i) {
    // The first text is the reading's id, cut to 20 characters; `names` is not used here.
    if (flags[0] == 1) CopyLimited(list.Entries[i].Texts[0], 21, ids[i], 0, 20);
  }
  // The ids came with the list. The other fields cost one exchange per reading, so the function
  // leaves early when none of them is wanted.
  if (flags[1] == 0 && flags[2] == 0 && flags[3] == 0) return count;
  if (!Connected()) return -4;
  const int model = core::CurrentInstrumentModel;
  for (int i = 0; i < count; ++i) {
    const std::optional<std::string> answer = Exchange(StoredReadingCommand(ids[i]));
    // A reading that fails is skipped: its entry keeps its earlier date, time and values, and it
    // still counts in the returned number.
    if (!answer) continue;
    BykXmlReading reading;
    const int parsed =
        Effect(model) ? ParseEffectMeasureAnswer(*answer, reading) : ParseMeasureAnswer(*answer, reading);
    if (parsed != 1) continue;
    core::InstrumentMemoryEntry& entry = list.Entries[i];
    if (flags[1] == 1) CopyLimited(entry.Texts[1], 21, reading.TimeStamp, 0, 10);
    if (flags[2] == 1) CopyLimited(entry.Texts[2], 21, reading.TimeStamp, 10, 9);
    if (flags[3] == 1) {
      const core::AngleSpectra rows = PlaceSpectra(model, reading);
      // All six rows are written, also those the model leaves at zero, and narrowed from double to
      // float.
      for (int g = 0; g < 6; ++g) {
        for (int b = 0; b < 31; ++b) entry.Values[g][b] = static_cast<float>(rows[g][b]);
      }
      // A raw copy sized by the target, so both ImageParameters arrays must agree in element type
      // and order.
      if (Effect(model)) std::memcpy(entry.ImageParameters, reading.ImageParameters, sizeof entry.ImageParameters);
    }
  }
  return count;
}

}  // namespace instruments
