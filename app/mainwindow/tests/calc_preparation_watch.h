#pragma once
// What the tests of the preparations watch: the stage titles they show (and whether in slot
// form), and every TCAM run's steps with the step chosen. Defined with the preparations; the
// program sets neither. A null function stops watching.

#include <functional>
#include <string_view>

#include "app/mainwindow/calc_preparation.h"

namespace app {

void SetPreparationStageObserver(std::function<void(std::string_view title, bool slot_form)> observer);
void SetTcamStepObserver(std::function<void(const TcamStepTable& steps, int chosen)> observer);

}  // namespace app
