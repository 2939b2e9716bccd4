#pragma once
// Native alert service. No platform of this build has native alerts: every operation,
// listening included, throws NotImplementedError (test IsImplemented, which is false).

#include "services/plugins/VxPluginBase.h"

#include <functional>
#include <string>
#include <vector>

namespace VxPlugin {

class VxAlert : public VxPluginBase {
    ENGINE_CLASS(VxAlert, VxPluginBase)
public:
    /// Receives the text of the button the player pressed.
    using AlertButtonClickedHandler = std::function<void(const std::string& button)>;

    /// Adds a listener of alertButtonClickedEvent under an owner token. Throws NotImplementedError.
    virtual void AddAlertButtonClickedEvent(const void* owner, AlertButtonClickedHandler handler);
    /// Removes the owner's listeners of alertButtonClickedEvent. Throws NotImplementedError.
    virtual void RemoveAlertButtonClickedEvent(const void* owner);
    /// Shows an alert with one button. Throws NotImplementedError.
    virtual void showAlertWithTitleMessageAndButton(const std::string& aTitle, const std::string& aMessage,
                                                    const std::string& aButton);
    /// Shows an alert with several buttons. Throws NotImplementedError.
    virtual void showAlertWithTitleMessageAndButton(const std::string& aTitle, const std::string& aMessage,
                                                    const std::vector<std::string>& aButtons);
};

} // namespace VxPlugin
