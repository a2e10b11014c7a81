#pragma once
// The colorants' primary data in memory (`ColorantTables`): every table below is a global
// indexed by the colorant number 0..99 of its category (after the category where a table
// serves all four), filled by ReadPrimaryData (primary_data.h) on the start-up loader or
// the user-interface thread, changed by the primary-data editor, and read by the optics
// engine, the appearance prediction, the formulation threads and the pickers. No
// calculation writes them.
//
// W is the panel over the white substrate, B over the black one. A panel that a colorant
// lacks holds 0; a colorant without data holds 0 in its first panel's first value.

#include <array>
#include <cstdint>

#include "core/data/spectra.h"
#include "core/data/texture_values.h"

namespace core {

inline constexpr int kColorantCategories = 4;
inline constexpr int kColorantSlots = 100;

// ColorantCategory: the four colorant families and their file prefixes.
inline constexpr int kAbsorption = 0;   // "cl"
inline constexpr int kMetallic = 1;     // "em"
inline constexpr int kPearl = 2;        // "ep"
inline constexpr int kFlopControl = 3;  // "ff": flop-control, top-coat, clear and other layer materials

// The first seven values of each of the four rows of an image-statistics rows table.
using BandTable = std::array<std::array<float, 7>, 4>;

// The loop bound of every loop over a category's colorant slots; 100 after each full load.
extern std::int32_t ColorantCount[kColorantCategories];

// Names and attributes, every category.
extern char ColorantName[kColorantCategories][kColorantSlots]
                        [64];  // shown name (main or alternate by MaterialNameSetting)
extern char ColorantAltName[kColorantCategories][kColorantSlots][64];     // attribute "Sub Name"
extern char ColorantSubName[kColorantCategories][kColorantSlots][64];     // the same, second copy
extern char ColorantInfo[kColorantCategories][kColorantSlots][32];        // "Info." flags per coat kind
extern std::int16_t ColorantParent[kColorantCategories][kColorantSlots];  // -1 none
extern std::int16_t ColorantType[kColorantCategories][kColorantSlots];
extern std::int16_t ColorantRank[kColorantCategories][kColorantSlots];
// Unit prices. The cost files hold 106 absorption and 103 prices for each other category;
// AccessCostData reads them whole and ReadPrimaryData sets the entry of each colorant it
// reads from its attribute record.
inline constexpr int kCostEntries[kColorantCategories] = {106, 103, 103, 103};
extern float ColorantCost[kColorantCategories][106];
extern double ColorantSubConc[kColorantCategories][kColorantSlots];
extern double ColorantSubNameLimit[kColorantCategories][kColorantSlots];
// The colorant's effect rule (supplementary record, offsets 114 to 127): [0] the rule kind
// (0 none, 1 linked, 2 saturation feeding effect additive A, 3 offset saturation feeding
// additive B), [1] the linked additive of kind 1 (flop-control number + 1); the factors K
// and L.
extern std::int16_t EffectPairCodes[kColorantCategories][kColorantSlots][2];
extern float EffectPairFactors[kColorantCategories][kColorantSlots][2];
// The seven-character codes that begin the names of effect additives A and B, the two
// flop-control colorants the effect pair code distributes; a setting of the paint system,
// written at start-up. Empty: the paint system has no effect additives.
inline constexpr int kEffectAdditiveCodeLength = 7;
extern char EffectAdditiveCodes[2][kEffectAdditiveCodeLength + 1];
// "Contents Ratio" in percent (0 = not given), and the amount limits in a formula.
extern double ContentsRatioTable[kColorantCategories][kColorantSlots];
extern double MaximumAmountTable[kColorantCategories][kColorantSlots];
extern double MinimumAmountTable[kColorantCategories][kColorantSlots];

// Standard colorants: the colorant number, -1 when none is marked. A full load resets all
// five before it reads; check for -1 before indexing a table with them.
extern std::int32_t ClReferenceIndex;  // absorption marker 1 (reference colorant)
extern std::int32_t StdBlackIndex;     // absorption marker 2 ("Std. Black")
extern std::int32_t StdMetallicIndex;  // metallic marker 1 ("Std. Metallic")
extern std::int32_t StdTiO2Index;      // flop-control marker 1 ("Std. TiO2")
extern std::int32_t BinderClearIndex;  // flop-control layer role 3 ("Binder/Clear"), the base

// The calibration panels shared by all colorants: the reference (clear) panel of the
// standard absorption or flop-control colorant, and the substrates, replaced by those of
// the standard metallic or flop-control colorant when its record carries them.
extern AngleSpectra ReferencePanelSpectraW, ReferencePanelSpectraB;
extern AngleSpectra StdSubstrateSpectraW, StdSubstrateSpectraB;
// Row-1 band tables of the reference panel of the standard absorption colorant, image
// angles 1 and 2 (the panel without effect colorant).
extern BandTable ReferenceBands1W, ReferenceBands1B, ReferenceBands2W, ReferenceBands2B;
// The texture of the panel without effect colorant, [0] over white, [1] over black. No
// primary-data record carries it; it stays 0 unless a caller sets it.
extern TextureValues ZeroAmountTexture[2];

// Absorption colorants (category 0).
extern std::int32_t ClThreeLevel[kColorantSlots];  // 1 three calibration levels, 0 two
extern double ClLevelConc[kColorantSlots][4];      // 3 used; two-level records fill slots 0 and 1
extern float ClLevelThickness[kColorantSlots][3];
extern float ClLevelPvc[kColorantSlots][3];
extern AngleSpectra ClLevelSpectraW[kColorantSlots][3];
extern AngleSpectra ClLevelSpectraB[kColorantSlots][3];
// Band tables of level panels 2 and 3, image angles 1 and 2.
extern BandTable ClLevelBands1W[kColorantSlots][2];
extern BandTable ClLevelBands1B[kColorantSlots][2];
extern BandTable ClLevelBands2W[kColorantSlots][2];
extern BandTable ClLevelBands2B[kColorantSlots][2];
// EB1 (with the standard black) and EB2 (with the standard metallic).
extern AngleSpectra ClEbSpectraW[kColorantSlots][2];
extern AngleSpectra ClEbSpectraB[kColorantSlots][2];
extern double ClEbShare1[kColorantSlots][2];  // the colorant's share, percent
extern double ClEbShare2[kColorantSlots][2];  // the partner's share, percent
extern float ClEbThickness[kColorantSlots][2];
extern float ClEbPvc[kColorantSlots][2];
// The seven-step series C01..C07 with white.
extern AngleSpectra ClStepSpectraW[kColorantSlots][7];
extern AngleSpectra ClStepSpectraB[kColorantSlots][7];
extern double ClStepShare1[kColorantSlots][7];  // the colorant's share, percent
extern double ClStepShare2[kColorantSlots][7];  // the white's share, percent
extern double ClStepConcMax[kColorantSlots];    // the largest C "Conq. 1" as stored, 0 = no series
extern double ClStepConc2Base[kColorantSlots];  // C01 "Conq. 2" as stored
extern float ClStepThickness[kColorantSlots][7];
extern float ClStepPvc[kColorantSlots][7];

// Metallic (category 1) and pearl (category 2) colorants: one set of tables each, held in
// EffectTables[0] and [1] and reached under their own names (EmLevelSpectraW, Ep...).
struct EffectColorantTables {
  AngleSpectra LevelSpectraW[kColorantSlots][3];
  AngleSpectra LevelSpectraB[kColorantSlots][3];
  double LevelConc[kColorantSlots][3];
  float LevelThickness[kColorantSlots][3];
  float LevelPvc[kColorantSlots][3];
  AngleSpectra EbSpectraW[kColorantSlots][2];  // EB1, EB2 (mixed with the standard black)
  AngleSpectra EbSpectraB[kColorantSlots][2];
  double EbConc[kColorantSlots][4];  // EB1 "Conq. 1", EB1 "Conq. 2", EB2 "Conq. 1", EB2 "Conq. 2"
  float EbThickness[kColorantSlots][2];
  float EbPvc[kColorantSlots][2];
  AngleSpectra ExtSpectraW[kColorantSlots][2];  // EB3, EB4; metallic fills slot 0 only
  AngleSpectra ExtSpectraB[kColorantSlots][2];
  double ExtConc[kColorantSlots][6];  // per slot "Conq. 1", "Conq. 2", "Conq. 3"
  float ExtThickness[kColorantSlots][2];
  float ExtPvc[kColorantSlots][2];
  AngleSpectra StepSpectraW[kColorantSlots][3];  // C01..C03, else copies of the level panels
  AngleSpectra StepSpectraB[kColorantSlots][3];
  double StepConc[kColorantSlots][3];
  BandTable LevelBands1W[kColorantSlots][3];
  BandTable LevelBands1B[kColorantSlots][3];
  BandTable LevelBands2W[kColorantSlots][3];
  BandTable LevelBands2B[kColorantSlots][3];
  BandTable EbBands1W[kColorantSlots][2];
  BandTable EbBands1B[kColorantSlots][2];
  BandTable EbBands2W[kColorantSlots][2];
  BandTable EbBands2B[kColorantSlots][2];
  TextureValues LevelTextureW[kColorantSlots][3];
  TextureValues LevelTextureB[kColorantSlots][3];
  TextureValues EbTextureW[kColorantSlots][2];
  TextureValues EbTextureB[kColorantSlots][2];
  TextureValues StepTextureW[kColorantSlots][3];
  TextureValues StepTextureB[kColorantSlots][3];
};
extern EffectColorantTables EffectTables[2];  // [0] metallic, [1] pearl

inline auto& EmLevelSpectraW = EffectTables[0].LevelSpectraW;
inline auto& EmLevelSpectraB = EffectTables[0].LevelSpectraB;
inline auto& EmLevelConc = EffectTables[0].LevelConc;
inline auto& EmLevelThickness = EffectTables[0].LevelThickness;
inline auto& EmLevelPvc = EffectTables[0].LevelPvc;
inline auto& EmEbSpectraW = EffectTables[0].EbSpectraW;
inline auto& EmEbSpectraB = EffectTables[0].EbSpectraB;
inline auto& EmEbConc = EffectTables[0].EbConc;
inline auto& EmEbThickness = EffectTables[0].EbThickness;
inline auto& EmEbPvc = EffectTables[0].EbPvc;
inline auto& EmExtSpectraW = EffectTables[0].ExtSpectraW;
inline auto& EmExtSpectraB = EffectTables[0].ExtSpectraB;
inline auto& EmExtConc = EffectTables[0].ExtConc;
inline auto& EmExtThickness = EffectTables[0].ExtThickness;
inline auto& EmExtPvc = EffectTables[0].ExtPvc;
inline auto& EmStepSpectraW = EffectTables[0].StepSpectraW;
inline auto& EmStepSpectraB = EffectTables[0].StepSpectraB;
inline auto& EmStepConc = EffectTables[0].StepConc;
inline auto& EmLevelBands1W = EffectTables[0].LevelBands1W;
inline auto& EmLevelBands1B = EffectTables[0].LevelBands1B;
inline auto& EmLevelBands2W = EffectTables[0].LevelBands2W;
inline auto& EmLevelBands2B = EffectTables[0].LevelBands2B;
inline auto& EmEbBands1W = EffectTables[0].EbBands1W;
inline auto& EmEbBands1B = EffectTables[0].EbBands1B;
inline auto& EmEbBands2W = EffectTables[0].EbBands2W;
inline auto& EmEbBands2B = EffectTables[0].EbBands2B;
inline auto& EmLevelTextureW = EffectTables[0].LevelTextureW;
inline auto& EmLevelTextureB = EffectTables[0].LevelTextureB;
inline auto& EmEbTextureW = EffectTables[0].EbTextureW;
inline auto& EmEbTextureB = EffectTables[0].EbTextureB;
inline auto& EmStepTextureW = EffectTables[0].StepTextureW;
inline auto& EmStepTextureB = EffectTables[0].StepTextureB;

inline auto& EpLevelSpectraW = EffectTables[1].LevelSpectraW;
inline auto& EpLevelSpectraB = EffectTables[1].LevelSpectraB;
inline auto& EpLevelConc = EffectTables[1].LevelConc;
inline auto& EpLevelThickness = EffectTables[1].LevelThickness;
inline auto& EpLevelPvc = EffectTables[1].LevelPvc;
inline auto& EpEbSpectraW = EffectTables[1].EbSpectraW;
inline auto& EpEbSpectraB = EffectTables[1].EbSpectraB;
inline auto& EpEbConc = EffectTables[1].EbConc;
inline auto& EpEbThickness = EffectTables[1].EbThickness;
inline auto& EpEbPvc = EffectTables[1].EbPvc;
inline auto& EpExtSpectraW = EffectTables[1].ExtSpectraW;
inline auto& EpExtSpectraB = EffectTables[1].ExtSpectraB;
inline auto& EpExtConc = EffectTables[1].ExtConc;
inline auto& EpExtThickness = EffectTables[1].ExtThickness;
inline auto& EpExtPvc = EffectTables[1].ExtPvc;
inline auto& EpStepSpectraW = EffectTables[1].StepSpectraW;
inline auto& EpStepSpectraB = EffectTables[1].StepSpectraB;
inline auto& EpStepConc = EffectTables[1].StepConc;
inline auto& EpLevelBands1W = EffectTables[1].LevelBands1W;
inline auto& EpLevelBands1B = EffectTables[1].LevelBands1B;
inline auto& EpLevelBands2W = EffectTables[1].LevelBands2W;
inline auto& EpLevelBands2B = EffectTables[1].LevelBands2B;
inline auto& EpEbBands1W = EffectTables[1].EbBands1W;
inline auto& EpEbBands1B = EffectTables[1].EbBands1B;
inline auto& EpEbBands2W = EffectTables[1].EbBands2W;
inline auto& EpEbBands2B = EffectTables[1].EbBands2B;
inline auto& EpLevelTextureW = EffectTables[1].LevelTextureW;
inline auto& EpLevelTextureB = EffectTables[1].LevelTextureB;
inline auto& EpEbTextureW = EffectTables[1].EbTextureW;
inline auto& EpEbTextureB = EffectTables[1].EbTextureB;
inline auto& EpStepTextureW = EffectTables[1].StepTextureW;
inline auto& EpStepTextureB = EffectTables[1].StepTextureB;

// Flop-control colorants (category 3).
extern AngleSpectra FfLevelSpectraW[kColorantSlots][3];
extern AngleSpectra FfLevelSpectraB[kColorantSlots][3];
extern double FfLevelConc[kColorantSlots][3];
extern float FfLevelThickness[kColorantSlots][2];  // level panels 2 and 3
extern float FfLevelPvc[kColorantSlots][2];
// The seven-step series C01..C07 with the standard metallic.
extern AngleSpectra FfStepSpectraW[kColorantSlots][7];
extern AngleSpectra FfStepSpectraB[kColorantSlots][7];
extern double FfStepConc[kColorantSlots][7];   // the colorant's amount
extern double FfStepConc2[kColorantSlots][7];  // the standard metallic's amount
extern float FfStepThickness[kColorantSlots][7];
extern float FfStepPvc[kColorantSlots][7];
extern double FfStepG[kColorantSlots][7];  // "G.C01".."G.C07"; 0 at C01 = no flop data
extern float FfGloss[kColorantSlots];
// Layer role: 0 none, 1 "ORT. FLOP CTL.", 2 "Top Coat", 3 "Binder/Clear", 4 "Solid White",
// 5 "AUX", 6 "MAT(Base Coat)", 7 "MAT(Top Coat)".
extern std::int16_t FfLayerRole[kColorantSlots];
extern BandTable FfStepBands1W[kColorantSlots][7];
extern BandTable FfStepBands1B[kColorantSlots][7];
extern BandTable FfStepBands2W[kColorantSlots][7];
extern BandTable FfStepBands2B[kColorantSlots][7];
extern TextureValues FfStepTextureW[kColorantSlots][7];
extern TextureValues FfStepTextureB[kColorantSlots][7];

}  // namespace core
