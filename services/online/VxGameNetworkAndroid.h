#pragma once
// Game network over the platform's game service. Sign-in, reports and screens are not
// connected yet: every operation keeps the base behaviour.

#include "services/online/VxGameNetwork.h"

namespace VxPlugin {

class VxGameNetworkAndroid : public VxGameNetwork {
    ENGINE_CLASS(VxGameNetworkAndroid, VxGameNetwork)
public:
    bool IsImplemented() const override { return true; }
    /// First frame: announces the module in the log.
    void Start() override;
};

} // namespace VxPlugin
