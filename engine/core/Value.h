/*
 * Carries one argument by value in a variant that remembers which alternative is in use. The
 * constructors are implicit, so a caller can pass a plain int, text or pointer; the receiver asks
 * Kind() and then calls the matching As method. Text is copied in, while objects and records are
 * kept as bare pointers.
 */
#pragma once
// The one optional argument of a call by name: none, int, float, bool, text,
// colour, 3D vector, engine object or record.

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Object;
class Reflected;

// The order must match the alternatives of m_data, because Kind() casts the variant's index: a
// float sits at index 2, which reads as Float.
enum class ValueKind { None, Int, Float, Bool, String, Color, Vector3, Object, Record };

std::string_view ValueKindName(ValueKind kind);

class Value {
public:
    Value() = default;
    Value(int v) : m_data(v) {}
    Value(float v) : m_data(v) {}
    Value(bool v) : m_data(v) {}
    // Without this overload a string literal would pick the bool constructor, since pointer to
    // bool is a standard conversion.
    Value(const char* v) : m_data(std::string(v)) {}
    Value(std::string v) : m_data(std::move(v)) {}
    Value(std::string_view v) : m_data(std::string(v)) {}
    Value(const Color& v) : m_data(v) {}
    Value(const Vector3& v) : m_data(v) {}
    Value(Object* v) : m_data(v) {}
    /// A record argument (an event, say): not owned, must outlive the call.
    Value(Reflected* v) : m_data(RecordRef{v}) {}
    template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
    Value(E v) : m_data(static_cast<int>(v)) {}

    ValueKind Kind() const { return static_cast<ValueKind>(m_data.index()); }
    bool IsNone() const { return Kind() == ValueKind::None; }

    // The As methods never convert: std::get throws std::bad_variant_access on another kind, so
    // AsFloat() on Value(1) throws.
    int AsInt() const { return std::get<int>(m_data); }
    float AsFloat() const { return std::get<float>(m_data); }
    bool AsBool() const { return std::get<bool>(m_data); }
    const std::string& AsString() const { return std::get<std::string>(m_data); }
    const Color& AsColor() const { return std::get<Color>(m_data); }
    const Vector3& AsVector3() const { return std::get<Vector3>(m_data); }
    Object* AsObject() const { return std::get<Object*>(m_data); }
    Reflected* AsRecord() const { return std::get<RecordRef>(m_data).record; }

private:
    struct RecordRef {
        Reflected* record;
    };
    std::variant<std::monostate, int, float, bool, std::string, Color, Vector3, Object*, RecordRef> m_data;
};

} // namespace engine
