#pragma once
// One value of a Hashtable or ArrayList: nothing, a bool, a character, a number, an
// enumeration value, a text, an engine math value, a nested table or list, a text-to-text
// map, or a record (any registered plain data class, such as VxSecuredLong). Values are
// held by value; records are shared but never changed through a HashValue.
//
//   Hashtable table;
//   table.Set("pos", engine::Vector3{1, 2, 3});
//   table.Set("names", ArrayList{HashValue("a"), HashValue("b")});
//   if (const engine::Vector3* pos = table["pos"].TryGet<engine::Vector3>()) ...

#include "framework/Hashtable.h"

#include "engine/core/Reflection.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace VxGameplay::Support {

using ArrayList = std::vector<HashValue>;
/// Text keys to text values, in key order.
using TextMap = std::map<std::string, std::string, std::less<>>;

class HashValue {
public:
    /// An enumeration value, kept as its number (its type is not kept).
    struct Enumeration {
        std::int64_t number = 0;
    };
    using Record = std::shared_ptr<const engine::Reflected>;

    enum class Kind {
        None, Bool, Char, Int, Long, Float, Double, Enum, String,
        Vector2, Vector3, Vector4, Quaternion, Color, Color32, Rect,
        Hashtable, ArrayList, TextMap, Record
    };

    HashValue() = default;
    HashValue(std::nullptr_t) {}
    /// bool -> Bool; char and char16_t -> Char (one UTF-16 code unit); 32-bit signed -> Int;
    /// 64-bit signed -> Long; float; double; every other number type -> Double.
    template <class N, std::enable_if_t<std::is_arithmetic_v<N>, int> = 0>
    HashValue(N number) : m_data(FromNumber(number)) {}
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    HashValue(E value) : m_data(Enumeration{static_cast<std::int64_t>(value)}) {}
    HashValue(Enumeration value) : m_data(value) {}
    /// UTF-8 text; a null pointer is None.
    HashValue(const char* text);
    HashValue(std::string text) : m_data(std::move(text)) {}
    HashValue(std::string_view text) : m_data(std::string(text)) {}
    HashValue(const engine::Vector2& v) : m_data(v) {}
    HashValue(const engine::Vector3& v) : m_data(v) {}
    HashValue(const engine::Vector4& v) : m_data(v) {}
    HashValue(const engine::Quaternion& v) : m_data(v) {}
    HashValue(const engine::Color& v) : m_data(v) {}
    HashValue(const engine::Color32& v) : m_data(v) {}
    HashValue(const engine::Rect& v) : m_data(v) {}
    HashValue(Hashtable table) : m_data(std::move(table)) {}
    HashValue(ArrayList list) : m_data(std::move(list)) {}
    HashValue(TextMap map) : m_data(std::move(map)) {}
    /// Any array: a list of its elements, each converted as above.
    template <class T, std::enable_if_t<!std::is_same_v<T, HashValue>, int> = 0>
    HashValue(const std::vector<T>& items) : m_data(ArrayList(items.begin(), items.end())) {}
    /// A copy of a plain data class (not an engine object), shared from here on.
    template <class R, std::enable_if_t<std::is_base_of_v<engine::Reflected, R> &&
                                            !std::is_base_of_v<engine::Object, R>, int> = 0>
    HashValue(R record) : m_data(Record(std::make_shared<const R>(std::move(record)))) {}
    /// A shared record; a null pointer is None.
    HashValue(Record record);

    Kind GetKind() const { return static_cast<Kind>(m_data.index()); }
    bool IsNone() const { return GetKind() == Kind::None; }

    /// The held value when it is of type T (one of the types listed above: bool, char16_t,
    /// std::int32_t, std::int64_t, float, double, Enumeration, std::string, the engine math
    /// types, Hashtable, ArrayList, TextMap, Record); nullptr otherwise.
    template <class T>
    const T* TryGet() const { return std::get_if<T>(&m_data); }
    template <class T>
    T* TryGet() { return std::get_if<T>(&m_data); }
    /// The held record when it is of class R or derived from it; nullptr otherwise.
    template <class R>
    const R* TryGetRecord() const {
        const Record* record = TryGet<Record>();
        return record ? dynamic_cast<const R*>(record->get()) : nullptr;
    }

private:
    using Storage = std::variant<std::monostate, bool, char16_t, std::int32_t, std::int64_t, float, double,
                                 Enumeration, std::string, engine::Vector2, engine::Vector3, engine::Vector4,
                                 engine::Quaternion, engine::Color, engine::Color32, engine::Rect, Hashtable,
                                 ArrayList, TextMap, Record>;

    template <class N>
    static Storage FromNumber(N number) {
        if constexpr (std::is_same_v<N, bool>) return number;
        else if constexpr (std::is_same_v<N, char> || std::is_same_v<N, char16_t>)
            return static_cast<char16_t>(static_cast<std::make_unsigned_t<N>>(number));
        else if constexpr (std::is_integral_v<N> && std::is_signed_v<N> && sizeof(N) == 4)
            return static_cast<std::int32_t>(number);
        else if constexpr (std::is_integral_v<N> && std::is_signed_v<N> && sizeof(N) == 8)
            return static_cast<std::int64_t>(number);
        else if constexpr (std::is_same_v<N, float>) return number;
        else return static_cast<double>(number);
    }

    Storage m_data;
};

} // namespace VxGameplay::Support
