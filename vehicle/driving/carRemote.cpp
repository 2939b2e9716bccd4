#include "vehicle/driving/carRemote.h"
