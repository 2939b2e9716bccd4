/*
 * Alert operations for a build without native alerts: each one throws NotImplementedError before
 * using its arguments. No listener is stored and no alert is shown, so callers need to test
 * IsImplemented first or catch the error.
 */
#include "services/device/VxAlert.h"

#include "services/plugins/NotImplementedError.h"

namespace VxPlugin {

void VxAlert::AddAlertButtonClickedEvent(const void* /*owner*/, AlertButtonClickedHandler /*handler*/) {
    throw NotImplementedError();
}

void VxAlert::RemoveAlertButtonClickedEvent(const void* /*owner*/) { throw NotImplementedError(); }

void VxAlert::showAlertWithTitleMessageAndButton(const std::string& /*aTitle*/, const std::string& /*aMessage*/,
                                                 const std::string& /*aButton*/) {
    throw NotImplementedError();
}

void VxAlert::showAlertWithTitleMessageAndButton(const std::string& /*aTitle*/, const std::string& /*aMessage*/,
                                                 const std::vector<std::string>& /*aButtons*/) {
    throw NotImplementedError();
}

} // namespace VxPlugin
