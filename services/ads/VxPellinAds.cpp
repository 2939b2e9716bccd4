#include "services/ads/VxPellinAds.h"
