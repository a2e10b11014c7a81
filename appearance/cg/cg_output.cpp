/*
 * Chooses the writer for a sample from two settings, the output type and the appearance resource,
 * and hands it the sample with a name reduced for use in file names. ExportCgMaterial takes that
 * name from the current work and then goes through WriteCgOutput. Both settings are read at each
 * call, so a change takes effect with the next export. What became of the writing is not passed
 * back to the caller.
 */
#include "appearance/cg/cg_output.h"

#include <string>

#include "appearance/cg/cg_file.h"
#include "appearance/cg/cg_grids.h"
#include "appearance/cg/converter.h"
#include "appearance/cg/layered_material.h"
#include "appearance/cg/spectral_export.h"
#include "core/data/settings_block.h"
#include "core/data/work_tables.h"
#include "platform/text/text.h"

namespace appearance {

namespace {

// The resource of the appearance output (BrdfResourceSetting).
enum BrdfResource { kFiveAngle = 0, kInplane = 1, kFullBrdf = 2, kSpectral = 3 };

}  // namespace

// The index is the CgOutputTypeSetting value that WriteCgOutput switches on, so the order here and
// the case numbers must change together.
const char CgOutputTypeNames[kCgOutputTypes][64] = {"Type A KVR Standard",  "Type B GRAPS n-Styler",
                                                    "Type C Autodesk VRED", "Type D LUMISCAPHE P3D",
                                                    "Type E AxF CarPaint2", "Type F AxF SVBRDF"};

int WriteCgOutput(const CgSample& sample, std::string_view material) {
  // Every file of the output is named by the material: a work name such as "RED 1/2" must not
  // point into another folder.
  const std::string reduced = CgFileName(material);
  // A view into `reduced`, which therefore has to live until the writer has returned.
  const std::string_view name = reduced;
  const int type = core::SettingsBlock.CgOutputTypeSetting;
  const int model = core::SettingsBlock.BrdfResourceSetting;
  // Types 0, 3, 4 and 5 have one writer for all four resources and need this range test; types 1
  // and 2 compare the resource themselves.
  const bool known_model = model >= kFiveAngle && model <= kSpectral;
  switch (type) {
    case 0:
      if (known_model) WriteGbrdfFile(sample, name);
      break;
    case 1:
      // The texture file follows whatever became of the grid.
      if (model == kInplane)
        WriteNbrdfByIncidence(sample, name);
      else if (model == kFullBrdf)
        WriteNbrdfGonio(sample, name);
      else if (model == kFiveAngle || model == kSpectral)
        WriteNbrdfFiveAngle(sample, name);
      WriteNbrdfLFile(sample, name);
      break;
    case 2:
      if (model == kFiveAngle)
        WritePbrdfFiveAngle(sample, name);
      else if (model == kInplane)
        WritePbrdfByIncidence(sample, name);
      else if (model == kFullBrdf)
        WritePbrdfGonio(sample, name);
      else if (model == kSpectral)
        RunPsbrdfExport(sample, name);
      break;
    case 3:
      if (known_model) WriteMultiLayerMaterialXml(sample, name);
      break;
    case 4:
      if (known_model) WriteAxfCarPaint(sample, name);
      break;
    case 5:
      if (known_model) WriteAxfSvbrdf(sample, name, 1);
      break;
    default:
      break;
  }
  // The setting as read, even when no writer ran.
  return type;
}

int ExportCgMaterial(const CgSample& sample) {
  std::string name;
  if (core::CurrentWork >= 0 && core::CurrentWork < core::kWorkCount)
    name = platform::text::FromField(core::WorkTable[core::CurrentWork].Name);
  if (name.empty()) name = "KVR_MTRL";
  return WriteCgOutput(sample, name);
}

}  // namespace appearance
