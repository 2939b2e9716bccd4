#pragma once
// A C++ object that implements a Java interface, handed to Java code as a callback (for
// example a listener passed to a plug-in's constructor). The Java side, or a stand-in, calls
// Invoke with a method name; subclasses register their methods by name:
//
//   class PermissionListener : public AndroidJavaProxy {
//   public:
//       PermissionListener() : AndroidJavaProxy("com.example.PermissionRequester$Listener") {
//           AddMethod("onComplete", [](const JavaArgs& args) { Log::Info(...JavaValue::At(args, 0)...); });
//       }
//   };
//
// Pass it as std::shared_ptr. Main thread only.

#include "engine/bridge/JavaValue.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class AndroidJavaProxy {
public:
    /// The Java interface implemented ("com.example.Plugin$Listener").
    explicit AndroidJavaProxy(std::string interfaceName);
    virtual ~AndroidJavaProxy() = default;
    AndroidJavaProxy(const AndroidJavaProxy&) = delete;
    AndroidJavaProxy& operator=(const AndroidJavaProxy&) = delete;

    const std::string& InterfaceName() const { return m_interfaceName; }
    /// Runs the method registered under `method` and returns its answer; an unknown method is
    /// a logged warning and answers null. Exceptions of the method reach the caller.
    virtual JavaValue Invoke(std::string_view method, const JavaArgs& args);
    bool HasMethod(std::string_view method) const { return m_methods.contains(method); }

protected:
    /// Registers `fn(const JavaArgs&)`, returning a JavaValue (or anything it converts from) or
    /// nothing; registering a name again replaces the method.
    template <class F>
    void AddMethod(std::string name, F fn) {
        using R = std::invoke_result_t<F&, const JavaArgs&>;
        if constexpr (std::is_void_v<R>) {
            m_methods[std::move(name)] = [fn = std::move(fn)](const JavaArgs& args) mutable {
                fn(args);
                return JavaValue();
            };
        } else {
            m_methods[std::move(name)] = [fn = std::move(fn)](const JavaArgs& args) mutable {
                return JavaValue(fn(args));
            };
        }
    }

private:
    std::string m_interfaceName;
    std::map<std::string, std::function<JavaValue(const JavaArgs&)>, std::less<>> m_methods;
};

} // namespace engine
