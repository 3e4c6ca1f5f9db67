#include "ManualTimeSource.h"
