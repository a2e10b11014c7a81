/*
 * Gives the colorant tables declared in the header their single definition and static storage. The
 * number and text tables start at zero, so a colorant reads as having no data until a load fills
 * its slot. One colorant number selects the same slot across a category's parallel tables, so a
 * change to one colorant has to keep them all in step.
 */
#include "core/data/tables/colorant_tables.h"

namespace core {

// Zero until a load sets it, so loops bounded by it do nothing before then.
std::int32_t ColorantCount[kColorantCategories];

char ColorantName[kColorantCategories][kColorantSlots][64];
char ColorantAltName[kColorantCategories][kColorantSlots][64];
char ColorantSubName[kColorantCategories][kColorantSlots][64];
char ColorantInfo[kColorantCategories][kColorantSlots][32];
std::int16_t ColorantParent[kColorantCategories][kColorantSlots];
std::int16_t ColorantType[kColorantCategories][kColorantSlots];
std::int16_t ColorantRank[kColorantCategories][kColorantSlots];
// Sized for the longest cost file, 106 entries; the other categories use the first 103.
float ColorantCost[kColorantCategories][106];
double ColorantSubConc[kColorantCategories][kColorantSlots];
double ColorantSubNameLimit[kColorantCategories][kColorantSlots];
// The linked additive is stored plus one: 5 means flop-control colorant 4.
std::int16_t EffectPairCodes[kColorantCategories][kColorantSlots][2];
float EffectPairFactors[kColorantCategories][kColorantSlots][2];
// The extra character holds the terminating zero; zeroed storage therefore reads as two empty
// codes.
char EffectAdditiveCodes[2][kEffectAdditiveCodeLength + 1];
double ContentsRatioTable[kColorantCategories][kColorantSlots];
double MaximumAmountTable[kColorantCategories][kColorantSlots];
double MinimumAmountTable[kColorantCategories][kColorantSlots];

// These start at -1 because 0 is a valid colorant number.
std::int32_t ClReferenceIndex = -1;
std::int32_t StdBlackIndex = -1;
std::int32_t StdMetallicIndex = -1;
std::int32_t StdTiO2Index = -1;
std::int32_t BinderClearIndex = -1;

AngleSpectra ReferencePanelSpectraW, ReferencePanelSpectraB;
AngleSpectra StdSubstrateSpectraW, StdSubstrateSpectraB;
BandTable ReferenceBands1W, ReferenceBands1B, ReferenceBands2W, ReferenceBands2B;
TextureValues ZeroAmountTexture[2];

std::int32_t ClThreeLevel[kColorantSlots];
double ClLevelConc[kColorantSlots][4];
float ClLevelThickness[kColorantSlots][3];
float ClLevelPvc[kColorantSlots][3];
AngleSpectra ClLevelSpectraW[kColorantSlots][3];
AngleSpectra ClLevelSpectraB[kColorantSlots][3];
// Holds no entry for level panel 1, so subscripts run one behind ClLevelSpectraW: panel 3 is [2]
// there but [1] here.
BandTable ClLevelBands1W[kColorantSlots][2];
BandTable ClLevelBands1B[kColorantSlots][2];
BandTable ClLevelBands2W[kColorantSlots][2];
BandTable ClLevelBands2B[kColorantSlots][2];
AngleSpectra ClEbSpectraW[kColorantSlots][2];
AngleSpectra ClEbSpectraB[kColorantSlots][2];
double ClEbShare1[kColorantSlots][2];
double ClEbShare2[kColorantSlots][2];
float ClEbThickness[kColorantSlots][2];
float ClEbPvc[kColorantSlots][2];
AngleSpectra ClStepSpectraW[kColorantSlots][7];
AngleSpectra ClStepSpectraB[kColorantSlots][7];
double ClStepShare1[kColorantSlots][7];
double ClStepShare2[kColorantSlots][7];
double ClStepConcMax[kColorantSlots];
double ClStepConc2Base[kColorantSlots];
float ClStepThickness[kColorantSlots][7];
float ClStepPvc[kColorantSlots][7];

// The Em and Ep names are references into this array, so writing through either name changes the
// same storage.
EffectColorantTables EffectTables[2];

AngleSpectra FfLevelSpectraW[kColorantSlots][3];
AngleSpectra FfLevelSpectraB[kColorantSlots][3];
double FfLevelConc[kColorantSlots][3];
// Subscript 0 is level panel 2, whereas FfLevelSpectraW[n][0] is panel 1.
float FfLevelThickness[kColorantSlots][2];
float FfLevelPvc[kColorantSlots][2];
AngleSpectra FfStepSpectraW[kColorantSlots][7];
AngleSpectra FfStepSpectraB[kColorantSlots][7];
double FfStepConc[kColorantSlots][7];
double FfStepConc2[kColorantSlots][7];
float FfStepThickness[kColorantSlots][7];
float FfStepPvc[kColorantSlots][7];
double FfStepG[kColorantSlots][7];
float FfGloss[kColorantSlots];
std::int16_t FfLayerRole[kColorantSlots];
BandTable FfStepBands1W[kColorantSlots][7];
BandTable FfStepBands1B[kColorantSlots][7];
BandTable FfStepBands2W[kColorantSlots][7];
BandTable FfStepBands2B[kColorantSlots][7];
TextureValues FfStepTextureW[kColorantSlots][7];
TextureValues FfStepTextureB[kColorantSlots][7];

}  // namespace core
