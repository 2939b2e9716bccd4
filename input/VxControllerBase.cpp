#include "input/VxControllerBase.h"

// Placeholder bodies; the back-end base is completed with the input hub.

const std::array<std::string, 17> VxControllerBase::arDefaultActionNames{};
const std::array<std::string, 10> VxControllerBase::arDefaultAxisNames{};

bool VxControllerBase::GetKey(vxinput::eKey) const { return false; }
bool VxControllerBase::GetKeyUp(vxinput::eKey) const { return false; }
bool VxControllerBase::GetKeyDown(vxinput::eKey) const { return false; }
float VxControllerBase::GetAxis(vxinput::eAxis) const { return 0.0f; }
bool VxControllerBase::HasActivity() const { return HasKeyActivity() || HasAxisActivity(); }
bool VxControllerBase::HasAxisActivity() const { return false; }
bool VxControllerBase::HasKeyActivity() const { return false; }
