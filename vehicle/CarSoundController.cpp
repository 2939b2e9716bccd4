#include "vehicle/CarSoundController.h"
