#pragma once
// The coat types and coat codes live with their layouts.
#include "core/data/tables/coat_layout.h"
