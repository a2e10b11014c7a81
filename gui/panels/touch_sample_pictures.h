#pragma once
// The sample pictures of the touch screens' panels: up to four image files of a source (the
// target, a candidate or a step of the current work), chosen by the measurement's MeasureType
// through a view table, loaded into four slots with a loaded flag each. The screens' tables
// differ in the views of types 1 and 2, so each passes its own.

#include <array>

#include "platform/gfx/image.h"

namespace gui::panels {

// Per MeasureType 0..8 the view of images 1 to 4 (-1 none).
using PictureViewTable = std::array<std::array<int, 4>, 9>;
// Screen three and the work screen: the plain picture for types 1 and 2.
inline constexpr PictureViewTable kTouchJobPictureViews = {{{-1, -1, -1, -1},
                                                            {0, -1, -1, -1},
                                                            {0, -1, -1, -1},
                                                            {1, 2, 3, 4},
                                                            {0, 2, 3, 4},
                                                            {0, 5, -1, -1},
                                                            {0, 5, 6, -1},
                                                            {0, 5, -1, -1},
                                                            {0, 5, 6, -1}}};

// The colour-management screen: the "_M" picture for type 1.
inline constexpr PictureViewTable kColourManagementPictureViews = {{{-1, -1, -1, -1},
                                                                    {1, -1, -1, -1},
                                                                    {0, -1, -1, -1},
                                                                    {1, 2, 3, 4},
                                                                    {0, 2, 3, 4},
                                                                    {0, 5, -1, -1},
                                                                    {0, 5, 6, -1},
                                                                    {0, 5, -1, -1},
                                                                    {0, 5, 6, -1}}};

// Picture sources of a work.
enum class PictureSource { kTarget = 0, kCandidate = 1, kStep = 2 };

// Each screen keeps the loaded flags with its own pictures rather than in one table the touch
// screens share: every screen loads its pictures itself before drawing them, so a shared flag
// would describe another screen's slot.
struct SamplePictures {
  std::array<platform::gfx::Image, 4> images;
  std::array<int, 4> loaded{};  // 1 when the slot holds a picture of the last load
};

// Loads the pictures of `source` (`index` the candidate or step, 0 for the target) of work
// `work`. Images the type does not use keep their slots and flags; a missing file leaves its
// slot empty with the flag 0.
void LoadSamplePictures(SamplePictures& pictures, PictureSource source, int work, int index, int measure_type,
                        const PictureViewTable& views = kTouchJobPictureViews);

}  // namespace gui::panels
