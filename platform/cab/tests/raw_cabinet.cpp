#include "platform/cab/tests/raw_cabinet.h"

#include <libgcab.h>

namespace platform::cab::testing {

namespace {

bool Write(const std::filesystem::path& path, const std::vector<StampedEntry>& entries, bool stamped) {
  bool ok = true;
  GCabFolder* folder = gcab_folder_new(GCAB_COMPRESSION_MSZIP);
  for (const auto& e : entries) {
    GBytes* bytes = g_bytes_new(e.content.data(), e.content.size());
    GCabFile* file = gcab_file_new_with_bytes(e.name.c_str(), bytes);
    if (stamped) {
      // The library stores the fields as they stand, whatever the zone.
      GDateTime* dt = g_date_time_new_utc(e.year, e.month, e.day, e.hour, e.minute, e.second);
      gcab_file_set_date_time(file, dt);
      g_date_time_unref(dt);
      gcab_file_set_attributes(file, e.attributes);
    }
    ok = gcab_folder_add_file(folder, file, FALSE, nullptr, nullptr) && ok;
    g_object_unref(file);
    g_bytes_unref(bytes);
  }
  GCabCabinet* cab = gcab_cabinet_new();
  ok = gcab_cabinet_add_folder(cab, folder, nullptr) && ok;
  GFile* out_file = g_file_new_for_path(path.c_str());
  GFileOutputStream* out = g_file_replace(out_file, nullptr, FALSE, G_FILE_CREATE_NONE, nullptr, nullptr);
  if (out != nullptr) {
    ok = gcab_cabinet_write_simple(cab, G_OUTPUT_STREAM(out), nullptr, nullptr, nullptr, nullptr) && ok;
    ok = g_output_stream_close(G_OUTPUT_STREAM(out), nullptr, nullptr) && ok;
    g_object_unref(out);
  } else {
    ok = false;
  }
  g_object_unref(out_file);
  g_object_unref(cab);
  g_object_unref(folder);
  return ok;
}

}  // namespace

bool WriteRawCabinet(const std::filesystem::path& path,
                     const std::vector<std::pair<std::string, std::string>>& entries) {
  std::vector<StampedEntry> plain;
  for (const auto& [name, content] : entries) plain.push_back({name, content, 0, 0, 0, 0, 0, 0});
  return Write(path, plain, false);
}

bool WriteRawCabinet(const std::filesystem::path& path, const std::vector<StampedEntry>& entries) {
  return Write(path, entries, true);
}

}  // namespace platform::cab::testing
