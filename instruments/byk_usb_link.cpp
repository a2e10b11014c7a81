/*
 * Binds the maker's library at run time and builds on it the device search, the connection message
 * and an open link that sends commands. A link's Open creates the binding, lists the devices,
 * picks a number from the tab-separated list and opens it with a settling wait on either side.
 * Command then works on the stored handle, and the destructor closes it. Failures travel as plain
 * status numbers, so a missing library takes the same paths as a refused call.
 */
#include "instruments/byk_usb_link.h"

#include <cstdlib>
#include <cstring>

#include "core/data/settings_block.h"
#include "core/data/tables/edition_profile.h"
#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"
#include "instruments/instrument_reply.h"
#include "platform/prompt/prompt.h"

namespace instruments {

BykUsbComLib::BykUsbComLib() {
  library_ = platform::dynlib::Library::Open("bykusbcom.dll");
  // The eight pointers keep their null defaults here, and each wrapper below tests its own pointer
  // before calling through it.
  if (!library_) return;
  open_ = library_->Function<int(int, int*)>("BYKCom_Open");
  close_ = library_->Function<int(int)>("BYKCom_Close");
  fmt_ = library_->Function<int(int, const std::uint8_t*, int, char*, int, int*)>("BYKCom_FmtCommand");
  raw_ = library_->Function<int(int, const std::uint8_t*, int, std::uint8_t*, int, int*)>("BYKCom_RawCommand");
  info_ = library_->Function<int(int, char*, int, int*)>("BYKCom_Info");
  list_ = library_->Function<int(char*, int, int*)>("BYKCom_ListDevices");
  version_ = library_->Function<int(char*, int)>("BYKCom_VersionDLL");
  settings_ = library_->Function<int(const char*)>("BYKCom_Settings");
}

int BykUsbComLib::Open(int device, int* handle) { return open_ ? open_(device, handle) : kBykLibraryMissing; }
int BykUsbComLib::Close(int handle) { return close_ ? close_(handle) : kBykLibraryMissing; }
int BykUsbComLib::FmtCommand(int handle, const std::uint8_t* command, int length, char* answer, int capacity,
                             int* answer_length) {
  return fmt_ ? fmt_(handle, command, length, answer, capacity, answer_length) : kBykLibraryMissing;
}
int BykUsbComLib::RawCommand(int handle, const std::uint8_t* command, int length, std::uint8_t* answer, int capacity,
                             int* answer_length) {
  return raw_ ? raw_(handle, command, length, answer, capacity, answer_length) : kBykLibraryMissing;
}
int BykUsbComLib::Info(int handle, char* text, int capacity, int* length) {
  return info_ ? info_(handle, text, capacity, length) : kBykLibraryMissing;
}
int BykUsbComLib::ListDevices(char* text, int capacity, int* count) {
  return list_ ? list_(text, capacity, count) : kBykLibraryMissing;
}
int BykUsbComLib::VersionDLL(char* text, int capacity) {
  return version_ ? version_(text, capacity) : kBykLibraryMissing;
}
int BykUsbComLib::Settings(const char* text) { return settings_ ? settings_(text) : kBykLibraryMissing; }

namespace {

// The first 1024 characters of a list, split at tabs; only fields followed by a tab count.
std::vector<std::string_view> TabFields(std::string_view list) {
  list = list.substr(0, std::min<std::size_t>(list.size(), 1024));
  if (const auto nul = list.find('\0'); nul != std::string_view::npos) list = list.substr(0, nul);
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  // A field is stored only when its tab is found, so the text after the last tab is dropped: a 3,
  // a tab and BYK-multi with no closing tab give the single field "3".
  for (std::size_t tab; (tab = list.find('\t', start)) != std::string_view::npos; start = tab + 1) {
    fields.push_back(list.substr(start, tab - start));
  }
  // The fields are views into the caller's text, which must outlive them.
  return fields;
}

int DecimalPrefix(std::string_view text) {
  // atoi needs a terminated string, which a view into the list is not. It stops at the first
  // character that is no digit and gives 0 without a leading number, so "12 x" gives 12.
  std::string copy(text.substr(0, 31));
  return std::atoi(copy.c_str());
}

}  // namespace

int FindBykMultiDevice(std::string_view list) {
  const std::vector<std::string_view> fields = TabFields(list);
  // The library's field table holds 20 fields; a longer list is beyond it.
  const std::size_t count = std::min<std::size_t>(fields.size(), 20);
  for (std::size_t i = 0; i < count; ++i) {
    // The number sits one field before the name: with the fields "4" and "BYK-multi" the match is
    // at i = 1 and field 0 gives 4. The first match ends the search.
    if (fields[i].substr(0, 9) == "BYK-multi") return i == 0 ? -1 : DecimalPrefix(fields[i - 1]);
  }
  return -1;
}

int FirstListedDeviceNumber(std::string_view list) {
  if (const auto nul = list.find('\0'); nul != std::string_view::npos) list = list.substr(0, nul);
  // Without a tab, find gives npos and substr keeps the whole text, so a list of one unclosed
  // field still yields its number.
  return DecimalPrefix(list.substr(0, list.find('\t')));
}

void ShowBykConnectionMessage(int error_number, bool open_failed_japanese) {
  if (core::CurrentEdition().silent_instrument_errors) return;
  // The Japanese text tells a port that would not open from a link that failed; the English one
  // alone names the error.
  static constexpr core::LocalText kCheckLink{
      .english = "Please check Spectrophotometer connection !",
      .japanese = "分光光度計の接続を確認してください。",
      .italian = "Per favore controllare la connessione dello spettrofotometro !",
      .french = "Controlez la connexion du spectrophotometre !",
      .german = "Bitte die Spektrophotometerverbindung uberprufen !",
      .spanish = "Controlar la conexion del espectrofotometro !"};
  static constexpr core::LocalText kCheckComputer{.english = kCheckLink.english,
                                                  .japanese = "コンピュータとの接続を確認してください。",
                                                  .italian = kCheckLink.italian,
                                                  .french = kCheckLink.french,
                                                  .german = kCheckLink.german,
                                                  .spanish = kCheckLink.spanish};
  static constexpr core::LocalChoice<bool> kNamesError{.english = true};
  const int language = core::CurrentLanguageCode();
  // The two texts differ in Japanese alone, so the flag changes nothing for the other languages.
  std::string text((open_failed_japanese ? kCheckComputer : kCheckLink).For(language));
  if (kNamesError.Own(language).value_or(false)) text += " (Error " + std::to_string(error_number) + ")";
  platform::prompt::MessageBox(text, "", platform::prompt::MB_OK | platform::prompt::MB_ICONEXCLAMATION);
}

int BykMultiLink::Open(bool multi_only) {
  binding_.emplace();
  // One byte more than the 200 offered to the library, so the text stays terminated even when the
  // list fills the buffer.
  char list[201] = {};
  int count = 0;
  binding_->ListDevices(list, 200, &count);
  // The count keeps its 0 when the library is missing, so that case also ends here, before the
  // settling waits.
  if (count == 0) return -4;
  const std::string_view text(list, strnlen(list, 200));
  int number = FindBykMultiDevice(text);
  if (number == -1 && !multi_only) number = FirstListedDeviceNumber(text);
  WaitMilliseconds(BykLinkSettleMs.load());
  handle_ = 0;
  if (binding_->Open(number, &handle_) != 0) return -1;
  // Set only after a successful open, so the destructor does not close a handle that was never
  // obtained.
  open_ = true;
  WaitMilliseconds(BykLinkSettleMs.load());
  return 0;
}

BykMultiLink::~BykMultiLink() {
  // This body runs before the members are destroyed, so the library is still bound during Close;
  // binding_ releases it afterwards.
  if (binding_ && open_) binding_->Close(handle_);
}

BykAnswer BykMultiLink::Command(std::vector<std::uint8_t> bytes, int capacity) {
  BykAnswer answer;
  std::vector<char> buffer(static_cast<std::size_t>(capacity) + 1, '\0');
  int length = 0;
  // A command sent before Open finds no binding and gets the missing-library status with an empty
  // text.
  answer.status = binding_ ? binding_->FmtCommand(handle_, bytes.data(), static_cast<int>(bytes.size()), buffer.data(),
                                                  capacity, &length)
                           : kBykLibraryMissing;
  // The length the library reports is not used: the text ends at the first zero byte, so an answer
  // that contains one is cut there.
  answer.text.assign(buffer.data(), strnlen(buffer.data(), static_cast<std::size_t>(capacity)));
  return answer;
}

}  // namespace instruments
