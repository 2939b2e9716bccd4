/*
 * Keeps one process-wide map from dotted class name to handler and looks it up anew on every
 * Dispatch. Registration and removal therefore take effect at once, even for objects that already
 * exist.
 */
#include "engine/bridge/JavaBridge.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {

// Built on first use, so a handler can be registered during static initialisation. The transparent
// comparison lets a lookup take a string_view.
std::map<std::string, JavaHandler, std::less<>>& Handlers() {
    static std::map<std::string, JavaHandler, std::less<>> handlers;
    return handlers;
}

} // namespace

std::string JavaBridge::NormalizeClassName(std::string className) {
    std::replace(className.begin(), className.end(), '/', '.');
    return className;
}

void JavaBridge::Register(std::string className, JavaHandler handler) {
    className = NormalizeClassName(std::move(className));
    if (!handler) {
        Unregister(className);
        return;
    }
    Handlers()[std::move(className)] = std::move(handler);
}

void JavaBridge::Unregister(std::string_view className) {
    const std::string name = NormalizeClassName(std::string(className));
    if (auto it = Handlers().find(name); it != Handlers().end()) Handlers().erase(it);
}

bool JavaBridge::IsRegistered(std::string_view className) {
    return Handlers().contains(NormalizeClassName(std::string(className)));
}

void JavaBridge::UnregisterAll() { Handlers().clear(); }

JavaValue JavaBridge::Dispatch(const JavaCall& call) {
    // Expects a dotted name and does not normalize it; NewReference has already done so.
    const auto it = Handlers().find(call.className);
    if (it == Handlers().end()) return {};
    // A copy, so that a handler may unregister itself (or register others) while it runs.
    const JavaHandler handler = it->second;
    return handler(call);
}

} // namespace engine
