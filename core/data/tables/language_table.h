#pragma once
// The user-interface languages, one row per LanguageCode (the value CurrentLanguage holds): the
// codes by name and the texts that go with each language. Code names the code
// (CurrentLanguage == kLanguageJapanese) or asks the table instead of comparing language
// numbers, so that what a code means stays here.
//
// Most messages tell only Japanese from English. The five-language editions speak 0 to 4, the
// eight-language ones 0 and 4 to 10, the touch edition 0, 5 and 12.

#include <cstdint>

namespace core {

enum LanguageCode : std::int32_t {
  kLanguageEnglish = 0,
  kLanguageItalian = 1,
  kLanguageFrench = 2,
  kLanguageGerman = 3,
  kLanguageSpanish = 4,
  kLanguageJapanese = 5,
  kLanguageKorean = 6,
  kLanguageRussian = 7,
  kLanguageTurkish = 8,
  kLanguageChinese = 9,
  kLanguageAlbanian = 10,
  kLanguageVietnamese = 12,  // the touch edition's
};

struct LanguageRow {
  std::int32_t code = -1;
  const char* name = "";  // in English
  // The eight-language edition names its pictures by it ("CANDIDATE_JPN.BMP"); the languages it
  // has no pictures of take the English ones.
  const char* picture_suffix = "ENG";
  // Spoken by the touch edition, whose texts give English for the languages it does not speak.
  bool touch = false;
  // The currency the eight-language editions price in ("%9.2f USD/Kg").
  const char* currency = "USD";
};

namespace language_detail {

inline constexpr LanguageRow kRows[] = {
    {kLanguageEnglish, "English", "ENG", true},
    {kLanguageItalian, "Italian", "ENG"},
    {kLanguageFrench, "French", "ENG"},
    {kLanguageGerman, "German", "ENG"},
    {kLanguageSpanish, "Spanish", "SPA", false, "EUR"},
    {kLanguageJapanese, "Japanese", "JPN", true, "YEN"},
    {kLanguageKorean, "Korean", "KOR", false, "KRW"},
    {kLanguageRussian, "Russian", "RUS", false, "RUB"},
    {kLanguageTurkish, "Turkish", "TUR", false, "TLY"},
    {kLanguageChinese, "Chinese", "CHI", false, "CNY"},
    {kLanguageAlbanian, "Albanian", "ALB", false, "AED"},
    {kLanguageVietnamese, "Vietnamese", "ENG", true},
};

}  // namespace language_detail

inline constexpr auto& kLanguages = language_detail::kRows;

// A code that names no language: no name, the English pictures.
inline constexpr LanguageRow kUnknownLanguage{};

constexpr const LanguageRow& LanguageRowOf(int code) {
  for (const LanguageRow& row : kLanguages)
    if (row.code == code) return row;
  return kUnknownLanguage;
}

// Whether the touch edition speaks the language (English, Japanese, Vietnamese).
constexpr bool IsTouchLanguage(int code) { return LanguageRowOf(code).touch; }

constexpr const char* LanguagePictureSuffix(int code) { return LanguageRowOf(code).picture_suffix; }

// The five languages of the five-language editions (0 English to 4 Spanish), whose tables of
// texts are indexed by the code itself.
constexpr bool IsFiveLanguageCode(int code) { return code >= kLanguageEnglish && code <= kLanguageSpanish; }

// The codes 0 to 10 of the text's own list, whose tables of texts are indexed by the code.
constexpr bool IsListedLanguageCode(int code) { return code >= kLanguageEnglish && code <= kLanguageAlbanian; }

}  // namespace core
