#pragma once
// A platform header that hands its Qt types on.

#include "platform/ui/qt_types.h"
