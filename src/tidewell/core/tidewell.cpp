#include "tidewell/core/tidewell.h"
