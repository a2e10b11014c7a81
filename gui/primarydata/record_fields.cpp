/*
 * Ties the editor's value controls to byte places in the record buffers and moves values both ways
 * through one table. The table is built on first use and is then read by display, range check,
 * commit and defaults alike. Displaying reads the bytes at the place for a kind and formats them;
 * committing parses the typed text, stores it and hands back the text to show. The bytes belong to
 * the record buffers and are fetched anew on each call; an empty span stands for a kind that lacks
 * the field.
 */
#include "gui/primarydata/record_fields.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "core/data/records/primary_buffers.h"
#include "platform/bytes/bytes.h"
#include "platform/text/text.h"

namespace gui::primarydata {

namespace {

using platform::bytes::ByteReader;
using platform::bytes::ByteWriter;
using P = RecordPart;

// As commit formats these also set the stored precision, because CommitField keeps the number it
// reads back from the formatted text.
constexpr const char* kConc = "%7.3f";
constexpr const char* kThick = "%5.2f";

// Places of the main record of absorption, metallic and pearl colorants, and of flop control.
struct MainLayout {
  // Byte offsets of the first element of each group. Concentrations, contents and limits are
  // doubles, thickness and PVC floats: three levels from 19912 at 8 bytes each end at 19936, where
  // the contents start, and three thicknesses from 19960 at 4 bytes each end at 19972, where PVC
  // starts.
  std::uint32_t level_conc, contents, maximum, minimum, level_thickness, level_pvc;
};
constexpr MainLayout kColorMain{19912, 19936, 19944, 19952, 19960, 19972};
// The same groups in the same order, each 34944 bytes further on.
constexpr MainLayout kFlopMain{54856, 54880, 54888, 54896, 54904, 54916};

// D also places texts and 16-bit integers; for those the field type picks the reader and `single`
// is not looked at.
constexpr FieldPlace D(P part, std::uint32_t offset) { return {part, offset, false}; }
constexpr FieldPlace F(P part, std::uint32_t offset) { return {part, offset, true}; }
constexpr FieldPlace kNo{};

// The four places must be given in kind order, since they are later indexed by kind: absorption,
// metallic, pearl, flop control.
RecordField Field(int id, FieldType type, const char* show, const char* commit, FieldPlace a, FieldPlace m,
                  FieldPlace p, FieldPlace f) {
  RecordField r;
  r.id = id;
  r.type = type;
  r.show_format = show;
  r.commit_format = commit;
  r.place[0] = a;
  r.place[1] = m;
  r.place[2] = p;
  r.place[3] = f;
  return r;
}

RecordField Same(int id, FieldType type, const char* show, const char* commit, FieldPlace all) {
  return Field(id, type, show, commit, all, all, all, all);
}

// Ids have to stay unique, because FindRecordField returns the first match. An offset is part of
// the record layout: changing one moves the value for display, commit and defaults together, but
// not in records already written.
std::vector<RecordField> BuildFields() {
  std::vector<RecordField> v;
  const auto t = FieldType::kDouble;
  v.push_back(Same(1147, FieldType::kText, "", "", D(P::kMain, 0)));

  // Rows "1" to "3": the main record's levels of every kind.
  constexpr int kLevelConc[3] = {1148, 1151, 1167}, kLevelThick[3] = {1150, 1153, 1169};
  constexpr int kLevelPvc[3] = {1224, 1225, 1226};
  for (std::uint32_t r = 0; r < 3; ++r) {
    v.push_back(Field(kLevelConc[r], t, kConc, kConc, D(P::kMain, kColorMain.level_conc + 8 * r),
                      D(P::kMain, kColorMain.level_conc + 8 * r), D(P::kMain, kColorMain.level_conc + 8 * r),
                      D(P::kMain, kFlopMain.level_conc + 8 * r)));
    v.push_back(Field(kLevelThick[r], t, kThick, kThick, F(P::kMain, kColorMain.level_thickness + 4 * r),
                      F(P::kMain, kColorMain.level_thickness + 4 * r), F(P::kMain, kColorMain.level_thickness + 4 * r),
                      F(P::kMain, kFlopMain.level_thickness + 4 * r)));
    v.push_back(Field(kLevelPvc[r], t, kConc, kConc, F(P::kMain, kColorMain.level_pvc + 4 * r),
                      F(P::kMain, kColorMain.level_pvc + 4 * r), F(P::kMain, kColorMain.level_pvc + 4 * r),
                      F(P::kMain, kFlopMain.level_pvc + 4 * r)));
  }
  v.push_back(Field(1149, t, kConc, kConc, D(P::kMain, kColorMain.contents), D(P::kMain, kColorMain.contents),
                    D(P::kMain, kColorMain.contents), D(P::kMain, kFlopMain.contents)));
  v.push_back(Field(1152, t, kConc, kConc, D(P::kMain, kColorMain.maximum), D(P::kMain, kColorMain.maximum),
                    D(P::kMain, kColorMain.maximum), D(P::kMain, kFlopMain.maximum)));
  v.push_back(Field(1168, t, kConc, kConc, D(P::kMain, kColorMain.minimum), D(P::kMain, kColorMain.minimum),
                    D(P::kMain, kColorMain.minimum), D(P::kMain, kFlopMain.minimum)));

  // EB1, EB2: the mix record of absorption, the main record of metallic and pearl (the two
  // concentrations of EB1, then of EB2; thickness and PVC likewise).
  constexpr int kEbConc1[2] = {1172, 1178}, kEbConc2[2] = {1173, 1179}, kEbThick[2] = {1174, 1180};
  constexpr int kEbPvc[2] = {1227, 1228};
  for (std::uint32_t r = 0; r < 2; ++r) {
    const FieldPlace c1 = D(P::kMain, 29904 + 16 * r), c2 = D(P::kMain, 29912 + 16 * r);
    const FieldPlace th = F(P::kMain, 29936 + 8 * r), pv = F(P::kMain, 29940 + 8 * r);
    // The two records order these values differently. The mix record keeps columns, with both
    // first concentrations at 44640 and 44648 and both second ones at 44656 and 44664; the main
    // record keeps pairs, EB1 at 29904 and 29912, EB2 at 29920 and 29928.
    v.push_back(Field(kEbConc1[r], t, kConc, kConc, D(P::kMix, 44640 + 8 * r), c1, c1, kNo));
    v.push_back(Field(kEbConc2[r], t, kConc, kConc, D(P::kMix, 44656 + 8 * r), c2, c2, kNo));
    v.push_back(Field(kEbThick[r], t, kThick, kThick, F(P::kMix, 44784 + 4 * r), th, th, kNo));
    v.push_back(Field(kEbPvc[r], t, kConc, kConc, F(P::kMix, 44792 + 4 * r), pv, pv, kNo));
  }

  // EB3 (entry 0) of metallic and pearl, EB4 (entry 1) of pearl only: the extra record.
  constexpr int kExConc1[2] = {1282, 1284}, kExConc2[2] = {1285, 1286}, kExThick[2] = {1287, 1288};
  constexpr int kExPvc[2] = {1289, 1290};
  for (std::uint32_t r = 0; r < 2; ++r) {
    // Metallic has just the first of the two extra rows, so its place is dropped for r = 1.
    auto metallic = [r](FieldPlace place) { return r == 0 ? place : kNo; };
    const FieldPlace c1 = D(P::kExtra, 49600 + 8 * r), c2 = D(P::kExtra, 49680 + 8 * r);
    const FieldPlace th = F(P::kExtra, 49840 + 4 * r), pv = F(P::kExtra, 49880 + 4 * r);
    v.push_back(Field(kExConc1[r], t, kConc, kConc, kNo, metallic(c1), c1, kNo));
    v.push_back(Field(kExConc2[r], t, kConc, kConc, kNo, metallic(c2), c2, kNo));
    v.push_back(Field(kExThick[r], t, kThick, kThick, kNo, metallic(th), th, kNo));
    v.push_back(Field(kExPvc[r], t, kConc, kConc, kNo, metallic(pv), pv, kNo));
  }
  // A third concentration that pearl alone has, in its second extra row; the 8 steps over the
  // entry of the first row.
  v.push_back(Field(1295, t, kConc, kConc, kNo, kNo, D(P::kExtra, 49760 + 8), kNo));

  // C01 to C07: the mix record of absorption, the main record of flop control; metallic and
  // pearl keep C01 to C03 as the three levels of their second record.
  for (std::uint32_t k = 0; k < 7; ++k) {
    const int id = static_cast<int>(k);
    // The second record has the colour layout with three levels. From k = 3 on the computed offset
    // would run into the next group (19912 + 24 is the contents value), so the place is discarded.
    auto second = [k](FieldPlace place) { return k < 3 ? place : kNo; };
    const FieldPlace c1 = second(D(P::kSecond, kColorMain.level_conc + 8 * k));
    const FieldPlace th = second(F(P::kSecond, kColorMain.level_thickness + 4 * k));
    const FieldPlace pv = second(F(P::kSecond, kColorMain.level_pvc + 4 * k));
    v.push_back(Field(1183 + id, t, kConc, kConc, D(P::kMix, 44672 + 8 * k), c1, c1, D(P::kMain, 39752 + 8 * k)));
    // Metallic and pearl steps have no second concentration, hence no place for them here.
    v.push_back(Field(1190 + id, t, kConc, kConc, D(P::kMix, 44728 + 8 * k), kNo, kNo, D(P::kMain, 39808 + 8 * k)));
    v.push_back(Field(1197 + id, t, kThick, kThick, F(P::kMix, 44800 + 4 * k), th, th, F(P::kMain, 39920 + 4 * k)));
    v.push_back(Field(1229 + id, t, kConc, kConc, F(P::kMix, 44828 + 4 * k), pv, pv, F(P::kMain, 39948 + 4 * k)));
  }

  // Flop control / top coat only; the other kinds leave these texts as they were.
  auto flop = [&v](int id, const char* show, std::uint32_t offset, bool keeps_status) {
    RecordField r = Field(id, FieldType::kFloat, show, show, kNo, kNo, kNo, F(P::kMain, offset));
    r.kept_when_absent = true;
    r.keeps_status = keeps_status;
    v.push_back(r);
  };
  flop(1242, "%4.2f", 39864, false);
  flop(1250, "%4.2f", 39868, false);
  for (std::uint32_t k = 0; k < 7; ++k) flop(1272 + static_cast<int>(k), "%5.1f", 39892 + 4 * k, true);

  // The attribute record.
  v.push_back(Same(1261, FieldType::kText, "", "", D(P::kSide, 0)));
  // Display pads to seven characters and commit does not: 3.5 is shown as "   3.50" from the
  // record and as "3.50" after typing. Both keep two decimals.
  v.push_back(Same(1263, FieldType::kFloat, "%7.2f", "%4.2f", F(P::kSide, 64)));
  v.push_back(Same(1262, FieldType::kFloat, "%7.2f", "%4.2f", F(P::kSide, 68)));
  v.push_back(Same(1264, FieldType::kFloat, "%7.2f", "%4.2f", F(P::kSide, 72)));
  // The text fills bytes 80 to 111 and the parent number starts at 112, so a terminator after 32
  // characters would overwrite it.
  RecordField info = Same(1300, FieldType::kInfo, "", "", D(P::kSide, 80));
  info.keeps_status = true;
  v.push_back(info);
  RecordField parent = Same(1301, FieldType::kParent, "%d", "%d", D(P::kSide, 112));
  parent.keeps_status = true;
  v.push_back(parent);
  v.push_back(Same(1302, FieldType::kInt16, "%d", "%d", D(P::kSide, 114)));
  v.push_back(Same(1303, FieldType::kInt16, "%d", "%d", D(P::kSide, 116)));
  v.push_back(Same(1304, FieldType::kFloat, kConc, kConc, F(P::kSide, 120)));
  v.push_back(Same(1305, FieldType::kFloat, kConc, kConc, F(P::kSide, 124)));
  return v;
}

// Built once and never changed afterwards, so pointers and spans into the vector remain valid for
// the rest of the run.
const std::vector<RecordField>& Table() {
  static const std::vector<RecordField> table = BuildFields();
  return table;
}

// Clamps before narrowing: 40000 becomes 32767, where a plain cast would wrap to -25536.
std::int16_t ToInt16(std::string_view text) {
  const int n = platform::text::LeadingInt(text);
  return static_cast<std::int16_t>(
      std::clamp(n, int{std::numeric_limits<std::int16_t>::min()}, int{std::numeric_limits<std::int16_t>::max()}));
}

// Printf of a number; the few values whose text would not fit a field stay whole rather than
// being cut, so the text always reads back as the value kept.
std::string FormatNumber(const char* format, double value) { return platform::text::Format(format, value); }

}  // namespace

std::span<const RecordField> RecordFields() { return Table(); }

const RecordField* FindRecordField(int id) {
  for (const RecordField& f : Table())
    if (f.id == id) return &f;
  return nullptr;
}

// `shown` comes back unchanged for a kind outside 0 to 3 and for a field marked
// `kept_when_absent`; another field without a place is emptied.
std::string ShowField(const RecordField& field, int kind, const std::string& shown) {
  if (kind < 0 || kind > 3) return shown;
  const FieldPlace& place = field.place[kind];
  const std::span<std::uint8_t> bytes = RecordPartBytes(kind, place.part);
  if (bytes.empty()) return field.kept_when_absent ? shown : std::string();
  ByteReader in(bytes);
  switch (field.type) {
    case FieldType::kText:
      return in.Text(place.offset, 64);
    case FieldType::kInfo:
      return in.Text(place.offset, 32);
    case FieldType::kParent: {
      const int parent = in.I16(place.offset);
      // Stored 4 is shown as "5"; -1 means no parent and is shown as an empty field.
      return parent == -1 ? std::string() : platform::text::Format("%d", parent + 1);
    }
    case FieldType::kInt16:
      return platform::text::Format("%d", int{in.I16(place.offset)});
    case FieldType::kDouble:
    case FieldType::kFloat: {
      // The place, not the field type, decides the width read: thickness is a kDouble field but
      // lies in the record as a float, and reading eight bytes there would take in its neighbour.
      const double value = place.single ? static_cast<double>(in.F32(place.offset)) : in.F64(place.offset);
      return FormatNumber(field.show_format, value);
    }
  }
  return shown;
}

// The id picks the base range first, then the storage type narrows it. The last step uses the
// commit format, since that is the text the value is read back from.
platform::ui::NumberRange TypedRange(const RecordField& field, int kind) {
  namespace ui = platform::ui;
  const int id = field.id;
  ui::NumberRange range = ui::kAnyNumber;
  if (id == 1264) range = ui::kCostRange;
  if (id == 1262 || id == 1152 || id == 1168) range = ui::kLimitRange;  // "Sub Name Limit", "Maximum/Minimum Limit"
  if (id == 1242 || (id >= 1272 && id <= 1278)) range = ui::kGlossRange;
  const FieldPlace place = kind >= 0 && kind <= 3 ? field.place[kind] : FieldPlace{};
  if (field.type == FieldType::kInt16) return range.InShort();
  if (field.type == FieldType::kFloat || place.single) range = range.InFloat();
  return range.Shown(field.commit_format);
}

// Storing and re-formatting are independent: without a place the bytes stay untouched, but the
// returned text is the same as if it had been stored.
std::string CommitField(const RecordField& field, int kind, const std::string& text) {
  const FieldPlace place = kind >= 0 && kind <= 3 ? field.place[kind] : FieldPlace{};
  const std::span<std::uint8_t> bytes = RecordPartBytes(kind, place.part);
  ByteWriter out(bytes);
  const bool store = !bytes.empty();
  using platform::text::LeadingDouble;
  switch (field.type) {
    case FieldType::kText:
      if (store) out.Text(place.offset, 64, text);
      return text;
    case FieldType::kInfo:
      // The field shows what was typed; the record keeps its first 32 bytes.
      if (store) {
        // The first 32 bytes, backed off to the start of a character that would be cut.
        std::size_t n = std::min<std::size_t>(text.size(), 32);
        // Bytes of the form 10xxxxxx continue a UTF-8 character. With 31 ASCII bytes followed by a
        // two-byte character, the cut at 32 would fall inside it, so n drops to 31 and the whole
        // character is left out.
        if (n < text.size())
          while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
        out.TextNoNul(place.offset, 32, std::string_view(text).substr(0, n));
      }
      return text;
    case FieldType::kParent: {
      int n = ToInt16(std::string_view(text).substr(0, 127));
      // Colorant numbers run from 1 to 100; anything else becomes "none". Typing 5 stores 4,
      // typing 101 stores -1 and empties the field.
      if (n < 1 || n > 100) n = 0;
      if (store) out.I16(place.offset, static_cast<std::int16_t>(n - 1));
      return n == 0 ? std::string() : platform::text::Format("%d", n);
    }
    case FieldType::kInt16: {
      const std::int16_t n = ToInt16(text);
      if (store) out.I16(place.offset, n);
      return platform::text::Format("%d", int{n});
    }
    case FieldType::kDouble: {
      // The value is taken from the formatted text and not from the typed one, so record and
      // display agree: "12.34567" under "%7.3f" shows " 12.346" and stores 12.346.
      const std::string shown = FormatNumber(field.commit_format, LeadingDouble(text));
      const double value = LeadingDouble(shown);
      if (store) {
        if (place.single)
          out.F32(place.offset, static_cast<float>(value));
        else
          out.F64(place.offset, value);
      }
      return shown;
    }
    case FieldType::kFloat: {
      // Rounded to single precision before formatting, so the text shown derives from a value a
      // float can hold.
      const float typed = static_cast<float>(LeadingDouble(text));
      const std::string shown = FormatNumber(field.commit_format, static_cast<double>(typed));
      if (store) out.F32(place.offset, static_cast<float>(LeadingDouble(shown)));
      return shown;
    }
  }
  return text;
}

// Kinds outside 0 to 3 fall through to the default case, so `set` never indexes `place` with them.
void SetDefaultConcentrations(int kind) {
  // Writes eight bytes without looking at `single`, so it may be used just for ids whose places
  // hold doubles, as all the concentrations below do. An id without a place for the kind gives an
  // empty writer and is skipped.
  auto set = [kind](int id, double value) {
    if (const RecordField* f = FindRecordField(id)) {
      const FieldPlace& place = f->place[kind];
      ByteWriter out(RecordPartBytes(kind, place.part));
      if (out.size()) out.F64(place.offset, value);
    }
  };
  auto levels = [&set](double a, double b, double c) {
    set(1148, a);
    set(1151, b);
    set(1167, c);
  };
  // The arguments go by column, not by row: eb(98, 25, 2, 75) gives EB1 98 and 2, EB2 25 and 75.
  auto eb = [&set](double c1a, double c1b, double c2a, double c2b) {
    set(1172, c1a);
    set(1178, c1b);
    set(1173, c2a);
    set(1179, c2b);
  };
  auto steps = [&set](const double(&pairs)[7][2]) {
    for (int k = 0; k < 7; ++k) {
      set(1183 + k, pairs[k][0]);
      set(1190 + k, pairs[k][1]);
    }
  };
  switch (kind) {
    case 0: {
      levels(2, 10, 25);
      eb(98, 25, 2, 75);
      // One pair per step C01 to C07, the colorant first and its partner second. The 0, 0 pairs
      // overwrite whatever the unused steps held.
      constexpr double kSteps[7][2] = {{0, 100}, {5, 95}, {25, 75}, {60, 40}, {100, 0}, {0, 0}, {0, 0}};
      steps(kSteps);
      break;
    }
    case 1:
      levels(10, 75, 100);
      eb(10, 75, 25, 25);
      set(1282, 75);
      set(1285, 10);
      break;
    case 2:
      levels(10, 37.5, 75);
      eb(10, 75, 25, 25);
      set(1282, 75);
      set(1284, 37.5);
      set(1285, 10);
      set(1286, 25);
      set(1295, 37.5);
      break;
    case 3: {
      levels(0, 10, 25);
      // The partner stays at 75 in the four used steps while the flop control rises from 0 to 25.
      constexpr double kSteps[7][2] = {{0, 75}, {5, 75}, {10, 75}, {25, 75}, {0, 0}, {0, 0}, {0, 0}};
      steps(kSteps);
      break;
    }
    default:
      break;
  }
}

}  // namespace gui::primarydata
