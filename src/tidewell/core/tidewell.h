#pragma once
// The mediation manager. Empty for now: the game manager only needs the type to find or create
// the "Tidewell" object; the start-up and serving are still to be built.
#include "engine/engine.h"

class Tidewell : public engine::Component {};
