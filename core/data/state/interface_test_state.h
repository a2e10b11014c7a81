#pragma once
// The instrument-interface test's state, kept for the whole run.

namespace core {

inline constexpr int kInterfaceDataSize = 10000;
struct InterfaceTestRecord {
  int last_code = 0;  // low byte the result, 0x100 SRQ, 0x200 IFC
  int own_address = 0;
  int not_master = 0;
  int machine_address = 0;
  int delimiter = 1;  // 0 none, 1 CR+LF, 2 CR, 3 LF
  int delimiter_changed = 0;
  int addresses[16] = {};  // [0] the count, then the addresses, the talker first
  int poll[16] = {};       // [0] the address-table index of the device that answered
  int length = 0;
  char data[kInterfaceDataSize] = {};
};
extern InterfaceTestRecord InterfaceTest;

}  // namespace core
