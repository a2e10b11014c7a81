#include "database/exchange/export_support.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <span>
#include <vector>

#include "appearance/flake_colours.h"
#include "core/data/records/operation_log.h"
#include "core/data/settings_block.h"
#include "platform/fs/fs.h"
#include "platform/fs/peer_folder.h"
#include "platform/gfx/bmp_codec.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace database {

void AppendFormat(std::string& out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  out += platform::text::FormatV(format, args);
  va_end(args);
}

std::string FileNameText(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const char c = out[i];
    const bool unsafe = c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
                        c == '|' || (i == 0 && c == '.');
    if (unsafe) out[i] = '_';
  }
  return out;
}

bool WriteExportFile(std::string_view path, std::string_view bytes) {
  if (platform::fs::WriteFileAtomically(path, bytes)) return true;
  platform::prompt::MessageBox("Can't Open Result !!", "", platform::prompt::MB_OK);
  return false;
}

void RefuseImport(std::string_view message, std::string_view path, int line, std::string_view reason) {
  platform::prompt::MessageBox(message, "", platform::prompt::MB_OK);
  const std::string file(path), why(reason);
  core::WriteUserOperationLog("Import refused: %s [Line%d] %s", file.c_str(), line, why.c_str());
}

bool WriteFlakeBitmap(const core::AngleSpectra& spectra, const std::string& template_path, const std::string& path) {
  constexpr int kFlakeRows = 300;
  // The template may lie in a folder another program writes into: only a regular file of a
  // picture's size is taken, never through a link.
  constexpr std::size_t kTemplateLimit = std::size_t{64} << 20;
  const platform::fs::PeerRead file = platform::fs::ReadPeerFile(platform::fs::HostPath(template_path), kTemplateLimit);
  if (file.result != platform::fs::PeerOpen::kOpened || file.more) return false;
  const auto image = platform::gfx::DecodeBmp(file.bytes);
  if (!image || image->width <= 0) return false;
  static std::uint16_t colours[appearance::kFlakeSamples][3];
  appearance::RenderFlakeImagePixels(std::span<const core::Spectrum31>(spectra), {}, 0, 0, colours);

  // Written at 24 bits whatever the template's depth: a palette template cannot hold the 300
  // colours, nor a 16-bit one their exact values, and the template's own pixels lose nothing.
  const int width = image->width;
  // A template shorter than the 300 colour rows grows to hold them all: the receiver reads a
  // colour from every row, and a cut picture would hand over only part of the flake.
  const int height = std::max(image->height, kFlakeRows);
  std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
  const auto bytes = platform::gfx::EncodeBmp24(width, height, [&](int y) -> const std::uint32_t* {
    if (y < kFlakeRows) {
      const std::uint32_t rgb = (static_cast<std::uint32_t>(colours[y][0]) << 16) |
                                (static_cast<std::uint32_t>(colours[y][1]) << 8) | colours[y][2];
      std::fill(row.begin(), row.end(), rgb);
      return row.data();
    }
    return image->pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
  });
  return platform::fs::WriteFileAtomically(path + ".bmp", std::span<const std::uint8_t>(bytes));
}

std::string ListBitmapName(int index, const std::string (&texts_by_term)[5], const int (&bitmap_terms)[5]) {
  std::string name = platform::text::Format("%s\\Bmp\\BMP%05d", core::DataFolder.c_str(), index);
  for (int t = 0; t < 5; ++t) {
    if (bitmap_terms[t] == 0) continue;
    std::string text = FileNameText(texts_by_term[t]);
    for (std::size_t at; (at = text.find("..")) != std::string::npos;) text.erase(at, 2);
    name += "_" + text.substr(0, 32);
  }
  return name;
}

}  // namespace database
