/*
 * Lays out a small dialog with five buttons and turns a click into one conversion of older data.
 * The message map ties a control id to a handler, the handler passes its conversion kind to Run,
 * and Run takes the question, file pattern and extension for that kind from one lookup. No state
 * is kept between clicks.
 */
#include "app/editions/touch/hrw_convert.h"

#include <array>
#include <string>

#include "app/editions/touch/touch_page.h"
#include "platform/prompt/prompt.h"
#include "platform/ui/cursor.h"

namespace app::touch {

namespace ui = platform::ui;

namespace {

constexpr int kStatusId = 1007, kFiveTermsId = 1008, kRecipeId = 1009, kHeader3Id = 1010, kOpticalId = 1011;

// The callers step y by 19 for a height of 17, which leaves a gap of 2; the last button ends at 87
// + 17 = 104, inside the dialog height of 115.
constexpr ui::ControlTemplate Button(int id, std::string_view text, int y) {
  return {id, ui::ControlKind::kButton, text, 16, y, 116, 17, ui::WS_VISIBLE | ui::WS_TABSTOP};
}
constexpr std::array<ui::ControlTemplate, 5> kControls = {{
    Button(kStatusId, "CV Status", 11),
    Button(kFiveTermsId, "CV 5 terms DataBase Function", 30),
    Button(kRecipeId, "CV Recipe", 49),
    Button(kHeader3Id, "CV All Items in Header 3", 68),
    Button(kOpticalId, "CV Optical Property", 87),
}};
constexpr ui::DialogTemplate kTemplate{kConvertDialogId,
                                       "CV",
                                       146,
                                       115,
                                       "Arial Unicode MS",
                                       12,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

}  // namespace

HRWConvert::HRWConvert(ui::Window parent) : Dialog(kTemplate, parent) {}

// Both refusals, an answer other than Yes and a cancelled file choice, return before the
// conversion is called.
void HRWConvert::Run(database::LegacyConversion kind) {
  const database::LegacyConversionInfo& info = database::LegacyConversionOf(kind);
  if (platform::prompt::MessageBox(info.question, kMessageTitle, platform::prompt::MB_YESNO) != platform::prompt::IDYES)
    return;
  platform::prompt::FileRequest request;
  request.initial_name = std::string(info.file_pattern);
  request.default_extension = std::string(info.extension);
  // The filter is a label and a pattern joined by a bar; the pattern serves as both, so "*.dat"
  // would give "*.dat|*.dat".
  request.filter = std::string(info.file_pattern) + "|" + std::string(info.file_pattern);
  const auto path = platform::prompt::PickFile(request);
  if (!path) return;
  // Created after the file choice and held until Run returns, so it spans just the conversion.
  ui::WaitCursor wait;
  database::RunLegacyConversion(kind, *path);
}

const ui::MessageMap* HRWConvert::GetMessageMap() const {
  using M = ui::MessageMapOf<HRWConvert>;
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Clicked(kStatusId, &HRWConvert::OnConvertStatus),
                                      M::Clicked(kFiveTermsId, &HRWConvert::OnConvertFiveTerms),
                                      M::Clicked(kRecipeId, &HRWConvert::OnConvertRecipe),
                                      M::Clicked(kHeader3Id, &HRWConvert::OnConvertHeader3),
                                      M::Clicked(kOpticalId, &HRWConvert::OnConvertOpticalProperty),
                                  });
  return &map;
}

}  // namespace app::touch
