/*
 * Holds pictures as 32-bit QImages and moves them between files, memory, single pixels and
 * canvases. Load reads a whole file and hands the bytes to LoadFromMemory, which tries the BMP
 * decoder first and then Qt's readers; Save encodes in memory, then writes. An Image keeps the
 * same heap Impl for life, and canvases point to that Impl. One canvas may hold an open QPainter
 * on the pixels, so replacing an existing picture starts with ReleasePainting.
 */
#include "platform/gfx/image.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/gfx/bmp_codec.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_impl.h"
#include "platform/gfx/qt_backend.h"
#include "platform/gfx/surface.h"

namespace platform::gfx {
namespace {

// Image files larger than this are refused: they come from outside the program.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{512} << 20;

// Both target formats store a pixel in one 32-bit word, which the casts in Row, GetPixel, SetPixel
// and FillRect depend on. The format alone decides the alpha flag, even if the pixels are all
// opaque.
QImage Normalized(const QImage& img, bool* alpha) {
  *alpha = img.hasAlphaChannel();
  return img.convertToFormat(*alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

// Compression 1 and 2 are BMP's RLE8 and RLE4. The fields are little-endian and the last byte read
// is at 33, hence the minimum of 34. A 12-byte core header has no compression field, so sizes
// below 40 are ruled out.
bool IsRunLengthBmp(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 34) return false;
  const std::uint32_t header = bytes[14] | (bytes[15] << 8) | (bytes[16] << 16) | (std::uint32_t{bytes[17]} << 24);
  const std::uint32_t compression = bytes[30] | (bytes[31] << 8) | (bytes[32] << 16) | (std::uint32_t{bytes[33]} << 24);
  return header >= 40 && (compression == 1 || compression == 2);
}

// The depth to report, since the stored pixels take 32 bits whatever the source. GIF is tested
// first, or a transparent one would report 32. Without alpha, 1-bit pictures give 1, 8-bit grey
// gives 8 and full colour gives 24.
int BitsOfLoaded(const QImage& raw, bool alpha, const QByteArray& format) {
  if (format == "gif") return 8;  // palette pictures, whatever Qt unpacks them to
  if (alpha) return 32;
  if (raw.depth() <= 8) return raw.depth() == 1 ? 1 : 8;
  return 24;
}

std::string LowerExtension(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

bool WriteFile(const std::filesystem::path& path, const char* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(data, static_cast<std::streamsize>(size));
  // Closing flushes what is still buffered, so a full disk shows in the state tested next.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

// Ends the open painter while the pixels still exist, then has each surface drop its pointer. A
// canvas may therefore outlive its image: it finds no target, and its destructor leaves the freed
// Impl alone.
Image::Impl::~Impl() {
  ReleasePainting();
  for (ImageSurface* s : std::vector<ImageSurface*>(surfaces)) s->TargetGone();
}

void Image::Impl::ReleasePainting() {
  if (painting != nullptr) painting->EndPainting();
}

// Every constructor makes an Impl and nothing moves impl_ away, so the methods use it without a
// null test.
Image::Image() : impl_(std::make_unique<Impl>()) {}
Image::~Image() = default;

// Surfaces and the painter are not copied: canvases on `other` do not draw into the new image.
Image::Image(const Image& other) : impl_(std::make_unique<Impl>()) {
  impl_->pixels = other.impl_->pixels;
  impl_->bits_per_pixel = other.impl_->bits_per_pixel;
  impl_->alpha = other.impl_->alpha;
}

// A moved image gets its own Impl: canvases stay bound to the object they were made on.
Image::Image(Image&& other) noexcept : impl_(std::make_unique<Impl>()) {
  // The painter was begun on other's QImage object, so it must end before the contents leave.
  other.impl_->ReleasePainting();
  impl_->pixels = std::move(other.impl_->pixels);
  impl_->bits_per_pixel = other.impl_->bits_per_pixel;
  impl_->alpha = other.impl_->alpha;
  other.impl_->pixels = QImage();
  other.impl_->bits_per_pixel = 0;
  other.impl_->alpha = false;
}

// Canvases bound to this image stay bound and draw on the new picture, as only the contents of the
// Impl change.
Image& Image::operator=(const Image& other) {
  if (this == &other) return *this;
  impl_->ReleasePainting();
  impl_->pixels = other.impl_->pixels;
  impl_->bits_per_pixel = other.impl_->bits_per_pixel;
  impl_->alpha = other.impl_->alpha;
  return *this;
}

Image& Image::operator=(Image&& other) noexcept {
  // Without this test a self-move would end by clearing the picture.
  if (this == &other) return *this;
  impl_->ReleasePainting();
  other.impl_->ReleasePainting();
  impl_->pixels = std::move(other.impl_->pixels);
  impl_->bits_per_pixel = other.impl_->bits_per_pixel;
  impl_->alpha = other.impl_->alpha;
  other.impl_->pixels = QImage();
  other.impl_->bits_per_pixel = 0;
  other.impl_->alpha = false;
  return *this;
}

Image Image::Create(int width, int height, int bits_per_pixel) {
  Image image;
  height = height < 0 ? -height : height;
  if (width <= 0 || height == 0) return image;
  switch (bits_per_pixel) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      break;
    default:
      bits_per_pixel = 24;
  }
  // Storage is 32-bit at any depth: Create(10, -5, 1) holds 10 x 5 words and reports 1 bit per
  // pixel.
  image.impl()->pixels = QImage(width, height, QImage::Format_RGB32);
  if (image.impl()->pixels.isNull()) return Image();
  image.impl()->pixels.fill(0xFF000000u);
  image.impl()->bits_per_pixel = bits_per_pixel;
  return image;
}

bool Image::Load(const std::filesystem::path& path) {
  Destroy();
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size == 0 || size > kMaxFileBytes) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file that shrank after its size was taken gives a short read and fails.
  if (in.gcount() != static_cast<std::streamsize>(bytes.size())) return false;
  return LoadFromMemory(bytes);
}

// Looks at the path anew, so the answer reflects the disk now, not at the failed Load. An error
// while checking counts as a missing file.
std::pair<unsigned, const char*> Image::LoadFailure(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return {0x80070002u, "The system cannot find the file specified."};
  return {0x80004005u, "Unspecified error"};
}

std::pair<unsigned, const char*> Image::SaveFailure(const std::filesystem::path& path) {
  std::error_code ec;
  // A bare name such as out.bmp has no parent path, so the current folder is tested.
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  if (!std::filesystem::is_directory(folder, ec)) return {0x80070003u, "The system cannot find the path specified."};
  return {0x80004005u, "Unspecified error"};
}

std::string Image::ImporterFilter() {
  struct Type {
    const char* label;
    const char* patterns;
    const char* reader;  // the Qt reader it needs; none for the built-in BMP decoder
  };
  static constexpr Type kTypes[] = {{"BMP", "*.bmp;*.dib", nullptr},
                                    {"JPEG", "*.jpg;*.jpeg;*.jpe;*.jfif", "jpeg"},
                                    {"GIF", "*.gif", "gif"},
                                    {"TIFF", "*.tif;*.tiff", "tiff"},
                                    {"PNG", "*.png", "png"}};
  const QList<QByteArray> readers = QImageReader::supportedImageFormats();
  std::string all, entries;
  for (const Type& t : kTypes) {
    // If png were the only reader present, the first entry would list *.bmp;*.dib;*.png, and only
    // BMP and PNG entries would follow.
    if (t.reader && !readers.contains(QByteArray(t.reader))) continue;
    all += all.empty() ? t.patterns : std::string(";") + t.patterns;
    entries += std::string(t.label) + " (" + t.patterns + ")|" + t.patterns + "|";
  }
  return "All Image Files (" + all + ")|" + all + "|" + entries;
}

bool Image::LoadFromMemory(std::span<const std::uint8_t> bytes) {
  Destroy();
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
    auto bmp = DecodeBmp(bytes);
    // A BMP the decoder refuses fails here unless it is run-length coded; Qt does not get a second
    // try at it.
    if (!bmp && !IsRunLengthBmp(bytes)) return false;
    if (bmp) {
      QImage img(bmp->width, bmp->height, bmp->has_alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
      if (img.isNull()) return false;
      for (int y = 0; y < bmp->height; ++y) {
        std::copy_n(bmp->pixels.data() + static_cast<std::size_t>(y) * bmp->width, bmp->width,
                    reinterpret_cast<std::uint32_t*>(img.scanLine(y)));
      }
      impl_->pixels = std::move(img);
      impl_->bits_per_pixel = bmp->bits_per_pixel;
      impl_->alpha = bmp->has_alpha;
      return true;
    }
  }
  // Run-length bitmaps and the other formats go to Qt's readers.
  QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // Keeps the pixels as stored, ignoring any orientation tag.
  reader.setAutoTransform(false);
  const QByteArray format = reader.format();
  const QSize size = reader.size();
  // Tested before decoding, so an oversize picture is never unpacked. The limit is 268,435,456
  // pixels: 16384 x 16384 just passes, 16385 x 16384 does not. The product is taken in 64 bits
  // because it can overflow an int. If the reader cannot tell the size, the test is skipped.
  if (size.isValid() && static_cast<std::int64_t>(size.width()) * size.height() > (std::int64_t{1} << 28)) return false;
  QImage raw = reader.read();
  if (raw.isNull()) return false;
  bool alpha = false;
  impl_->pixels = Normalized(raw, &alpha);
  // Takes `raw`, because the normalised copy has depth 32 whatever came in.
  impl_->bits_per_pixel = BitsOfLoaded(raw, alpha, format);
  impl_->alpha = alpha;
  return true;
}

bool Image::Save(const std::filesystem::path& path) const {
  if (IsNull()) return false;
  const std::string ext = LowerExtension(path);
  const char* format = nullptr;
  if (ext == ".png")
    format = "PNG";
  else if (ext == ".jpg" || ext == ".jpeg")
    format = "JPEG";
  else if (ext == ".tif" || ext == ".tiff")
    format = "TIFF";
  else if (ext == ".gif")
    return false;  // no GIF writer
  if (format == nullptr) {
    const QImage& px = impl_->pixels;
    const std::vector<std::uint8_t> file = EncodeBmp24(
        px.width(), px.height(), [&px](int y) { return reinterpret_cast<const std::uint32_t*>(px.constScanLine(y)); });
    return WriteFile(path, reinterpret_cast<const char*>(file.data()), file.size());
  }
  // Encoding in memory first leaves an existing file untouched if the encoder fails; WriteFile
  // truncates on opening.
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  if (!impl_->pixels.save(&buffer, format)) return false;
  return WriteFile(path, data.constData(), static_cast<std::size_t>(data.size()));
}

void Image::Destroy() {
  impl_->ReleasePainting();
  impl_->pixels = QImage();
  impl_->bits_per_pixel = 0;
  impl_->alpha = false;
}

bool Image::IsNull() const { return impl_->pixels.isNull(); }
int Image::Width() const { return impl_->pixels.width(); }
int Image::Height() const { return impl_->pixels.height(); }
int Image::BitsPerPixel() const { return IsNull() ? 0 : impl_->bits_per_pixel; }
bool Image::HasAlpha() const { return impl_->alpha; }

Color Image::GetPixel(int x, int y) const {
  const QImage& px = impl_->pixels;
  // A null image has width and height 0, so it is turned away here too.
  if (x < 0 || y < 0 || x >= px.width() || y >= px.height()) return CLR_INVALID;
  const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(px.constScanLine(y))[x];
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// The span points into the image's own pixels: use it only until the image is changed or
// destroyed.
std::span<const std::uint32_t> Image::Row(int y) const {
  const QImage& px = impl_->pixels;
  if (y < 0 || y >= px.height()) return {};
  return {reinterpret_cast<const std::uint32_t*>(px.constScanLine(y)), static_cast<std::size_t>(px.width())};
}

// scanLine detaches first, so copies sharing the pixels keep theirs. The alpha byte becomes 0xFF,
// which makes the pixel opaque in a picture with alpha.
void Image::SetPixel(int x, int y, Color c) {
  QImage& px = impl_->pixels;
  if (x < 0 || y < 0 || x >= px.width() || y >= px.height()) return;
  reinterpret_cast<std::uint32_t*>(px.scanLine(y))[x] = 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
                                                        (static_cast<std::uint32_t>(GetGValue(c)) << 8) |
                                                        static_cast<std::uint32_t>(GetBValue(c));
}

// Corners are put in order before clipping. On a 4 x 4 image, (5, 2) to (-3, 0) becomes x -3..5, y
// 0..2, then x 0..4, y 0..2, which fills 8 pixels. A rectangle wholly outside ends up empty and
// returns before the pixels are detached.
void Image::FillRect(int x0, int y0, int x1, int y1, Color c) {
  QImage& px = impl_->pixels;
  if (px.isNull()) return;
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, px.width());
  y1 = std::min(y1, px.height());
  if (x0 >= x1 || y0 >= y1) return;
  const std::uint32_t v = 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
                          (static_cast<std::uint32_t>(GetGValue(c)) << 8) | static_cast<std::uint32_t>(GetBValue(c));
  // One detach for the whole fill, not one per row.
  auto* bits = reinterpret_cast<std::uint32_t*>(px.bits());
  const qsizetype stride = px.bytesPerLine() / 4;
  for (int y = y0; y < y1; ++y) std::fill(bits + y * stride + x0, bits + y * stride + x1, v);
}

void Image::Fill(Color c) {
  if (IsNull()) return;
  impl_->pixels.fill(QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
}

bool Image::Draw(Canvas& canvas, int x, int y) const {
  return Draw(canvas, Rect{x, y, x + Width(), y + Height()}, Rect{0, 0, Width(), Height()});
}

bool Image::Draw(Canvas& canvas, const Rect& dest) const { return Draw(canvas, dest, Rect{0, 0, Width(), Height()}); }

// The other two overloads end here, so a null image, whose rectangles would be empty, is refused
// in one place.
bool Image::Draw(Canvas& canvas, const Rect& dest, const Rect& src) const {
  if (IsNull()) return false;
  return CanvasAccess::DrawImage(canvas, *this, dest, src);
}

// Refers to the live member, so a later Assign or Destroy changes what the caller sees.
const QImage& ImageAccess::Pixels(const Image& image) { return image.impl()->pixels; }

// Canvases on the image stay bound and start a new painter when they next draw. A null picture
// leaves the image null with depth 0.
void ImageAccess::Assign(Image& image, const QImage& pixels, int bits_per_pixel) {
  image.impl()->ReleasePainting();
  bool alpha = false;
  image.impl()->pixels = Normalized(pixels, &alpha);
  image.impl()->alpha = alpha;
  image.impl()->bits_per_pixel = pixels.isNull() ? 0 : bits_per_pixel;
}

void ImageAccess::ReleasePainting(Image& image) { image.impl()->ReleasePainting(); }

Image ImageAccess::FromQImage(const QImage& pixels, int bits_per_pixel) {
  Image image;
  Assign(image, pixels, bits_per_pixel);
  return image;
}

}  // namespace platform::gfx
