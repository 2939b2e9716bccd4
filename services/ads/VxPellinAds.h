#pragma once
// The publisher SDK's ads module as an ad system of the mediation controller.

#include "services/ads/VxAdSystem.h"

namespace VxMediation {

class VxPellinAds : public VxAdSystem {
    ENGINE_CLASS(VxPellinAds, VxAdSystem)
};

} // namespace VxMediation
