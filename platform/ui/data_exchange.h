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

// The room of a number's shown text where its screen states none: the system formats its
// numeric texts into 16-byte buffers.
inline constexpr std::size_t kNumberChars = 15;

// What a typed number may be, bounds included, and what keeps it once taken. A number the
// field cannot keep is refused like a text that is no number: past the magnitude its type
// holds (a float's), a typed text longer than the edit's character limit, or a number whose
// text in the edit's display format would not fit the room it is formatted into: such a text
// shows digits the value does not have ("inf", or the 309 digits of 1e308), or is cut where it
// is printed.
struct NumberRange {
  double min = -std::numeric_limits<double>::max();
  double max = std::numeric_limits<double>::max();
  double holds = std::numeric_limits<double>::max();  // the largest magnitude of the field's type
  std::size_t max_chars = std::string::npos;          // the edit's character limit, when it has one
  const char* shown = nullptr;                        // the display format ("%6.2f") of one double
  std::size_t shown_chars = kNumberChars;             // the room of its text

  constexpr NumberRange InFloat() const { return Holds(std::numeric_limits<float>::max()); }
  constexpr NumberRange InInt() const { return Holds(std::numeric_limits<int>::max()); }
  constexpr NumberRange InShort() const { return Holds(std::numeric_limits<short>::max()); }
  constexpr NumberRange Holds(double magnitude) const {
    NumberRange r = *this;
    r.holds = magnitude;
    return r;
  }
  constexpr NumberRange UpTo(double most) const {
    NumberRange r = *this;
    r.max = most;
    return r;
  }
  constexpr NumberRange Chars(std::size_t n) const {
    NumberRange r = *this;
    r.max_chars = n;
    return r;
  }
  constexpr NumberRange Shown(const char* format, std::size_t room = kNumberChars) const {
    NumberRange r = *this;
    r.shown = format;
    r.shown_chars = room;
    return r;
  }
};

// The kinds of typed numbers. A value that may be negative (a coordinate, a shift, a factor, a
// difference) takes kAnyNumber; an amount, a weight, a cost, a limit or a tolerance cannot be,
// nor a gloss reading; a percentage lies within 0 to 100.
inline constexpr NumberRange kAnyNumber{};
inline constexpr NumberRange kAmountRange{.min = 0.0};
inline constexpr NumberRange kWeightRange{.min = 0.0};
inline constexpr NumberRange kCostRange{.min = 0.0};
inline constexpr NumberRange kLimitRange{.min = 0.0};
inline constexpr NumberRange kToleranceRange{.min = 0.0};
inline constexpr NumberRange kGlossRange{.min = 0.0};
inline constexpr NumberRange kPercentRange{0.0, 100.0};

// The one rule for a number typed into an edit whose handler reads the text itself (kill
// focus, a command): text::ParseNumber (a decimal comma reads as a point), then the range and
// what the field keeps. A text that is no number, or one outside the range, or one the field
// cannot keep, is refused: "Enter a number." ("Enter a number between a and b.", "Enter a
// number of at least a.", "Enter no more than n characters.") through platform::prompt,
// `old_text` back in `text` (or in the edit), and nullopt, so that the caller keeps its old
// value. DDX_Text of a double or float reads by the same rule.
std::optional<double> TakeTypedNumber(std::string& text, const std::string& old_text, const NumberRange& range);
std::optional<double> TakeTypedNumber(Window edit, const std::string& old_text, const NumberRange& range);

// The same for a handler that reads a member text `before` it took the dialog's texts and then
// reads the member as C reads a number: true when the member may be read, a text left as
// `before` or a typed number (then the member holds it in the C form, so that "1,5" reads
// 1.5); false once refused, `before` back in `text`.
bool TakeTypedText(std::string& text, const std::string& before, const NumberRange& range);

// A kill-focus step: takes the dialog's texts (UpdateData(true)), then TakeTypedText of
// `member` against what it held before. Once refused the dialog shows its members again
// (UpdateData(false)) and the answer is false.
bool UpdateTypedMember(Dialog& dialog, std::string& member, const NumberRange& range);

// The same for an edit whose member text is kept through its display format (`range.shown`,
// "%6.2f"): a text left as `before` keeps the number it shows; any other is read by the rule.
// Once taken, `text` becomes the formatted number and the result is that number as shown;
// nullopt when refused, `before` back in `text`.
std::optional<double> TakeTypedNumberShown(std::string& text, const std::string& before, const NumberRange& range);

}  // namespace platform::ui
