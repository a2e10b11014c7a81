#pragma once
// The value fields of the primary-data editor as one table: for every edit control the place
// of its value in the record buffers of each colorant kind, its value type and its formats.
// The record display fills the edits from it and the focus-lost handlers commit through it,
// so the two directions cannot disagree about where a value lives.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/data/records/primary_rows.h"
#include "platform/ui/data_exchange.h"

namespace gui::primarydata {

using core::RecordPart;

// How a field's text becomes its value.
enum class FieldType : std::uint8_t {
  kDouble,  // number kept in double precision (or rounded to float by a float place)
  kFloat,   // number read, formatted and kept in single precision
  kInt16,   // small integer
  kText,    // NUL-terminated 64-byte text
  kInfo,    // 32-byte text, zero-padded, no terminator when full
  kParent,  // 1-based colorant number, stored 0-based, -1 for none
};

struct FieldPlace {
  RecordPart part = RecordPart::kNone;
  std::uint32_t offset = 0;
  bool single = false;  // the record holds a float
};

struct RecordField {
  int id = 0;
  FieldType type = FieldType::kDouble;
  const char* show_format = "";    // the record display's format
  const char* commit_format = "";  // the focus-lost handler's format
  FieldPlace place[4];             // by kind: absorption, metallic, pearl, flop control / top coat
  bool keeps_status = false;       // committing leaves the status panel's message
  bool kept_when_absent = false;   // a kind without a place leaves the text as it was
};

// Every value edit of the editor, in control order of the form.
std::span<const RecordField> RecordFields();
// The field of an edit control, nullptr for a control that is no value edit.
const RecordField* FindRecordField(int id);

using core::RecordPartBytes;

// What the record display shows in the field for `kind`. `shown` is the text the field holds
// now, returned for a field that a kind leaves as it was.
std::string ShowField(const RecordField& field, int kind, const std::string& shown);

// What a number field of `kind` takes typed: a cost, a limit or a gloss is not negative; a float
// field keeps no more than a float, a 16-bit field no more than its range; the number's text in
// the commit format takes at most 15 characters.
platform::ui::NumberRange TypedRange(const RecordField& field, int kind);

// Commits `text` into the buffers of `kind` and returns the text the field shows afterwards.
// A kind without a place stores nothing, but numbers are still re-formatted.
std::string CommitField(const RecordField& field, int kind, const std::string& text);

// Writes the default concentrations of `kind` into its buffers (nothing else changes).
void SetDefaultConcentrations(int kind);

}  // namespace gui::primarydata
