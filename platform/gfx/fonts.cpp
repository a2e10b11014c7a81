#include "platform/gfx/fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "platform/gfx/qt_backend.h"

namespace platform::gfx {
namespace {

// Compatibility folding turns full-width Latin into ASCII, so "ＭＳ ゴシック" reads as "MS ゴシック".
QString FoldFace(std::string_view face) {
  return QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()))
      .normalized(QString::NormalizationForm_KC)
      .simplified()
      .toLower();
}

struct FaceRule {
  const char* face;  // folded spelling
  const char* family;
};

const FaceRule kRules[] = {
    {"ms gothic", "IPAGothic"},
    {"ms ゴシック", "IPAGothic"},
    {"ms ui gothic", "IPAPGothic"},
    {"ms p gothic", "IPAPGothic"},
    {"ms pgothic", "IPAPGothic"},
    {"ms pゴシック", "IPAPGothic"},
    {"meiryo ui", "IPAPGothic"},
    {"meiryo", "IPAPGothic"},
    {"メイリオ", "IPAPGothic"},
    {"simsun", "WenQuanYi Zen Hei"},
    {"宋体", "WenQuanYi Zen Hei"},
    {"dotum", "NanumGothic"},
    {"돋움", "NanumGothic"},
    {"dotumche", "NanumGothicCoding"},
    {"돋움체", "NanumGothicCoding"},
    {"arial", "Liberation Sans"},
    {"times new roman", "Liberation Serif"},
    {"ms shell dlg", "Liberation Sans"},
    {"ms shell dlg 2", "Liberation Sans"},
};

constexpr const char* kOtherFamily = "DejaVu Sans";

// The family that writes a character set's script: the font mapper's choice for a face that
// is not installed, and the face's first fallback, so that a Han character takes the Japanese,
// Chinese or Korean form its set asks for. None for the Latin and other sets.
const char* CharsetFamily(int charset) {
  switch (charset) {
    case SHIFTJIS_CHARSET:
      return "IPAGothic";
    case HANGUL_CHARSET:
    case JOHAB_CHARSET:
      return "NanumGothic";
    case GB2312_CHARSET:
    case CHINESEBIG5_CHARSET:
      return "WenQuanYi Zen Hei";
    default:
      return nullptr;
  }
}

const FaceRule* RuleOf(std::string_view windows_face) {
  const QString folded = FoldFace(windows_face);
  for (const FaceRule& rule : kRules)
    if (folded == QString::fromUtf8(rule.face)) return &rule;
  return nullptr;
}

// Em height per pixel of cell height (ascent plus descent) of a family, measured once.
double EmPerCell(const QFont& base) {
  static std::mutex mutex;
  static std::map<std::tuple<QString, int, bool>, double> cache;
  const auto key = std::make_tuple(base.family(), static_cast<int>(base.weight()), base.italic());
  std::lock_guard lock(mutex);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  QFont probe = base;
  probe.setPixelSize(1000);
  const QFontMetricsF m(probe);
  const double cell = m.ascent() + m.descent();
  const double ratio = cell > 0 ? 1000.0 / cell : 1.0;
  cache.emplace(key, ratio);
  return ratio;
}

}  // namespace

std::string MappedFamily(std::string_view windows_face) {
  const FaceRule* rule = RuleOf(windows_face);
  return rule ? rule->family : kOtherFamily;
}

std::vector<std::string> MappedFamilies(std::string_view windows_face, int charset) {
  const FaceRule* rule = RuleOf(windows_face);
  const char* script = CharsetFamily(charset);
  if (!rule) return {script ? script : kOtherFamily};
  if (!script || std::string_view(rule->family) == script) return {rule->family};
  return {rule->family, script};
}

bool FaceAvailable(std::string_view windows_face) {
  EnsureGuiApplication();
  const QString family = QString::fromStdString(MappedFamily(windows_face));
  return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

QFont RealizeFont(const Font& font, double pixels_per_unit_y, double pixels_per_unit_x, int dpi_y) {
  QStringList families;
  for (const std::string& f : MappedFamilies(font.face, font.charset)) families << QString::fromStdString(f);
  QFont q;
  q.setFamilies(families);
  q.setStyleStrategy(QFont::NoAntialias);
  q.setKerning(false);
  const int weight = font.weight == FW_DONTCARE ? FW_NORMAL : std::clamp(font.weight, 100, 900);
  q.setWeight(static_cast<QFont::Weight>(weight));
  q.setItalic(font.italic);
  q.setUnderline(font.underline);
  q.setStrikeOut(font.strike_out);

  double em = 0;
  if (font.height < 0) {
    em = -font.height * pixels_per_unit_y;  // character height
  } else if (font.height > 0) {
    em = font.height * pixels_per_unit_y * EmPerCell(q);  // cell height
  } else {
    em = 12.0 * dpi_y / 72.0;  // the default size: 12 points
  }
  q.setPixelSize(std::max(1, static_cast<int>(std::lround(em))));

  if (font.width != 0) {
    const double natural = QFontMetricsF(q).averageCharWidth();
    if (natural > 0) {
      const double want = std::abs(font.width) * pixels_per_unit_x;
      q.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * want / natural)), 1, 4000));
    }
  }
  return q;
}

}  // namespace platform::gfx
