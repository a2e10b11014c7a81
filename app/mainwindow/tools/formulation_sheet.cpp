/*
 * Turns a formula into text lines in one of five languages and prints them on one page.
 * BuildFormulationSheet picks the texts, then a Sheet collects the heading, the coats and the
 * closing identification rows; each line carries its own row number and nothing is drawn yet.
 * Within a coat the code hands on the next free row, while the other parts stand on fixed rows.
 * PrintFormulationSheet takes the finished lines and draws them.
 */
#include "app/mainwindow/tools/formulation_sheet.h"

#include <algorithm>
#include <string>

#include "core/data/tables/coat_layout.h"
#include "platform/text/text.h"

namespace app {

namespace {

using platform::text::Format;

// The font number stored in a line picks its entry here, so the title font must stay first and the
// body font second.
constexpr TwipsSheetFont kFonts[2] = {{"MS Gothic", 400, 100}, {"MS Gothic", 280, 80}};
constexpr int kHeadX = 1000, kLineX = 1500;
constexpr const char* kRuler = "_____________________________________________";

struct Texts {
  const char *title, *number, *candidate, *first, *correction, *first_coat, *second_coat, *total, *current, *maker,
      *code, *cb, *notes;
};
// Indexed by language number, so the order of the entries is fixed. Each translation must keep the
// conversions and their types, because all five are formatted with the same arguments.
constexpr Texts kTexts[5] = {
    {"Dunmark 2 Formulation", " Number    : %03d", " CANDIDATE : %02d", " HISTORY   : F", " HISTORY   : C%d",
     "FIRST COAT", "SECOND COAT", "                   Total   %8.1f(G)", "          Current Weight   %8.1f(G)",
     "  CAR MAKER: %s", " COLOR CODE: %s", "    CB CODE: %s", "      NOTES: %s"},
    {"Dunmark 2 Formula", " Numero    : %03d", " CANDIDATO : %02d", " STORIA    : F", " STORIA    : C%d", "PRIMA TINTA",
     "SECONDA TINTA", "                  Totale   %8.1f(G)", "            Peso Attuale   %8.1f(G)", "  PROD.AUTO: %s",
     "COD. COLORE: %s", "    CB COD.: %s", "       NOTE: %s"},
    {"Dunmark 2 Formule", " Numero    : %03d", " CANDIDAT  : %02d", " HISTOIRE  : F", " HISTOIRE  : C%d",
     "PREMIERE COUCHE", "DEUXIEME COUCHE", "                   Total   %8.1f(G)", "           Poids Actuelt   %8.1f(G)",
     "CONSTR.AUT.: %s", " CODE COUL.: %s", "    CB COD.: %s", "      NOTES: %s"},
    {"Dunmark 2 Rezeptur", " Nr.       : %03d", " KANDIDAT  : %02d", " HISTORIE  : F", " HISTORIE  : C%d", "VORLACK",
     "DECKLACK", "                   Summe   %8.1f(G)", "         Gegenwart. Gew.   %8.1f(G)", " PKW-HERST.: %s",
     "   FARBCODE: %s", "    CB COD.: %s", "    ANMERK.: %s"},
    {"Dunmark 2 Formulacion", " Numero    : %03d", " CANDIDATO : %02d", " HISTORIE  : F", " HISTORIE  : C%d",
     "PRIMERA CAPA", "SEGUNDA CAPA", "                   Total   %8.1f(G)", "             Peso Actual   %8.1f(G)",
     "FABRIC.AUT.: %s", "CODIGO COL.: %s", "    CB COD.: %s", "      NOTES: %s"},
};

// Keeps references to the input and the texts, so both must outlive it.
class Sheet {
 public:
  Sheet(const FormulationSheetInput& v, const Texts& t) : v_(v), t_(t) {}
  void Head(int row, const std::string& text, int font = kSheetBodyFont) {
    lines_.push_back({row, kHeadX, font, text});
  }
  void Row(int row, const std::string& text) { lines_.push_back({row, kLineX, kSheetBodyFont, text}); }

  // A coat's ruler, rows and balance row from `row`; the row after the last. `sum` the grams.
  int Rows(int row, const core::LayerSlotList& slots, bool balance, double& sum) {
    Head(row++, kRuler);
    int number = 1;
    double percent = 0.0;
    sum = 0.0;
    for (const int slot : slots) {
      const auto s = static_cast<std::size_t>(slot);
      // An empty slot takes neither a row nor a number, so the printed numbers run on without
      // gaps.
      if (v_.ids[s] < 0) continue;
      // Amounts are percentages of the batch: 12.5 with a batch of 200 gives 25.0 grams.
      const double grams = v_.amounts[s] * v_.batch / 100.0;
      percent += v_.amounts[s];
      sum += grams;
      Row(row++, Format("  %02d : %12s        %8.1f(G)", number++, v_.names[s].c_str(), grams));
    }
    // A coat without colorants has nothing to balance: a whole batch of the balance paint
    // would be weighed out as a formula.
    const double rest = (100.0 - percent) * v_.batch / 100.0;
    // Amounts of 60 and 30 with a batch of 500 leave 10 percent, so the balance row shows 50.0
    // grams and the sum reaches the batch. Amounts over 100 make the rest negative and add no row.
    if (balance && number > 1 && rest > 0.05) {
      sum += rest;
      Row(row++, Format("  %02d : %12s        %8.1f(G)", number, v_.balance_name.c_str(), rest));
    }
    return row;
  }
  void Closing(int row, double sum) {
    Head(row, kRuler);
    Row(row + 1, Format(t_.total, sum));
    Row(row + 2, Format(t_.current, v_.batch));
  }
  // A coat with its heading; the row after its current weight.
  int Coat(int row, const char* heading, const core::LayerSlotList& slots, bool balance) {
    Head(row++, heading);
    double sum = 0.0;
    row = Rows(row, slots, balance, sum);
    Closing(row, sum);
    return row + 3;
  }
  std::vector<TwipsSheetLine> lines_;

 private:
  const FormulationSheetInput& v_;
  const Texts& t_;
};

}  // namespace

std::vector<TwipsSheetLine> BuildFormulationSheet(const FormulationSheetInput& v, int work) {
  const std::string_view notes = v.notes;
  const Texts& t = kTexts[std::clamp(v.language, 0, 4)];
  Sheet s(v, t);
  s.Head(2, t.title, kSheetTitleFont);
  // Work and candidate count from 0 but print from 1; a correction step prints its own number, so
  // step 3 is C3.
  s.Head(4, Format(t.number, work + 1), kSheetTitleFont);
  s.Head(5,
         v.shown_step < 0    ? Format(t.candidate, v.candidate + 1)
         : v.shown_step == 0 ? std::string(t.first)
                             : Format(t.correction, v.shown_step),
         kSheetTitleFont);
  const int coat = v.coat_type;
  if (core::IsSingleLayerGrouped(coat)) {
    double sum = 0.0;
    s.Rows(9, core::GroupedLayerSlots(coat, 0), true, sum);
    s.Closing(24, sum);  // at fixed lines, however many rows
  } else if (core::IsLayeredGrouped(coat)) {
    // Only the second coat gets a balance row. With two colorants the first coat fills rows 9 to
    // 15, and the second heading stands on row 17 after one blank row.
    const int next = s.Coat(9, t.first_coat, core::GroupedLayerSlots(coat, 0), false);
    s.Coat(next + 1, t.second_coat, core::GroupedLayerSlots(coat, 1), true);
  }
  auto piece = [&](std::size_t from) {
    // The notes end at the first NUL, or at their full length when there is none. A text of 70
    // characters gives pieces of 30, 30 and 10; a piece starting past the end is empty.
    const std::string_view text = notes.substr(0, std::min(notes.find('\0'), notes.size()));
    return from < text.size() ? std::string(text.substr(from, 30)) : std::string();
  };
  auto cut = [](const std::string& text) { return text.substr(0, platform::text::FitOnBoundary(text, 24)); };
  s.Row(34, Format(t.maker, cut(v.car_maker).c_str()));
  s.Row(35, Format(t.code, cut(v.colour_code).c_str()));
  s.Row(36, Format(t.cb, cut(v.cb_code).c_str()));
  s.Row(37, Format(t.notes, piece(0).c_str()));
  s.Row(38, Format("            %s", piece(30).c_str()));
  s.Row(39, Format("            %s", piece(60).c_str()));
  return s.lines_;
}

SheetPrint PrintFormulationSheet(const std::vector<TwipsSheetLine>& sheet) {
  return PrintOnePage({}, [&](platform::gfx::Canvas& dc) { DrawTwipsSheet(dc, sheet, kFonts); });
}

}  // namespace app
