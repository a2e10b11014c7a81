#pragma once
// The installed families that stand in for the font faces the system names.

#include <string>
#include <string_view>
#include <vector>

namespace platform::gfx {

// "MS Gothic" gives IPAGothic (fixed pitch); "MS UI Gothic", "MS P Gothic", "Meiryo UI" and
// "メイリオ" give IPAPGothic; "SimSun" WenQuanYi Zen Hei; "Dotum" NanumGothic and "Dotumche"
// NanumGothicCoding; "Arial" Liberation Sans, "Times New Roman" Liberation Serif, "MS Shell
// Dlg" Liberation Sans; any other face DejaVu Sans. Faces are matched ignoring case and the
// full-width spelling of the Japanese faces is accepted.
std::string MappedFamily(std::string_view windows_face);

// The families a font of that face and character set is drawn with, in order: the face's
// family, then the family of the set's script (Shift-JIS IPAGothic, Hangul and Johab
// NanumGothic, GB2312 and Big5 WenQuanYi Zen Hei) for the characters the first lacks and so
// that Han characters take that script's forms. A face the list above does not know is drawn in
// the script's family, as the font mapper picks an installed font of the set; with no script
// of its own (ANSI, default and the other sets) the face's family alone, DejaVu Sans for an
// unknown face.
std::vector<std::string> MappedFamilies(std::string_view windows_face, int charset);

// True when the family that `windows_face` maps to is installed.
bool FaceAvailable(std::string_view windows_face);

}  // namespace platform::gfx
