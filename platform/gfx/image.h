#pragma once
// A bitmap held in memory: loaded from and saved to files, created blank, read and written
// pixel by pixel, and drawn onto a Canvas. A copyable value; copies share pixels until one of
// them changes.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "platform/gfx/types.h"

namespace platform::gfx {

class Canvas;

class Image {
 public:
  Image();
  ~Image();
  Image(const Image& other);
  Image(Image&& other) noexcept;
  Image& operator=(const Image& other);
  Image& operator=(Image&& other) noexcept;

  // A black image. A negative height asks for a top-down bitmap, which holds the same picture;
  // bits per pixel is recorded (1, 4, 8, 16, 24 or 32; others give 24). Zero size gives a null image.
  static Image Create(int width, int height, int bits_per_pixel = 24);

  // BMP (1, 4, 8, 16, 24 and 32 bits, top-down and bottom-up), PNG, JPEG, GIF and TIFF, told
  // apart by their contents. On failure the image is null and false is returned.
  bool Load(const std::filesystem::path& path);
  // The loader's code and its text for a Load that failed at `path`, as the box "Load image
  // failed:\n%x - %s" shows them: a file that is not there, or one it cannot read.
  static std::pair<unsigned, const char*> LoadFailure(const std::filesystem::path& path);
  // The same for a Save that failed at `path`: a folder that is not there, or a file it
  // cannot write.
  static std::pair<unsigned, const char*> SaveFailure(const std::filesystem::path& path);
  // The file types Load reads, as an open-file filter: "All Image Files (…)|…|" first, then
  // one entry per type. Icons and metafiles are not among them.
  static std::string ImporterFilter();
  bool LoadFromMemory(std::span<const std::uint8_t> bytes);
  // The format follows the extension (.bmp, .png, .jpg/.jpeg, .tif/.tiff; anything else is
  // written as BMP). BMP is written as 24-bit bottom-up.
  bool Save(const std::filesystem::path& path) const;
  void Destroy();

  bool IsNull() const;
  int Width() const;
  int Height() const;
  int BitsPerPixel() const;
  bool HasAlpha() const;  // 32-bit pictures with transparency (PNG); drawn blended

  // Outside the image GetPixel answers CLR_INVALID and SetPixel does nothing.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  // Row y as 0xAARRGGBB words, Width() of them; empty outside the image. For passes over
  // every pixel, where a query per pixel costs too much.
  std::span<const std::uint32_t> Row(int y) const;
  void Fill(Color c);
  // Fills the rectangle (right and bottom excluded, either corner first) clipped to the image:
  // what SetPixel over every pixel of it does, without a query per pixel.
  void FillRect(int x0, int y0, int x1, int y1, Color c);

  // Draws onto a canvas in its logical units: at (x, y) in the image's own size, stretched
  // into dest, or the src part of the image stretched into dest. A dest with negative height
  // (y-up mapping modes) is normal. The canvas's stretch mode applies; pictures with alpha are
  // blended, others copied.
  bool Draw(Canvas& canvas, int x, int y) const;
  bool Draw(Canvas& canvas, const Rect& dest) const;
  bool Draw(Canvas& canvas, const Rect& dest, const Rect& src) const;

  struct Impl;  // opaque outside the platform layer
  Impl* impl() const { return impl_.get(); }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::gfx
