#include "race/Recorder.h"
