#pragma once
// One value crossing the platform's Java bridge: an argument of a call, a result, or an
// argument the Java side passes to a callback proxy. Java's null, boolean, int, long, float,
// double, String, objects and proxies.

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

class AndroidJavaObject;
class AndroidJavaProxy;

class JavaValue {
public:
    enum class Type { Null, Bool, Int, Long, Float, Double, String, Object, Proxy };

    JavaValue() = default;
    JavaValue(std::nullptr_t) {}
    JavaValue(bool value) : m_value(value) {}
    /// Integers of up to 32 bits become a Java int, wider ones a Java long.
    template <class T>
        requires(std::integral<T> && !std::same_as<T, bool>)
    JavaValue(T value) {
        if constexpr (sizeof(T) <= 4)
            m_value = static_cast<std::int32_t>(value);
        else
            m_value = static_cast<std::int64_t>(value);
    }
    JavaValue(float value) : m_value(value) {}
    JavaValue(double value) : m_value(value) {}
    JavaValue(std::string value) : m_value(std::move(value)) {}
    JavaValue(const char* value) : m_value(std::string(value ? value : "")) {}
    JavaValue(std::string_view value) : m_value(std::string(value)) {}
    /// A null object becomes Java null.
    JavaValue(const AndroidJavaObject& object);
    /// A null proxy becomes Java null.
    template <class P>
        requires std::is_convertible_v<P*, AndroidJavaProxy*>
    JavaValue(std::shared_ptr<P> proxy) {
        if (proxy) m_value = std::shared_ptr<AndroidJavaProxy>(std::move(proxy));
    }

    Type GetType() const { return static_cast<Type>(m_value.index()); }
    bool IsNull() const { return GetType() == Type::Null; }
    /// "null", "boolean", "int", "long", "float", "double", "String", "Object", "Proxy".
    static std::string_view TypeName(Type type);

    // Each reads the value when it has that type (an int also reads as a long, a float as a
    // double) and gives the neutral value (false, 0, "", a null object or proxy) otherwise.
    bool AsBool() const;
    std::int32_t AsInt() const;
    std::int64_t AsLong() const;
    float AsFloat() const;
    double AsDouble() const;
    std::string AsString() const;
    AndroidJavaObject AsObject() const;
    std::shared_ptr<AndroidJavaProxy> AsProxy() const;
    /// True when As...() of that type reads the value (null reads as every type's neutral value).
    bool Fits(Type wanted) const;

    /// Argument `index` of a call, or null when there are fewer.
    static const JavaValue& At(const std::vector<JavaValue>& args, std::size_t index);

private:
    // Objects are held through a pointer so that this header does not need AndroidJavaObject.
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string,
                 std::shared_ptr<const AndroidJavaObject>, std::shared_ptr<AndroidJavaProxy>>
        m_value;
};

/// The arguments of one call, in order.
using JavaArgs = std::vector<JavaValue>;

} // namespace engine
