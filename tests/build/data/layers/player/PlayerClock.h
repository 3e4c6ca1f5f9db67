#pragma once
#include "model/Cue.h"
