#pragma once
// The mediation manager. Empty for now: the game manager only needs the type to find or create
// the "Tidewell" object; its own issue fills in the start-up and serving.
#include "engine/engine.h"

class Tidewell : public engine::Component {};
