/*
 * Reads and checks the variant behind a JavaValue without throwing: a reader asks for one
 * alternative by pointer and falls back to the neutral value. GetType casts the variant index to
 * Type, so the enum and the variant's alternatives must keep the same order.
 */
#include "engine/bridge/JavaValue.h"

#include "engine/bridge/AndroidJavaObject.h"

namespace engine {

JavaValue::JavaValue(const AndroidJavaObject& object) {
    // Leaves a null object as Java null, so a stored pointer is never empty and AsObject can
    // dereference it.
    if (object) m_value = std::make_shared<const AndroidJavaObject>(object);
}

std::string_view JavaValue::TypeName(Type type) {
    switch (type) {
    case Type::Null: return "null";
    case Type::Bool: return "boolean";
    case Type::Int: return "int";
    case Type::Long: return "long";
    case Type::Float: return "float";
    case Type::Double: return "double";
    case Type::String: return "String";
    case Type::Object: return "Object";
    case Type::Proxy: return "Proxy";
    }
    return "?";
}

bool JavaValue::AsBool() const {
    const bool* v = std::get_if<bool>(&m_value);
    return v && *v;
}

std::int32_t JavaValue::AsInt() const {
    const std::int32_t* v = std::get_if<std::int32_t>(&m_value);
    return v ? *v : 0;
}

std::int64_t JavaValue::AsLong() const {
    if (const std::int64_t* v = std::get_if<std::int64_t>(&m_value)) return *v;
    // An int 7 reads as 7 here; a String reads as 0, because AsInt falls back as well.
    return AsInt();
}

float JavaValue::AsFloat() const {
    const float* v = std::get_if<float>(&m_value);
    return v ? *v : 0.0f;
}

double JavaValue::AsDouble() const {
    if (const double* v = std::get_if<double>(&m_value)) return *v;
    return AsFloat();
}

std::string JavaValue::AsString() const {
    const std::string* v = std::get_if<std::string>(&m_value);
    return v ? *v : std::string();
}

AndroidJavaObject JavaValue::AsObject() const {
    const auto* v = std::get_if<std::shared_ptr<const AndroidJavaObject>>(&m_value);
    return v ? **v : AndroidJavaObject();
}

std::shared_ptr<AndroidJavaProxy> JavaValue::AsProxy() const {
    const auto* v = std::get_if<std::shared_ptr<AndroidJavaProxy>>(&m_value);
    return v ? *v : nullptr;
}

// Widening goes one way: an Int fits Long, but a Long does not fit Int, nor an Int a Double.
bool JavaValue::Fits(Type wanted) const {
    const Type type = GetType();
    return type == Type::Null || type == wanted || (wanted == Type::Long && type == Type::Int) ||
           (wanted == Type::Double && type == Type::Float);
}

const JavaValue& JavaValue::At(const std::vector<JavaValue>& args, std::size_t index) {
    // Static, so the returned reference outlives the call.
    static const JavaValue null;
    return index < args.size() ? args[index] : null;
}

} // namespace engine
