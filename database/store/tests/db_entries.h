/*
 * Builds complete entries through the same pack functions and record accesses that the store uses,
 * so that searches can be tested on real files. PutEntry fills the shared record buffers and
 * writes the header first, then each step with its comment record, and the index record last,
 * because the colour tags are gathered while the steps are written. DBSetSelector must name the
 * target set beforehand. A failed write ends PutEntry through ASSERT_EQ but not the calling test,
 * and leaves the entry partly written.
 */
#pragma once
// Writes database entries straight from their record contents, for the search tests.

#include <cstring>
#include <string>
#include <vector>

#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/tests/db_test_support.h"

namespace database::testing {

// coat_code decides how `formula` is stored: below 100 in the grouped view by class, where cls
// must be 0..3, and from 100 on in the slot view, where layer counts too. For `aux` only id and
// amount are used.
struct StepSpec {
  std::int16_t status = 1;
  std::int16_t coat_code = 0;
  core::AngleSpectra spectra = Sample(0.2, 0.5, 12.0);
  core::AngleSpectra substrate{};
  // Grouped view: (class, id, amount); slot view: (class, id, amount) with layer.
  struct Material {
    int cls, id;
    float amount;
    int layer = 0;
  };
  std::vector<Material> formula = {{0, 1, 50.0f}, {1, 2, 50.0f}};
  std::vector<Material> aux;
  core::TextureValues texture{};  // in record order
  std::string comment;
};

// Entry `entry` of the current set with five header texts and its steps; the index record
// carries the tags of the stored L*a*b* at geometries 0, 2 and 4.
inline void PutEntry(int entry, const std::vector<std::string>& texts, const std::vector<StepSpec>& steps,
                     const DBHeader3Record* items = nullptr) {
  static DBHeaderRecord h;
  // The record is static, so without this the texts of the previous entry would show through.
  std::memset(&h, 0, sizeof h);
  char* fields[5] = {h.headerText1, h.headerText2, h.headerText3, h.headerText4, h.headerText5};
  // A text may fill its whole field, as stored entries can.
  const std::size_t widths[5] = {64, 32, 64, 32, 32};
  for (std::size_t k = 0; k < 5 && k < texts.size(); ++k) std::strncpy(fields[k], texts[k].c_str(), widths[k]);
  std::memset(core::DBHeaderRecordBuffer, 0, sizeof core::DBHeaderRecordBuffer);
  PackHeaderRecord(h, core::DBHeaderRecordBuffer);
  if (items != nullptr)
    PackHeader3Record(*items, core::DBHeader3RecordBuffer);
  else
    std::memset(core::DBHeader3RecordBuffer, 0, sizeof core::DBHeader3RecordBuffer);
  ASSERT_EQ(AccessDatabaseRecord(kDbWrite, kPartHeader, entry, 0), 0);

  DBIndexRecord index{};
  index.entryId = entry;
  // The index keeps at most the first 10 characters of a text. Any text here also gets step 0
  // indexed when its colour tag is zero.
  for (std::size_t k = 0; k < 5 && k < texts.size(); ++k) std::strncpy(index.shortText[k], texts[k].c_str(), 10);
  // s indexes stepColourTag unchecked, so the number of steps must not exceed the index record's
  // step slots.
  for (std::size_t s = 0; s < steps.size(); ++s) {
    const StepSpec& step_spec = steps[s];
    core::ClearDbStepBuffers();
    core::ClearDbCommentBuffer();
    DBStepRecord step;
    DBSlotView view;
    DBCommentRecord comment;
    // Unpacking the freshly cleared buffers gives the starting values for all fields that are not
    // set below, so nothing carries over from the step before.
    UnpackStepRecord(core::DBStepRecordBuffer, step);
    UnpackSlotView(core::DBStepRecordBuffer2, view);
    UnpackCommentRecord(core::DBCommentRecordBuffer, comment);
    for (int g = 0; g < 10; ++g)
      for (int b = 0; b < 31; ++b)
        step.trialSpectra[g][b] =
            static_cast<float>(step_spec.spectra[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)]);
    for (int g = 0; g < 10; ++g)
      for (int b = 0; b < 31; ++b)
        step.substrateSpectra[g][b] =
            static_cast<float>(step_spec.substrate[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)]);
    for (int g = 0; g < 5; ++g) {
      const core::ColourTriple lab = StoredLab(step_spec.spectra[static_cast<std::size_t>(g)]);
      for (int c = 0; c < 3; ++c) step.trialLab[g][c] = static_cast<float>(lab[static_cast<std::size_t>(c)]);
    }
    // Tags come from the stored float values, not from the double results. A step whose first tag
    // value is 0 ends the entry's rows in the search index.
    for (int a = 0; a < 3; ++a)
      for (int c = 0; c < 3; ++c) index.stepColourTag[s][a][c] = ColourTagValue(step.trialLab[2 * a][c]);
    step.status = step_spec.status;
    step.coatCode = step_spec.coat_code;
    // used[] counts per class, while slot runs through the whole formula. The default formula puts
    // id 1 in absorptionIds[0] and id 2 in metallicIds[0], each class starting at its own position
    // 0.
    int used[4] = {0, 0, 0, 0}, slot = 0;
    for (const auto& m : step_spec.formula) {
      if (step_spec.coat_code >= 100) {
        view.slotIds[slot] = static_cast<std::int16_t>(m.id), view.slotClass[slot] = static_cast<std::uint8_t>(m.cls);
        view.slotLayer[slot] = static_cast<std::uint8_t>(m.layer), view.slotAmounts[slot] = m.amount;
        ++slot;
        continue;
      }
      std::int32_t* ids[4] = {step.absorptionIds, step.metallicIds, step.pearlIds, step.flopIds};
      float* amounts[4] = {step.absorptionAmounts, step.metallicAmounts, step.pearlAmounts, step.flopAmounts};
      ids[m.cls][used[m.cls]] = m.id, amounts[m.cls][used[m.cls]] = m.amount;
      ++used[m.cls];
    }
    for (std::size_t i = 0; i < step_spec.aux.size(); ++i)
      comment.auxMaterialIds[i] = static_cast<std::int16_t>(step_spec.aux[i].id),
      comment.auxMaterialAmounts[i] = step_spec.aux[i].amount;
    std::copy(step_spec.texture.begin(), step_spec.texture.end(), comment.stepTexture);
    std::strncpy(comment.comment, step_spec.comment.c_str(), 127);
    PackStepRecord(step, core::DBStepRecordBuffer);
    PackSlotView(view, core::DBStepRecordBuffer2);
    PackCommentRecord(comment, core::DBCommentRecordBuffer);
    ASSERT_EQ(AccessDatabaseRecord(kDbWrite, kPartStep, entry, static_cast<int>(s)), 0);
    ASSERT_EQ(AccessDatabaseRecord(kDbWrite, kPartComment, entry, static_cast<int>(s)), 0);
  }
  // Packed only now, when the tags of every step are in the record; slots of steps not given stay
  // zero and so end the entry.
  PackIndexRecord(index, core::DBIndexRecordBuffer);
  ASSERT_EQ(AccessDatabaseRecord(kDbWrite, kPartIndex, entry, 0), 0);
}

}  // namespace database::testing
