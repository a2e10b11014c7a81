#include "core/data/state/gamut_state.h"

namespace core {

GamutViewStateRecord GamutViewState;
GamutSelection GamutPigments;

}  // namespace core
