#include "vehicle/carRemote.h"
