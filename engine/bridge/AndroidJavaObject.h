#pragma once
// A reference to a Java object across the platform's Java bridge. Calls go by method or field
// name with arguments, typed on the result:
//
//   AndroidJavaClass player("org.driftracer.engine.Player");
//   AndroidJavaObject activity = player.GetStatic<AndroidJavaObject>("currentActivity");
//   if (activity) bool focused = activity.Call<bool>("hasWindowFocus");
//   activity.Call("sendMail", address, subject, body);
//
// Every call is routed to the stand-in registered for the object's class (JavaBridge); a class
// without one answers with the neutral value a desktop gives (false, 0, "", a null object),
// silently. Results are void, bool, int (Java int), std::int64_t (Java long), float, double,
// std::string or AndroidJavaObject. Copies refer to the same Java object. Main thread only.

#include "engine/bridge/JavaValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class AndroidJavaObject {
public:
    /// The null object.
    AndroidJavaObject() = default;
    AndroidJavaObject(std::nullptr_t) {}
    /// Creates a Java object: `new className(args...)`. Class names take "." or "/" between
    /// package parts ("com.example.Plugin", "com/example/Plugin").
    template <class... A>
    explicit AndroidJavaObject(std::string className, const A&... args)
        : AndroidJavaObject(NewReference(std::move(className), false)) {
        Construct(JavaArgs{JavaValue(args)...});
    }
    /// An object that a stand-in hands out as a result (no constructor runs).
    static AndroidJavaObject Existing(std::string className);

    /// Calls an instance method.
    template <class R = void, class... A>
    R Call(std::string_view method, const A&... args) const {
        return Convert<R>(Send(Op::Call, method, JavaArgs{JavaValue(args)...}), method);
    }
    /// Calls a static method of the object's class.
    template <class R = void, class... A>
    R CallStatic(std::string_view method, const A&... args) const {
        return Convert<R>(Send(Op::CallStatic, method, JavaArgs{JavaValue(args)...}), method);
    }
    /// Reads an instance field.
    template <class R>
    R Get(std::string_view field) const {
        return Convert<R>(Send(Op::Get, field, {}), field);
    }
    /// Reads a static field of the object's class.
    template <class R>
    R GetStatic(std::string_view field) const {
        return Convert<R>(Send(Op::GetStatic, field, {}), field);
    }

    bool IsNull() const { return !m_ref; }
    explicit operator bool() const { return m_ref != nullptr; }
    /// The Java class name with "." separators; "" for the null object.
    const std::string& ClassName() const;
    /// Unique for the life of the process (0 for the null object); stand-ins key per-object state on it.
    std::uint64_t InstanceId() const { return m_ref ? m_ref->id : 0; }
    /// Same Java object.
    friend bool operator==(const AndroidJavaObject& a, const AndroidJavaObject& b) {
        return a.InstanceId() == b.InstanceId();
    }

protected:
    struct Reference {
        std::string className;
        std::uint64_t id;
        bool isClass;
    };
    static std::shared_ptr<const Reference> NewReference(std::string className, bool isClass);
    explicit AndroidJavaObject(std::shared_ptr<const Reference> reference) : m_ref(std::move(reference)) {}

private:
    // JavaCallKind without including JavaCall.h, whose JavaCall holds an AndroidJavaObject.
    enum class Op { Call, CallStatic, Get, GetStatic };
    void Construct(JavaArgs args) const;
    JavaValue Send(Op op, std::string_view member, JavaArgs args) const;
    /// False, with a logged error, when a handler answered with a value of another type.
    bool Accepts(const JavaValue& value, JavaValue::Type wanted, std::string_view member) const;

    template <class R>
    R Convert(const JavaValue& value, std::string_view member) const {
        if constexpr (std::is_void_v<R>) {
            (void)value;
            (void)member;
        } else if constexpr (std::is_same_v<R, bool>) {
            return Accepts(value, JavaValue::Type::Bool, member) && value.AsBool();
        } else if constexpr (std::is_same_v<R, std::int32_t>) {
            return Accepts(value, JavaValue::Type::Int, member) ? value.AsInt() : 0;
        } else if constexpr (std::is_same_v<R, std::int64_t>) {
            return Accepts(value, JavaValue::Type::Long, member) ? value.AsLong() : 0;
        } else if constexpr (std::is_same_v<R, float>) {
            return Accepts(value, JavaValue::Type::Float, member) ? value.AsFloat() : 0.0f;
        } else if constexpr (std::is_same_v<R, double>) {
            return Accepts(value, JavaValue::Type::Double, member) ? value.AsDouble() : 0.0;
        } else if constexpr (std::is_same_v<R, std::string>) {
            return Accepts(value, JavaValue::Type::String, member) ? value.AsString() : std::string();
        } else {
            static_assert(std::is_same_v<R, AndroidJavaObject>,
                          "results are void, bool, int, std::int64_t, float, double, std::string or AndroidJavaObject");
            return Accepts(value, JavaValue::Type::Object, member) ? value.AsObject() : AndroidJavaObject();
        }
    }

    std::shared_ptr<const Reference> m_ref;
};

} // namespace engine
