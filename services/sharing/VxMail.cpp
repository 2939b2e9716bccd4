/*
 * Supplies the mail events and the fallback operations, which ignore their arguments and only log.
 * The events are static, so listeners are shared by all mail services and stay attached until they
 * are removed or ResetForTesting clears them.
 */
#include "services/sharing/VxMail.h"

namespace VxPlugin {

engine::Event<>& VxMail::OnEmailSharedSucceededEvent() {
    static engine::Event<> event;
    return event;
}

engine::Event<std::string>& VxMail::OnEmailSharedFailedEvent() {
    static engine::Event<std::string> event;
    return event;
}

void VxMail::ResetForTesting() {
    OnEmailSharedSucceededEvent().Clear();
    OnEmailSharedFailedEvent().Clear();
}

void VxMail::SharePost(const std::string& /*aSubject*/, const std::string& /*aMessage*/) {
    EmptyMethod();
}

void VxMail::ShareImagePost(const std::string& /*aSubject*/, const std::string& /*aMessage*/,
                            const std::string& /*aImagePath*/, const std::string& /*aImageCaption*/) {
    EmptyMethod();
}

} // namespace VxPlugin
