#include "platform/ui/message_map.h"

#include "platform/ui/dialog.h"

namespace platform::ui {

std::intptr_t MessageMap::Entry::Invoke(Dialog& d, Event& e) const {
  if (refused_while_busy && d.RefusesGatedCommands()) return 0;
  return call(d, e);
}

const MessageMap::Entry* MessageMap::Find(const Event& e) const {
  for (const MessageMap* m = this; m; m = m->base_) {
    for (const Entry& entry : m->entries_) {
      if (entry.kind != e.kind) continue;
      switch (e.kind) {
        case MessageKind::kCommand:
          if (entry.notify == e.notify && e.id >= entry.first_id && e.id <= entry.last_id) return &entry;
          break;
        case MessageKind::kMouse:
        case MessageKind::kMessage:
          if (entry.message == e.message) return &entry;
          break;
        case MessageKind::kDrawItem:
          if ((entry.first_id == 0 && entry.last_id == 0) || (e.id >= entry.first_id && e.id <= entry.last_id)) {
            return &entry;
          }
          break;
        default:
          return &entry;
      }
    }
  }
  return nullptr;
}

CopyData CopyData::OfInts(std::uintptr_t tag, std::initializer_list<std::int32_t> values) {
  CopyData d;
  d.dwData = tag;
  for (std::int32_t v : values) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int b = 0; b < 4; ++b) d.bytes.push_back(static_cast<std::uint8_t>((u >> (8 * b)) & 0xFF));
  }
  return d;
}

std::int32_t CopyData::IntAt(std::size_t index) const {
  if ((index + 1) * 4 > bytes.size()) return 0;
  std::uint32_t u = 0;
  for (int b = 0; b < 4; ++b)
    u |= static_cast<std::uint32_t>(bytes[index * 4 + static_cast<std::size_t>(b)]) << (8 * b);
  return static_cast<std::int32_t>(u);
}

}  // namespace platform::ui
