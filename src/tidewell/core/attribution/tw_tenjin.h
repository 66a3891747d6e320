#pragma once
#include "engine/engine.h"

// The attribution component; it has no operations.
class TW_Tenjin : public engine::Component {};
