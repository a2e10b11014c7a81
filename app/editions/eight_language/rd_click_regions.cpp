#include "app/editions/eight_language/rd_click_regions.h"

#include "app/editions/eight_language/rd_policy.h"
#include "instruments/model_traits.h"

namespace app::rd {

const RegionRect kClickRegions[kRegionCount] = {
    {20, 121, 136, 145},   {351, 119, 374, 133},   {351, 137, 374, 148}, {698, 120, 741, 148}, {759, 120, 806, 148},
    {996, 12, 1052, 70},   {911, 12, 964, 70},     {22, 514, 126, 628},  {132, 514, 240, 628}, {281, 522, 371, 609},
    {18, 662, 154, 697},   {182, 662, 318, 697},   {350, 662, 484, 697}, {515, 662, 650, 697}, {679, 662, 816, 697},
    {839, 662, 975, 697},  {1166, 10, 1223, 70},   {24, 33, 86, 68},     {1078, 12, 1139, 70}, {405, 623, 435, 653},
    {975, 653, 1085, 683}, {1109, 653, 1223, 683}, {921, 0, 968, 0},     {921, 0, 968, 0},     {662, 441, 852, 610},
};

RegionRect RegionRectOf(int region, LayerBlocks blocks) {
  if (region < 1 || region > kRegionCount) return {0, 0, -1, -1};
  RegionRect r = kClickRegions[region - 1];
  if (region == kWeighFirstRegion) r.top = blocks.first_y + 100, r.bottom = blocks.first_y + 140;
  if (region == kWeighSecondRegion) {
    // Without a second block the region shrinks to the row y = 0.
    r.top = blocks.second_y == 0 ? 0 : blocks.second_y + 100;
    r.bottom = blocks.second_y == 0 ? 0 : blocks.second_y + 140;
  }
  return r;
}

int HitRegion(platform::ui::Point p, LayerBlocks blocks) {
  for (int region = 1; region <= kRegionCount; ++region) {
    const RegionRect r = RegionRectOf(region, blocks);
    if (p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom) return region;
  }
  return kNoRegion;
}

int RegionAction(int region, int edition, int instrument_model) {
  const RdEditionPolicy& policy = RdPolicyFor(edition);
  if (region == kSolidCcmRegion && !policy.solid_ccm_region) return kNoRegion;
  if ((region == kImportRegion || region == kExportRegion) && !policy.csv_regions) return kNoRegion;
  if (region == kDifferenceViewRegion && !instruments::IsTriEffect(instrument_model)) return kNoRegion;
  return region;
}

}  // namespace app::rd
