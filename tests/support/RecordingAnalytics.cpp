#include "RecordingAnalytics.h"
