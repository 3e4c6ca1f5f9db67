#pragma once
#include <QtGlobal>
#include "Cue.h"
