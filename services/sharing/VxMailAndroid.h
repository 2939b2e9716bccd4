#pragma once
// Mail on Android: SharePost opens the system mail composer through the native-dialog plug-in
// on the Java side. Image mails are not supported (the base's unsupported line).

#include "services/sharing/VxMail.h"

#include <string>
#include <string_view>

namespace VxPlugin {

class VxMailAndroid : public VxMail {
    ENGINE_CLASS(VxMailAndroid, VxMail)
public:
    /// Java class of the native-dialog plug-in. Its static method
    /// showEmailComposer(String to, String subject, String body, boolean isHtml) opens the composer.
    static constexpr std::string_view NATIVE_DIALOGS_CLASS = "org.driftracer.plugins.NativeDialogs";

    bool IsImplemented() const override { return true; }
    /// Announces the service in the log.
    void Start() override;
    /// Opens the composer with no recipient, aSubject as subject and aMessage as an HTML body.
    void SharePost(const std::string& aSubject, const std::string& aMessage) override;
};

} // namespace VxPlugin
