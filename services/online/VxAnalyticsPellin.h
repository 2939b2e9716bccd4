#pragma once
// Analytics over the publisher SDK's analytics module. The SDK forwarding is not connected
// yet: every operation keeps the base behaviour.

#include "services/online/VxAnalytics.h"

namespace VxPlugin {

class VxAnalyticsPellin : public VxAnalytics {
    ENGINE_CLASS(VxAnalyticsPellin, VxAnalytics)
public:
    bool IsImplemented() const override { return true; }
};

} // namespace VxPlugin
