/*
 * Fills a template XML with colours from the five-angle table, writes two noise bitmaps that the
 * XML refers to, and starts the material tool if one is set. The template is held as numbered
 * slots, and the generated lines replace slots at fixed positions, so the template's layout and
 * the slot numbers here belong together. The XML is committed before the bitmaps are made, and a
 * failure up to that point ends the export with neither bitmaps nor tool. Both bitmaps share one
 * pixel buffer and one grain exponent.
 */
#include "appearance/cg/layered_material.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "appearance/cg/cg_file.h"
#include "core/data/settings_block.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "platform/crt/crt.h"
#include "platform/fs/fs.h"
#include "platform/gfx/bmp_codec.h"
#include "platform/process/process.h"
#include "platform/text/text.h"

namespace appearance {

namespace {

constexpr int kBitmapSide = 1024;
constexpr std::size_t kSlotChars = 127;  // a template line longer than this continues in the next slot

// The template's lines as slots of at most 127 characters, line ends kept.
std::optional<std::vector<std::string>> ReadTemplateSlots(const std::string& path, bool& too_many) {
  // Slots are not quite lines: a line of 300 characters takes three slots (127, 127 and 46) and
  // moves the number of everything after it.
  const auto bytes = platform::fs::ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  std::vector<std::string> slots;
  std::string slot;
  too_many = false;
  for (std::uint8_t b : *bytes) {
    slot.push_back(static_cast<char>(b));
    if (b == '\n' || slot.size() == kSlotChars) {
      slots.push_back(std::move(slot));
      slot.clear();
    }
  }
  if (!slot.empty()) slots.push_back(std::move(slot));
  too_many = slots.size() > kTemplateSlots;
  return slots;
}

// A channel as the tool reads it: times 255, truncated toward zero, at most 255.
int Channel(float v) { return std::min(static_cast<int>(std::trunc(v * 255.0f)), 255); }

std::string RgbLine(int r, int g, int b) {
  // The line ends with CR LF because it replaces a whole slot, line end included.
  return platform::text::Format("                    <Rgb R=\"%d\" G=\"%d\" B=\"%d\" />\r\n", r, g, b);
}
std::string RgbLine(const float* c) { return RgbLine(Channel(c[0]), Channel(c[1]), Channel(c[2])); }

std::string FilePathLine(const std::string& path) {
  return "            <File Path=\"" + EscapeXmlAttribute(path) + "\" />\r\n";
}

// A larger bitmap is accepted as it is, so pixels must be addressed by its own width and not by
// kBitmapSide.
platform::gfx::DecodedBitmap LoadTemplate(const std::string& path) {
  if (auto bytes = platform::fs::ReadWholeFile(path))
    if (auto b = platform::gfx::DecodeBmp(*bytes); b && b->width >= kBitmapSide && b->height >= kBitmapSide) return *b;
  // Without a usable template the bitmaps start black.
  platform::gfx::DecodedBitmap blank;
  blank.width = blank.height = kBitmapSide;
  blank.bits_per_pixel = 24;
  blank.pixels.assign(static_cast<std::size_t>(kBitmapSide) * kBitmapSide, 0xFF000000u);
  return blank;
}

void SaveBitmap(const platform::gfx::DecodedBitmap& b, const std::string& path) {
  platform::fs::WriteFileAtomically(path, platform::gfx::EncodeBmp24(b.width, b.height, [&](int y) {
                                      return b.pixels.data() + static_cast<std::size_t>(y) * b.width;
                                    }));
}

// Raises a random number between 0 and 1 to the power g, so a larger exponent gives darker noise:
// a draw of 0.5 becomes 127 at g = 1 and 63 at g = 2.
std::uint32_t Noise(double g) {
  const double u = platform::crt::CrtRand() / 32767.0;
  return static_cast<std::uint32_t>(static_cast<int>(std::pow(u, g) * 255.0)) & 0xFFu;
}

}  // namespace

// Each character is looked at once, so an inserted & is not escaped again; text that already holds
// entities is, and "&amp;" becomes "&amp;amp;".
std::string EscapeXmlAttribute(std::string_view text) {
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
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

double GrainExponent(const float texture[10]) {
  if (texture == nullptr) return 0.0;
  const auto at = [&](int k) { return static_cast<double>(texture[k]); };
  using namespace core;
  // The weighted sum falls from 15 to 75 degrees. With all nine values at 1 it is 6 + 4.5 + 3 =
  // 13.5, and g starts as 4.5.
  const double v = (at(kTextureSg15) + at(kTextureSi15) + at(kTextureSa15)) * 2.0 +
                   (at(kTextureSg45) + at(kTextureSi45) + at(kTextureSa45)) * 1.5 +
                   (at(kTextureSg75) + at(kTextureSi75) + at(kTextureSa75)) * 1.0;
  double g = v / 3.0;
  const double s = at(kTextureSa15) + at(kTextureSi45) + at(kTextureSa45);
  // When both are nonzero, 45 / s replaces the weighted value, which then served just as the test
  // for zero. With all values at 1, s is 3 and g becomes 15; a larger s gives a smaller exponent
  // and brighter noise.
  if (g != 0.0 && s != 0.0) g = 45.0 / s;
  return g;
}

void WriteMultiLayerMaterialXml(const CgSample& sample, std::string_view name_view) {
  if (name_view.empty()) return;
  const std::string name(name_view);
  const FiveAngleCgModel model(sample.spectra, 0, 1);
  const auto& t = model.table();

  bool too_many = false;
  auto slots = ReadTemplateSlots("C:\\Corvane\\Information\\LREFERENCE.xml", too_many);
  if (!slots) {
    ShowCgMessage("Can't Open File !!");
    return;
  }
  if (too_many) {
    ShowCgMessage("Line Size is too big! More than 300.");
    return;
  }
  // 186 is the highest slot written below. Slots added here are empty strings and put nothing into
  // the file unless they are filled.
  slots->resize(std::max<std::size_t>(slots->size(), 187));  // a short template gets the generated lines
  auto& s = *slots;
  const std::string folder = BrdfFolder();
  const std::string bitmap0 = "c:\\Corvane\\BRDF\\LMSCP_" + name + "_0.bmp";
  const std::string bitmap1 = "c:\\Corvane\\BRDF\\LMSCP_" + name + "_1.bmp";
  s[12] = FilePathLine(bitmap0);
  s[15] = FilePathLine(bitmap1);
  std::string work_name;
  if (core::CurrentWork >= 0 && core::CurrentWork < core::kWorkCount)
    work_name = platform::text::FromField(core::WorkTable[core::CurrentWork].Name);
  // Without a work name the template's own material line stays.
  if (!work_name.empty())
    s[93] = "    <MultiLayerMaterial Name=\"" + EscapeXmlAttribute(work_name) + "\" ProfileId=\"profile_srgb\">\r\n";
  // Pairs of template slot and colour table entry.
  const int angle_slots[][2] = {{29, 10}, {37, 30}, {45, 50}, {53, 90}, {61, 150}, {69, 180}, {123, 5}, {154, 20}};
  for (const auto& [slot, entry] : angle_slots) s[slot] = RgbLine(t[entry]);
  // Averages five of the entries; 5, 20 and 180 have slots of their own but do not enter the mean.
  float mean[3] = {0.0f, 0.0f, 0.0f};
  for (int entry : {10, 30, 50, 90, 150})
    for (int k = 0; k < 3; ++k) mean[k] += t[entry][k];
  for (float& m : mean) m /= 5.0f;
  s[98] = RgbLine(mean);
  int light[3];
  for (int k = 0; k < 3; ++k) {
    const int v = Channel(t[0][k]);
    // Halfway from the channel to 255 in whole numbers: 100 becomes 100 + 155 / 2 = 177, and 255
    // stays.
    light[k] = v + (255 - v) / 2;
  }
  s[186] = RgbLine(light[0], light[1], light[2]);

  CgFile xml({"Can't Open Result !!", "Can't Open Result !!", "Can't Open Result !!"});
  if (!xml.Open(folder + "LMSCP_" + name + ".xml")) return;
  for (const std::string& line : s)
    if (!xml.Append(line)) return;
  if (!xml.Commit()) return;

  const double g = GrainExponent(sample.texture);
  auto image = LoadTemplate("C:\\Corvane\\Information\\Blamk1024_1024.bmp");
  const auto pixel = [&](int x, int y) -> std::uint32_t& {
    return image.pixels[static_cast<std::size_t>(y) * image.width + x];
  };
  if (g != 0.0)
    for (int x = 0; x < kBitmapSide; ++x)
      for (int y = 0; y < kBitmapSide; ++y) {
        const std::uint32_t v = Noise(g);
        // One draw for all three channels makes this bitmap grey; the next one draws per channel.
        pixel(x, y) = 0xFF000000u | v << 16 | v << 8 | v;
      }
  SaveBitmap(image, bitmap0);
  for (int x = 0; x < kBitmapSide; ++x)
    for (int y = 0; y < kBitmapSide; ++y) {
      // The buffer still holds the first bitmap, so every pixel of the square is set here, to
      // black when g is 0.
      std::uint32_t c = 0xFF000000u;
      if (g != 0.0) {
        // Separate declarators are evaluated from left to right, which fixes the channel that each
        // random number goes to.
        const std::uint32_t r = Noise(g), gr = Noise(g), b = Noise(g);
        c |= r << 16 | gr << 8 | b;
      }
      pixel(x, y) = c;
    }
  SaveBitmap(image, bitmap1);

  // Without a tool path the export ends with the XML and the bitmaps in place.
  const std::string tool = platform::text::FromField(core::SettingsBlock.LayerToolPath);
  if (tool.empty()) return;
  platform::process::Process::Start(
      platform::fs::HostPath(tool),
      {"/Mode:Create", "/KMT:" + platform::fs::HostPath("C:\\Corvane\\BRDF\\LMSCP_" + name + ".kmt").string(),
       "/XML:" + platform::fs::HostPath("C:\\Corvane\\BRDF\\LMSCP_" + name + ".xml").string()});
}

}  // namespace appearance
