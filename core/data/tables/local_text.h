#pragma once
// A text the user reads, by language: the English text with the other languages beside it. A
// language the text does not give falls back to English; a language given as "" shows nothing
// (a text left out is a null view, a text given empty is not). Each area keeps its texts as
// constants of this type and shows `kText.Current()`: which language a text is in is decided here
// alone, never by comparing the language code where the text is used.
//
// The fields follow the touch edition's three languages first (the common rows are
// {english, japanese} and {english, japanese, vietnamese}); the other languages of the table
// follow in the order of their codes, for rows given by name ({.english = ..., .korean = ...}).

#include <optional>
#include <string_view>

#include "core/data/tables/language_table.h"

namespace core {

// The field of a text or a choice that holds a language, `none` for a code of no language: the
// one place that maps the codes to the fields.
template <typename R, typename Fields>
constexpr R LanguageField(const Fields& f, int code, R none) {
  switch (code) {
    case kLanguageEnglish:
      return f.english;
    case kLanguageJapanese:
      return f.japanese;
    case kLanguageVietnamese:
      return f.vietnamese;
    case kLanguageItalian:
      return f.italian;
    case kLanguageFrench:
      return f.french;
    case kLanguageGerman:
      return f.german;
    case kLanguageSpanish:
      return f.spanish;
    case kLanguageKorean:
      return f.korean;
    case kLanguageRussian:
      return f.russian;
    case kLanguageTurkish:
      return f.turkish;
    case kLanguageChinese:
      return f.chinese;
    case kLanguageAlbanian:
      return f.albanian;
    default:
      return none;
  }
}

struct LocalText {
  std::string_view english;
  std::string_view japanese{};
  std::string_view vietnamese{};
  std::string_view italian{};
  std::string_view french{};
  std::string_view german{};
  std::string_view spanish{};
  std::string_view korean{};
  std::string_view russian{};
  std::string_view turkish{};
  std::string_view chinese{};
  std::string_view albanian{};

  // The text in a language, English where the text gives none for it.
  constexpr std::string_view For(int code) const {
    const std::string_view own = Own(code);
    return own.data() != nullptr ? own : english;
  }
  // The text in the current language (CurrentLanguage), English where the text gives none.
  std::string_view Current() const;
  // The text the text gives in the current language itself, empty where it gives none (a panel
  // that shows nothing under a language its edition does not speak).
  std::string_view Spoken() const;

  // The text given for a language, a null view where none is.
  constexpr std::string_view Own(int code) const { return LanguageField<std::string_view>(*this, code, {}); }
};

// The current language code. The instruments' threads read it as well, hence the atomic read.
int CurrentLanguageCode();

// A choice by language that is no text (a column, a width, a command): the English value with
// the others beside it, falling back to English as a text does.
template <typename T>
struct LocalChoice {
  T english;
  std::optional<T> japanese{};
  std::optional<T> vietnamese{};
  std::optional<T> italian{};
  std::optional<T> french{};
  std::optional<T> german{};
  std::optional<T> spanish{};
  std::optional<T> korean{};
  std::optional<T> russian{};
  std::optional<T> turkish{};
  std::optional<T> chinese{};
  std::optional<T> albanian{};

  constexpr T For(int code) const {
    const std::optional<T> own = Own(code);
    return own ? *own : english;
  }
  // The value given for a language itself, none where none is (nor for a code of no language).
  constexpr std::optional<T> Own(int code) const { return LanguageField<std::optional<T>>(*this, code, std::nullopt); }
  T Current() const { return For(CurrentLanguageCode()); }
};

}  // namespace core
