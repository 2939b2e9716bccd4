#include "services/VxPellinAds.h"
