#pragma once
// Busy spinner of Android: the device-information plug-in's native spinner with the text
// "Loading...". The native spinner times its own automatic close, so the base's per-frame
// close never fires here. The delay goes to the plug-in in whole milliseconds, rounded to the
// nearest with halves to the even neighbour.

#include "services/device/VxActivityView.h"

namespace VxPlugin {

class VxActivityViewAndroid : public VxActivityView {
    ENGINE_CLASS(VxActivityViewAndroid, VxActivityView)
public:
    bool IsImplemented() const override { return true; }

protected:
    void SetActivityViewEnabledImpl(bool aIsEnabled, float aAutoCloseDelay) override;
};

} // namespace VxPlugin
