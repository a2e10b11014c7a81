#include "core/colour/munsell_notation.h"

#include <cmath>
#include <string>
#include <string_view>

#include "platform/text/text.h"

namespace core {

namespace {

struct FamilyLetters {
  const char* letters;
  double offset;
};

// Two-letter families first, so that "YR" is not read as "R" or "Y".
constexpr FamilyLetters kParseOrder[] = {{"YR", 10}, {"GY", 30}, {"BG", 50}, {"PB", 70}, {"RP", 90}, {"R", 0},
                                         {"Y", 20},  {"G", 40},  {"B", 60},  {"P", 80},  {"N", 0}};

constexpr const char* kFamilyLetters[10] = {"R", "YR", "Y", "GY", "G", "BG", "B", "PB", "P", "RP"};
constexpr const char* kNearNeutralLetters[10] = {"NR", "NYR", "NY", "NGY", "NG", "NBG", "NB", "NPB", "NP", "NRP"};

void Write(char (&text)[kNotationTextSize], const std::string& value) { platform::text::CopyToField(value, text); }

// The family index and step of a hue number: family k holds (10k, 10k + 10]. A hue of 0
// or less is the same hue a turn later (0 is 10RP); false when it is still not above 0.
bool FamilyAndStep(double H, int& family, double& step) {
  if (H <= 0.0) H += 100.0;
  if (!(H > 0.0 && H <= 100.0)) return false;
  family = static_cast<int>(std::ceil(H / 10.0)) - 1;
  if (family < 0) family = 0;
  step = H - 10.0 * family;
  return true;
}

}  // namespace

int MunsellNotationText(ColourTriple& hvc, char (&text)[kNotationTextSize], int mode) {
  if (mode == kHueTextParse) {
    const std::string current = platform::text::FromField(text);
    const FamilyLetters* found = nullptr;
    for (const FamilyLetters& f : kParseOrder) {
      if (current.find(f.letters) != std::string::npos) {
        found = &f;
        break;
      }
    }
    if (found == nullptr) return -1;
    const std::size_t letter_count = std::string_view(found->letters).size();
    const std::size_t digits = current.size() - letter_count;
    const double step = platform::text::LeadingDouble(std::string_view(current).substr(0, digits));
    const double H = step + found->offset;
    if (H > 100.0) return -1;
    hvc[0] = H;
    Write(text, platform::text::Format("%5.2f%s", step, found->letters));
    return 0;
  }

  if (mode != kHueTextFormat && mode != kHueTextWholeStep) return -1;
  const double H = hvc[0], C = hvc[2];
  // A chroma of 0 (or below, which no colour has) is a neutral, whatever its hue.
  if (mode == kHueTextFormat && C <= 0.0) {
    Write(text, "N");
    return 0;
  }
  if (H >= 100.0) return -1;
  int family = 0;
  double step = 0.0;
  if (!FamilyAndStep(H, family, step)) return -1;
  if (mode == kHueTextWholeStep) {
    Write(text, platform::text::Format("%.0f%s", step, kFamilyLetters[family]));
  } else {
    const char* letters = C < 1.0 ? kNearNeutralLetters[family] : kFamilyLetters[family];
    Write(text, platform::text::Format("%.2f%s", step, letters));
  }
  return 0;
}

}  // namespace core
