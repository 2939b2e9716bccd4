/*
 * Holds the shared events of the service and gives its operations a body that only logs. Each
 * event is a function-local static, created on first access and common to all instances. Because
 * no operation raises an event, a caller that waits for a login or post result gets none.
 */
#include "services/sharing/VxTwitter.h"

namespace VxPlugin {

engine::Event<>& VxTwitter::OnTwitterInitializedEvent() {
    static engine::Event<> event;
    return event;
}

engine::Event<std::string>& VxTwitter::OnLoginSucceededEvent() {
    static engine::Event<std::string> event;
    return event;
}

engine::Event<std::string>& VxTwitter::OnLoginFailedEvent() {
    static engine::Event<std::string> event;
    return event;
}

engine::Event<std::string>& VxTwitter::OnRequestDidFinishEvent() {
    static engine::Event<std::string> event;
    return event;
}

engine::Event<std::string>& VxTwitter::OnRequestDidFailEvent() {
    static engine::Event<std::string> event;
    return event;
}

// Asking for an event creates it if needed, so this works before any listener was added. A new
// event must be added here too, or its listeners would carry over between tests.
void VxTwitter::ResetForTesting() {
    OnTwitterInitializedEvent().Clear();
    OnLoginSucceededEvent().Clear();
    OnLoginFailedEvent().Clear();
    OnRequestDidFinishEvent().Clear();
    OnRequestDidFailEvent().Clear();
}

void VxTwitter::Init(const std::string& /*aConsumerKey*/, const std::string& /*aConsumerSecret*/) {
    EmptyMethod();
}

void VxTwitter::Login() {
    EmptyMethod();
}

void VxTwitter::Logout() {
    EmptyMethod();
}

void VxTwitter::PostStatusUpdate(const std::string& /*aMessage*/) {
    EmptyMethod();
}

void VxTwitter::PerformImagePostRequest(const std::string& /*aMessage*/, const std::string& /*aImagePath*/) {
    EmptyMethod();
}

} // namespace VxPlugin
