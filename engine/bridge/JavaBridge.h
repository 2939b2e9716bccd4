#pragma once
// The registry of stand-ins behind the Java bridge. Headless there is no Java activity: a call
// of a class without a handler answers with the neutral value (false, 0, "", a null object)
// and logs nothing. Stand-ins for the platform's plug-ins (device information, permissions,
// mail) and tests register a handler per Java class; every call, construction and field read
// of that class, and of objects of it, goes to the handler. Main thread only.

#include "engine/bridge/JavaCall.h"
#include "engine/bridge/JavaValue.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// Answers one call; throw to report a Java exception (it reaches the caller).
using JavaHandler = std::function<JavaValue(const JavaCall& call)>;

struct JavaBridge {
    /// Routes `className` (with "." or "/" between package parts) to `handler`, replacing an
    /// earlier one. An empty handler is the same as Unregister.
    static void Register(std::string className, JavaHandler handler);
    static void Unregister(std::string_view className);
    static bool IsRegistered(std::string_view className);
    /// Drops every handler (tests).
    static void UnregisterAll();
    /// The handler's answer, or null without a handler.
    static JavaValue Dispatch(const JavaCall& call);
    /// "com/example/Plugin" -> "com.example.Plugin".
    static std::string NormalizeClassName(std::string className);
};

} // namespace engine
