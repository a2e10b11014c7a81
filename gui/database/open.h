#pragma once

#include "platform/ui/window.h"
// The database windows other areas and the main windows open.

namespace gui::database {

// PaletteMode values: where the item comes from.
inline constexpr int kSourceDatabaseHits = 1;
inline constexpr int kSourceMeasuredList = 2;
inline constexpr int kSourceMeasureFile = 3;
inline constexpr int kSourceHistory = 4;
inline constexpr int kSourceOutputs = 5;

// "Color Coordinate (3D)" and "Color Difference (3D)" of the database lists (source 1, the
// hits) and of the measured-data lists (2 the measure-data set, 3 the measure-and-formulation
// file): the first with the current work's target as its last entry, the second against it.
int RunColourCoordinate3d(int source = kSourceDatabaseHits);
// `marked`: the source item framed as the opener's choice (the candidate list's), -1 none.
int RunColourDifference3d(int source = kSourceDatabaseHits, int marked = -1);
int RunDataConvert();
// The measured-data browser's edit of a record it put into the buffers and view files.
int RunMeasuredRecordEditor();
// The caller protocol over core::ExportTerms and core::ExportBitmapTerms; the dialog's result.
int RunExportTermSet();

// The result lists modally without a parent: CDBDisp on the hits of DBHitTable, DBDispLite the
// compact list.
int RunResultList();
int RunResultListLite();
// CDBEditHeader3 on DBSearchCriteria.header3.
int RunExtraHeaderEditor();

// The search control (CDBctlDialog) modally without a parent; its result.
int RunDatabaseControl();

// "Color Coordinate (3D)" modally on the palette source and scatter target as the caller set them.
int RunColourCoordinateView();

// The database control of the eight-language edition, the tablet's user database and the weighing records.
int RunDatabaseControlEightLanguage(platform::ui::Window parent = {});
int RunUserDatabase(platform::ui::Window parent = {});
int RunWeighingRecords(platform::ui::Window parent = {});

}  // namespace gui::database
