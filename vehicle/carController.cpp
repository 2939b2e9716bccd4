#include "vehicle/carController.h"
