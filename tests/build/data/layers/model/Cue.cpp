#include "model/Cue.h"
#include "player/PlayerClock.h"
