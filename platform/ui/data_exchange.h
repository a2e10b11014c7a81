#pragma once
// Data exchange between a dialog's members and its controls (DoDataExchange), in both
// directions, with the framework's conversions and range checks:
//
//   void CPassWordCheck::DoDataExchange(ui::DataExchange& dx) {
//     Dialog::DoDataExchange(dx);
//     ui::DDX_Text(dx, 1000, m_password);
//     ui::DDV_MaxChars(dx, m_password, 31);
//   }
//
// Saving (UpdateData(true)) a text that is not a number, or a value a DDV check refuses,
// shows the framework's message through platform::prompt, puts the focus on the control
// (selecting an edit's text) and makes UpdateData answer false; later fields are not taken.
// Loading sets a control's text only when it differs, so an unchanged edit sends no kChange.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/ui/dialog.h"

namespace platform::ui {

class DataExchange {
 public:
  DataExchange(Dialog& dialog, bool save_and_validate) : dialog_(dialog), m_bSaveAndValidate(save_and_validate) {}

  Dialog& dialog() const { return dialog_; }
  bool saving() const { return m_bSaveAndValidate; }

  // The control the next failure focuses; DDX calls set it.
  Window PrepareCtrl(int id);
  Window PrepareEditCtrl(int id);
  // Ends the exchange as failed (after the caller's message): focuses the last prepared
  // control and unwinds to UpdateData.
  [[noreturn]] void Fail();
  int LastControlId() const { return last_id_; }

 private:
  Dialog& dialog_;
  int last_id_ = 0;
  bool last_is_edit_ = false;

 public:
  const bool m_bSaveAndValidate;  // the framework's name, so DoDataExchange reads as written
};

void DDX_Control(DataExchange& dx, int id, Window& control);
template <class C>
requires std::is_base_of_v<Window, C>
void DDX_Control(DataExchange& dx, int id, C& control) {
  Window w;
  DDX_Control(dx, id, w);
  control = C(w);
}

// Texts and numbers of any control. Numbers are written as the framework writes them
// ("%d", "%u", and "%.15g" / "%.6g" for double / float) and read with white space around
// allowed and nothing else after the number.
void DDX_Text(DataExchange& dx, int id, std::string& value);
void DDX_Text(DataExchange& dx, int id, int& value);
void DDX_Text(DataExchange& dx, int id, unsigned& value);
void DDX_Text(DataExchange& dx, int id, long& value);
void DDX_Text(DataExchange& dx, int id, short& value);
void DDX_Text(DataExchange& dx, int id, std::uint8_t& value);
void DDX_Text(DataExchange& dx, int id, double& value);
void DDX_Text(DataExchange& dx, int id, float& value);

void DDX_Check(DataExchange& dx, int id, int& value);  // BST_ state
void DDX_Check(DataExchange& dx, int id, bool& value);
// The radio group that starts at `id` (up to the next WS_GROUP control): the index of the
// checked button, -1 when none.
void DDX_Radio(DataExchange& dx, int id, int& value);
void DDX_CBIndex(DataExchange& dx, int id, int& index);
void DDX_CBString(DataExchange& dx, int id, std::string& value);       // loads: selects by prefix
void DDX_CBStringExact(DataExchange& dx, int id, std::string& value);  // loads: selects the exact item
void DDX_LBIndex(DataExchange& dx, int id, int& index);
void DDX_LBString(DataExchange& dx, int id, std::string& value);
void DDX_LBStringExact(DataExchange& dx, int id, std::string& value);
void DDX_Scroll(DataExchange& dx, int id, int& value);
void DDX_Slider(DataExchange& dx, int id, int& value);

// Range checks, only while saving.
void DDV_MinMaxInt(DataExchange& dx, int value, int min, int max);
void DDV_MinMaxUInt(DataExchange& dx, unsigned value, unsigned min, unsigned max);
void DDV_MinMaxLong(DataExchange& dx, long value, long min, long max);
void DDV_MinMaxShort(DataExchange& dx, short value, short min, short max);
void DDV_MinMaxByte(DataExchange& dx, std::uint8_t value, std::uint8_t min, std::uint8_t max);
void DDV_MinMaxDouble(DataExchange& dx, double value, double min, double max);
void DDV_MinMaxFloat(DataExchange& dx, float value, float min, float max);
// Counts characters (UTF-8 sequences), and limits the edit's text when loading.
void DDV_MaxChars(DataExchange& dx, const std::string& value, int max_chars);

// What a typed number may be, bounds included.
struct NumberRange {
  double min = -std::numeric_limits<double>::max();
  double max = std::numeric_limits<double>::max();
};
inline constexpr NumberRange kPercentRange{0.0, 100.0};

// The one rule for a number typed into an edit whose handler reads the text itself (kill
// focus, a command): text::ParseNumber (a decimal comma reads as a point), then the range. A
// text that is no number, or one outside the range, is refused: "Enter a number." (or "Enter
// a number between a and b.") through platform::prompt, `old_text` back in `text` (or in the
// edit), and nullopt, so that the caller keeps its old value. DDX_Text of a double or float
// reads by the same rule.
std::optional<double> TakeTypedNumber(std::string& text, const std::string& old_text, const NumberRange& range = {});
std::optional<double> TakeTypedNumber(Window edit, const std::string& old_text, const NumberRange& range = {});

}  // namespace platform::ui
