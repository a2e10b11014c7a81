// The delimited masters on any file: the plain and quoted line splitting, the whole-file
// reader and the car-maker and tone masters read from the data folder.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/data/records/delimited_text.h"
#include "fuzz/data_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::DataFolder();
  const std::string_view in = fuzz::Text(data, size);
  core::FieldList fields;
  for (const char delimiter : {'\t', ','}) {
    for (const bool quote : {false, true}) {
      const int n = core::SplitDelimitedLine(in.substr(0, in.find('\n')), delimiter, fields, quote);
      if (n != static_cast<int>(fields.size())) std::abort();
    }
  }
  const std::string master = core::DataFolder + "\\DATA\\cz001v.tsv";
  const std::string tone = core::DataFolder + "\\DATA\\TONE.tsv";
  fuzz::PutFile(master, fuzz::Bytes(data, size));
  fuzz::PutFile(tone, fuzz::Bytes(data, size));
  core::DelimitedTable table;
  const int lines = core::ReadDelimitedFile(master, table, '\t');
  if (lines != static_cast<int>(table.size())) std::abort();
  core::ReadCarMakerMaster();
  core::ReadToneMaster();
  if (!table.empty() && !table[0].empty()) {
    std::vector<std::string> keys, values;
    core::FindToneEntries(table[0][0], "", keys, values);
    core::CarMakerIndex(table[0][0]);
    core::CarMakerName(table[0][0], "JPN");
  }
  return 0;
}
