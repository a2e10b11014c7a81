#pragma once
// The installed families that stand in for the font faces the system names.

#include <string>
#include <string_view>

namespace platform::gfx {

// "MS Gothic" gives IPAGothic (fixed pitch); "MS UI Gothic", "MS P Gothic", "Meiryo UI" and
// "メイリオ" give IPAPGothic; "SimSun" WenQuanYi Zen Hei; "Dotum" NanumGothic and "Dotumche"
// NanumGothicCoding; "Arial" Liberation Sans, "Times New Roman" Liberation Serif, "MS Shell
// Dlg" Liberation Sans; any other face DejaVu Sans. Faces are matched ignoring case and the
// full-width spelling of the Japanese faces is accepted.
std::string MappedFamily(std::string_view windows_face);

// True when the family that `windows_face` maps to is installed.
bool FaceAvailable(std::string_view windows_face);

}  // namespace platform::gfx
