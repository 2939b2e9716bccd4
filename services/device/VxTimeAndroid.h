#pragma once
// Time service over a tamper-resistant clock. That clock lies outside this system; here it is
// a replaceable source that reads the device clock unless another one is installed.

#include "services/device/VxTime.h"

namespace VxPlugin {

class VxTimeAndroid : public VxTime {
    ENGINE_CLASS(VxTimeAndroid, VxTime)
public:
    /// Runs the base hook, then reads SafeNow once.
    void Awake() override;

    bool IsImplemented() const override { return true; }
    /// SafeNow at midnight of its day; INVALID_TIME when its year is below 2000.
    DateTime GetCurrentDate() const override;
    /// SafeNow; INVALID_TIME when its year is below 2000.
    DateTime GetCurrentDateWithTime() const override;

    /// The trusted clock plus the debug offsets. A result before the year 2000 is replaced by
    /// the device's local now; a failing clock is logged as an error and gives INVALID_TIME.
    DateTime SafeNow() const;

    /// Installs the tamper-resistant clock (nullptr restores the default, the device clock).
    static void SetTrustedClock(Clock clock);

    /// VxTime::ResetForTesting, and the default trusted clock.
    static void ResetForTesting();
};

} // namespace VxPlugin
