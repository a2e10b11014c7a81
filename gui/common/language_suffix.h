#pragma once
// The eight-language edition's file suffix of a language code: its pictures are named by it
// ("ENG" for 0 to 3 and any code outside 0 to 10).

namespace gui {

inline const char* EditionLanguageSuffix(int language) {
  static constexpr const char* kSuffix[11] = {"ENG", "ENG", "ENG", "ENG", "SPA", "JPN",
                                              "KOR", "RUS", "TUR", "CHI", "ALB"};
  return language >= 0 && language <= 10 ? kSuffix[language] : "ENG";
}

}  // namespace gui
