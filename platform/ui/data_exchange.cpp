#include "platform/ui/data_exchange.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "platform/text/text.h"
#include "platform/ui/detail.h"

namespace platform::ui {

using detail::ExchangeFailed;

Window DataExchange::PrepareCtrl(int id) {
  last_id_ = id;
  last_is_edit_ = false;
  return dialog_.GetDlgItem(id);
}

Window DataExchange::PrepareEditCtrl(int id) {
  last_id_ = id;
  last_is_edit_ = true;
  return dialog_.GetDlgItem(id);
}

void DataExchange::Fail() {
  if (last_id_ != 0) {
    Window w = dialog_.GetDlgItem(last_id_);
    if (w) {
      w.SetFocus();
      if (last_is_edit_) Edit(w).SetSel(0, -1);
    }
  }
  throw ExchangeFailed{};
}

namespace {

void FailWith(DataExchange& dx, const std::string& message) {
  AppMessageBox(message, prompt::MB_OK | prompt::MB_ICONEXCLAMATION);
  dx.Fail();
}

// Sets a control's text only when it differs, so an unchanged edit does not tell about it.
void SetTextIfChanged(Window w, const std::string& text) {
  if (w.GetWindowText() != text) w.SetWindowText(text);
}

std::string_view Trimmed(std::string_view s, std::size_t* lead) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  if (lead) *lead = i;
  return s.substr(i);
}

bool RestIsBlank(std::string_view s) {
  for (char c : s) {
    if (c != ' ' && c != '\t') return false;
  }
  return true;
}

// The framework's integer reading: leading blanks, a number, trailing blanks, nothing else;
// a value of 0 must be written with a leading '0'.
bool ParseLong(std::string_view text, bool is_unsigned, long long& out) {
  std::string_view t = Trimmed(text, nullptr);
  if (t.empty()) return false;
  const char first = t[0];
  if (is_unsigned && first == '-') return false;
  const std::string buf(t);
  char* end = nullptr;
  errno = 0;
  const long long v =
      is_unsigned ? static_cast<long long>(std::strtoull(buf.c_str(), &end, 10)) : std::strtoll(buf.c_str(), &end, 10);
  if (v == 0 && first != '0') return false;
  if (!RestIsBlank(std::string_view(end))) return false;
  out = v;
  return true;
}

// Floating point by the one rule of typed numbers, independent of the process locale.
bool ParseDouble(std::string_view text, double& out) {
  const std::optional<double> v = text::ParseNumber(text);
  if (!v) return false;
  out = *v;
  return true;
}

std::string RangeMessage(bool integer, const std::string& lo, const std::string& hi) {
  return std::string(integer ? "Enter an integer between " : "Enter a number between ") + lo + " and " + hi + ".";
}

template <class T>
void TextInteger(DataExchange& dx, int id, T& value, bool is_unsigned, long long lo, long long hi,
                 const char* message) {
  Window w = dx.PrepareEditCtrl(id);
  if (dx.m_bSaveAndValidate) {
    long long v = 0;
    if (!ParseLong(w.GetWindowText(), is_unsigned, v) || v < lo || v > hi) FailWith(dx, message);
    value = static_cast<T>(v);
  } else {
    SetTextIfChanged(w, is_unsigned ? text::Format("%llu", static_cast<unsigned long long>(value))
                                    : text::Format("%lld", static_cast<long long>(value)));
  }
}

std::vector<Window> RadioGroup(DataExchange& dx, int id) {
  std::vector<Window> out;
  Window first = dx.dialog().GetDlgItem(id);
  auto node = detail::Access::NodeOf(first);
  if (!node || !node->parent) return out;
  const auto& all = node->parent->controls;
  std::size_t i = 0;
  while (i < all.size() && all[i] != node) ++i;
  for (std::size_t k = i; k < all.size(); ++k) {
    if (k > i && (all[k]->style & WS_GROUP)) break;
    if (all[k]->kind == ControlKind::kRadio || all[k]->kind == ControlKind::kAutoRadio) {
      out.push_back(detail::Access::Make(all[k]));
    }
  }
  return out;
}

}  // namespace

void DDX_Control(DataExchange& dx, int id, Window& control) { control = dx.dialog().GetDlgItem(id); }

void DDX_Text(DataExchange& dx, int id, std::string& value) {
  Window w = dx.PrepareEditCtrl(id);
  if (dx.m_bSaveAndValidate)
    value = w.GetWindowText();
  else
    SetTextIfChanged(w, value);
}

void DDX_Text(DataExchange& dx, int id, int& value) {
  TextInteger(dx, id, value, false, INT_MIN, INT_MAX, "Enter an integer.");
}
void DDX_Text(DataExchange& dx, int id, unsigned& value) {
  TextInteger(dx, id, value, true, 0, UINT_MAX, "Enter a positive integer.");
}
void DDX_Text(DataExchange& dx, int id, long& value) {
  TextInteger(dx, id, value, false, LONG_MIN, LONG_MAX, "Enter an integer.");
}
void DDX_Text(DataExchange& dx, int id, short& value) {
  TextInteger(dx, id, value, false, SHRT_MIN, SHRT_MAX, "Enter an integer.");
}
void DDX_Text(DataExchange& dx, int id, std::uint8_t& value) {
  TextInteger(dx, id, value, true, 0, 255, "Enter an integer between 0 and 255.");
}

void DDX_Text(DataExchange& dx, int id, double& value) {
  Window w = dx.PrepareEditCtrl(id);
  if (dx.m_bSaveAndValidate) {
    double v = 0;
    if (!ParseDouble(w.GetWindowText(), v)) FailWith(dx, "Enter a number.");
    value = v;
  } else {
    SetTextIfChanged(w, text::Format("%.15g", value));
  }
}

void DDX_Text(DataExchange& dx, int id, float& value) {
  Window w = dx.PrepareEditCtrl(id);
  if (dx.m_bSaveAndValidate) {
    double v = 0;
    // Past a float's range the field would keep "inf": no number it can hold.
    if (!ParseDouble(w.GetWindowText(), v) || std::fabs(v) > std::numeric_limits<float>::max())
      FailWith(dx, "Enter a number.");
    value = static_cast<float>(v);
  } else {
    SetTextIfChanged(w, text::Format("%.6g", static_cast<double>(value)));
  }
}

void DDX_Check(DataExchange& dx, int id, int& value) {
  Button b(dx.PrepareCtrl(id));
  if (dx.m_bSaveAndValidate)
    value = b.GetCheck();
  else
    b.SetCheck(value);
}

void DDX_Check(DataExchange& dx, int id, bool& value) {
  int v = value ? BST_CHECKED : BST_UNCHECKED;
  DDX_Check(dx, id, v);
  if (dx.m_bSaveAndValidate) value = v == BST_CHECKED;
}

void DDX_Radio(DataExchange& dx, int id, int& value) {
  dx.PrepareCtrl(id);
  const std::vector<Window> group = RadioGroup(dx, id);
  if (dx.m_bSaveAndValidate) {
    value = -1;
    for (std::size_t i = 0; i < group.size(); ++i) {
      if (Button(group[i]).GetCheck() == BST_CHECKED) {
        value = static_cast<int>(i);
        break;
      }
    }
  } else {
    for (std::size_t i = 0; i < group.size(); ++i) {
      Button(group[i]).SetCheck(static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED);
    }
  }
}

void DDX_CBIndex(DataExchange& dx, int id, int& index) {
  ComboBox c(dx.PrepareCtrl(id));
  if (dx.m_bSaveAndValidate)
    index = c.GetCurSel();
  else
    c.SetCurSel(index);
}

void DDX_CBString(DataExchange& dx, int id, std::string& value) {
  ComboBox c(dx.PrepareCtrl(id));
  if (dx.m_bSaveAndValidate) {
    value = c.GetWindowText();
  } else if (c.SelectString(-1, value) == CB_ERR) {
    if ((c.GetStyle() & 0x3) != CBS_DROPDOWNLIST) c.SetWindowText(value);
  }
}

void DDX_CBStringExact(DataExchange& dx, int id, std::string& value) {
  ComboBox c(dx.PrepareCtrl(id));
  if (dx.m_bSaveAndValidate) {
    value = c.GetWindowText();
  } else {
    const int i = c.FindStringExact(-1, value);
    if (i >= 0)
      c.SetCurSel(i);
    else if ((c.GetStyle() & 0x3) != CBS_DROPDOWNLIST)
      c.SetWindowText(value);
  }
}

void DDX_LBIndex(DataExchange& dx, int id, int& index) {
  ListBox l(dx.PrepareCtrl(id));
  if (dx.m_bSaveAndValidate)
    index = l.GetCurSel();
  else
    l.SetCurSel(index);
}

void DDX_LBString(DataExchange& dx, int id, std::string& value) {
  ListBox l(dx.PrepareCtrl(id));
  if (dx.m_bSaveAndValidate) {
    const int i = l.GetCurSel();
    value = i >= 0 ? l.GetText(i) : std::string();
  } else if (l.SelectString(-1, value) == LB_ERR) {
    l.SetCurSel(-1);
  }
}

void DDX_LBStringExact(DataExchange& dx, int id, std::string& value) {
  ListBox l(dx.PrepareCtrl(id));
  if (dx.m_bSaveAndValidate) {
    const int i = l.GetCurSel();
    value = i >= 0 ? l.GetText(i) : std::string();
  } else {
    l.SetCurSel(l.FindStringExact(-1, value));
  }
}

void DDX_Scroll(DataExchange& dx, int id, int& value) {
  ScrollBar s(dx.PrepareCtrl(id));
  if (dx.m_bSaveAndValidate)
    value = s.GetScrollPos();
  else
    s.SetScrollPos(value);
}

void DDX_Slider(DataExchange& dx, int id, int& value) {
  Slider s(dx.PrepareCtrl(id));
  if (dx.m_bSaveAndValidate)
    value = s.GetPos();
  else
    s.SetPos(value);
}

namespace {
template <class T>
void RangeCheck(DataExchange& dx, T value, T min, T max, const char* fmt) {
  if (!dx.m_bSaveAndValidate) return;
  if (value < min || value > max) {
    std::string lo, hi;
    if constexpr (std::is_floating_point_v<T>) {
      lo = text::Format(fmt, static_cast<double>(min));
      hi = text::Format(fmt, static_cast<double>(max));
      FailWith(dx, RangeMessage(false, lo, hi));
    } else {
      lo = text::Format(fmt, static_cast<long long>(min));
      hi = text::Format(fmt, static_cast<long long>(max));
      FailWith(dx, RangeMessage(true, lo, hi));
    }
  }
}
}  // namespace

void DDV_MinMaxInt(DataExchange& dx, int value, int min, int max) { RangeCheck(dx, value, min, max, "%lld"); }
void DDV_MinMaxUInt(DataExchange& dx, unsigned value, unsigned min, unsigned max) {
  RangeCheck(dx, value, min, max, "%lld");
}
void DDV_MinMaxLong(DataExchange& dx, long value, long min, long max) { RangeCheck(dx, value, min, max, "%lld"); }
void DDV_MinMaxShort(DataExchange& dx, short value, short min, short max) { RangeCheck(dx, value, min, max, "%lld"); }
void DDV_MinMaxByte(DataExchange& dx, std::uint8_t value, std::uint8_t min, std::uint8_t max) {
  RangeCheck(dx, value, min, max, "%lld");
}
void DDV_MinMaxDouble(DataExchange& dx, double value, double min, double max) {
  RangeCheck(dx, value, min, max, "%.15g");
}
void DDV_MinMaxFloat(DataExchange& dx, float value, float min, float max) { RangeCheck(dx, value, min, max, "%.6g"); }

void DDV_MaxChars(DataExchange& dx, const std::string& value, int max_chars) {
  if (dx.m_bSaveAndValidate) {
    if (static_cast<int>(platform::text::CharacterCount(value)) > max_chars) {
      FailWith(dx, text::Format("Enter no more than %d characters.", max_chars));
    }
    return;
  }
  // Loading: the last prepared control accepts no more than that.
  Window w = dx.dialog().GetDlgItem(dx.LastControlId());
  if (w.Kind() == ControlKind::kEdit)
    Edit(w).LimitText(max_chars);
  else if (w.Kind() == ControlKind::kComboBox)
    ComboBox(w).LimitText(max_chars);
}

namespace {
// The refusal of a typed number: the message, then the old text back.
void RefuseTyped(std::string& text, const std::string& old_text, std::string message) {
  AppMessageBox(message, prompt::MB_OK | prompt::MB_ICONEXCLAMATION);
  text = old_text;
}

bool Bounded(double v) { return v != std::numeric_limits<double>::max() && v != -std::numeric_limits<double>::max(); }

// Why a typed text cannot be taken, or "" when it can.
std::string TypedRefusal(std::string_view text, std::optional<double> v, const NumberRange& range) {
  if (range.max_chars != std::string::npos && text::CharacterCount(text) > range.max_chars)
    return text::Format("Enter no more than %zu characters.", range.max_chars);
  if (!v) return "Enter a number.";
  if (*v < range.min || *v > range.max) {
    const std::string lo = text::Format("%.15g", range.min), hi = text::Format("%.15g", range.max);
    if (Bounded(range.min) && Bounded(range.max)) return RangeMessage(false, lo, hi);
    if (Bounded(range.min)) return "Enter a number of at least " + lo + ".";
    return "Enter a number of at most " + hi + ".";
  }
  if (std::fabs(*v) > range.holds) return "Enter a number.";
  if (range.shown && text::Format(range.shown, *v).size() > range.shown_chars) return "Enter a number.";
  return {};
}
}  // namespace

std::optional<double> TakeTypedNumber(std::string& text, const std::string& old_text, const NumberRange& range) {
  std::optional<double> v = text::ParseNumber(text);
  const std::string refusal = TypedRefusal(text, v, range);
  if (refusal.empty()) return *v == 0.0 ? 0.0 : *v;  // "-0" is no negative, nor shown as one
  RefuseTyped(text, old_text, refusal);
  return std::nullopt;
}

std::optional<double> TakeTypedNumber(Window edit, const std::string& old_text, const NumberRange& range) {
  std::string text = edit.GetWindowText();
  const std::optional<double> v = TakeTypedNumber(text, old_text, range);
  if (!v) edit.SetWindowText(text);
  return v;
}

bool TakeTypedText(std::string& text, const std::string& before, const NumberRange& range) {
  if (text == before) return true;
  const std::optional<double> v = TakeTypedNumber(text, before, range);
  if (v) text = text::Format("%.15g", *v);
  return v.has_value();
}

bool UpdateTypedMember(Dialog& dialog, std::string& member, const NumberRange& range) {
  const std::string before = member;
  dialog.UpdateData(true);
  if (TakeTypedText(member, before, range)) return true;
  dialog.UpdateData(false);
  return false;
}

std::optional<double> TakeTypedNumberShown(std::string& text, const std::string& before, const NumberRange& range) {
  const char* const format = range.shown ? range.shown : "%.15g";
  std::string typed = text;
  const std::optional<double> v = text == before ? text::LeadingDouble(typed) : TakeTypedNumber(typed, before, range);
  if (!v) {
    text = before;
    return std::nullopt;
  }
  text = text::Format(format, *v);
  return text::LeadingDouble(text);
}

}  // namespace platform::ui
