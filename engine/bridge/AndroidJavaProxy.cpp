#include "engine/bridge/AndroidJavaProxy.h"

#include "engine/bridge/JavaBridge.h"
#include "engine/core/Log.h"

namespace engine {

AndroidJavaProxy::AndroidJavaProxy(std::string interfaceName)
    : m_interfaceName(JavaBridge::NormalizeClassName(std::move(interfaceName))) {}

JavaValue AndroidJavaProxy::Invoke(std::string_view method, const JavaArgs& args) {
    const auto it = m_methods.find(method);
    if (it == m_methods.end()) {
        Log::Warning("AndroidJavaProxy " + m_interfaceName + ": no method " + std::string(method));
        return {};
    }
    // A copy, so that the method may replace itself while it runs.
    auto fn = it->second;
    return fn(args);
}

} // namespace engine
