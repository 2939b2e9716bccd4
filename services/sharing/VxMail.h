#pragma once
// Sharing a text (and, where supported, an image) by mail. The base class is the null object:
// both operations log the unsupported line. The two events are never raised on this platform.

#include "services/plugins/VxPluginBase.h"

#include "engine/core/Event.h"

#include <string>

namespace VxPlugin {

class VxMail : public VxPluginBase {
    ENGINE_CLASS(VxMail, VxPluginBase)
public:
    /// The mail was sent.
    static engine::Event<>& OnEmailSharedSucceededEvent();
    /// Sending failed; carries the error text.
    static engine::Event<std::string>& OnEmailSharedFailedEvent();
    /// Drops every listener of both events.
    static void ResetForTesting();

    /// Opens a mail with the subject and body for the player to address and send.
    virtual void SharePost(const std::string& aSubject, const std::string& aMessage);
    /// Same, with the image file at aImagePath attached under aImageCaption.
    virtual void ShareImagePost(const std::string& aSubject, const std::string& aMessage,
                                const std::string& aImagePath, const std::string& aImageCaption);
};

} // namespace VxPlugin
