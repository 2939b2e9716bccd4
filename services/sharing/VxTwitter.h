#pragma once
// Micro-blog sharing. This platform has no micro-blog client, so the service is the null
// object on every build: each operation logs the unsupported line and the events never fire.

#include "services/plugins/VxPluginBase.h"

#include "engine/core/Event.h"

#include <string>

namespace VxPlugin {

class VxTwitter : public VxPluginBase {
    ENGINE_CLASS(VxTwitter, VxPluginBase)
public:
    /// The client finished its set-up after Init.
    static engine::Event<>& OnTwitterInitializedEvent();
    /// Login succeeded; carries the user name.
    static engine::Event<std::string>& OnLoginSucceededEvent();
    /// Login failed; carries the error text.
    static engine::Event<std::string>& OnLoginFailedEvent();
    /// A post finished; carries the server's answer as text.
    static engine::Event<std::string>& OnRequestDidFinishEvent();
    /// A post failed; carries the error text.
    static engine::Event<std::string>& OnRequestDidFailEvent();
    /// Drops every listener of the five events.
    static void ResetForTesting();

    /// Gives the client the application's consumer key and secret; call once at start-up.
    virtual void Init(const std::string& aConsumerKey, const std::string& aConsumerSecret);
    /// Starts a login; the result arrives as OnLoginSucceededEvent or OnLoginFailedEvent.
    virtual void Login();
    virtual void Logout();
    virtual bool IsLoggedIn() const { return false; }
    /// Posts a text; the result arrives as OnRequestDidFinishEvent or OnRequestDidFailEvent.
    virtual void PostStatusUpdate(const std::string& aMessage);
    /// Posts a text with the image file at aImagePath; results as for PostStatusUpdate.
    virtual void PerformImagePostRequest(const std::string& aMessage, const std::string& aImagePath);
};

} // namespace VxPlugin
