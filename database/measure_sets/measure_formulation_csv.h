#pragma once
// The CSV import of the measure-and-formulation list: the files the measured-data list
// imports (database/measure_sets/measured_csv_reader.h), one record appended per six-line group.
//
// A group is one measured sample, so it becomes the record's target side: the ID is the
// target name (what the list shows as "ID", searches and loads as the work's name), the
// comment the record's comment, the six spectra the target spectra (geometries 0 to 5) and
// the ten texture values the target's. The trial side, substrate, header texts and image
// statistics stay empty and every formula id is none, as in a cleared record. The images
// beside the file become the target ("S") images of the new record.

#include <string>

namespace database {

// Appends the groups of `path` to the open measure-and-formulation file (up to the list's
// 20,000 records, with a message past them), moving the single mark to the free position
// after the last record. 0 when read to its end; -1, with nothing changed, when the file does
// not open (after the measured-data list's message) or names none of the columns.
int ImportMeasureFormulationCsv(const std::string& path);

}  // namespace database
