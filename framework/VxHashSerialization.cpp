/*
 * Turns reflected objects and a few engine math values into Hashtables. ToHash for an object walks
 * its class's fields and hands each address to FieldValue, which picks the value's kind from the
 * field type. Nested records call ToHash again and list elements call FieldValue again, so the
 * result is a tree. Math values met as fields stay whole; the overloads for them split one into
 * components only when called directly.
 */
#include "framework/VxHashSerialization.h"

#include "foundation/store/VxSecuredLong.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <string>

namespace VxGameplay::Support {

namespace {

// The value of one field of the given type stored at `address`.
HashValue FieldValue(const engine::FieldType& type, const void* address) {
    // Each cast must name the exact C++ type stored at the address, because nothing checks it
    // against the field's kind.
    switch (type.kind) {
    case engine::FieldKind::Bool: return *static_cast<const bool*>(address);
    case engine::FieldKind::Int:
        // Integers keep the width the reader of a table expects: int and 64-bit stay
        // apart, a 16-bit character stays a character.
        if (&type == &engine::FieldTypeOf<std::int32_t>()) return *static_cast<const std::int32_t*>(address);
        // Types are told apart by descriptor address, which relies on FieldTypeOf returning the
        // same object for a type each time.
        if (&type == &engine::FieldTypeOf<char16_t>()) return *static_cast<const char16_t*>(address);
        return type.getInt(address);
    case engine::FieldKind::Float: return *static_cast<const float*>(address);
    case engine::FieldKind::Double: return *static_cast<const double*>(address);
    case engine::FieldKind::String: return *static_cast<const std::string*>(address);
    case engine::FieldKind::Enum: return HashValue::Enumeration{type.getInt(address)};
    case engine::FieldKind::Vector2: return *static_cast<const engine::Vector2*>(address);
    case engine::FieldKind::Vector3: return *static_cast<const engine::Vector3*>(address);
    case engine::FieldKind::Vector4: return *static_cast<const engine::Vector4*>(address);
    case engine::FieldKind::Quaternion: return *static_cast<const engine::Quaternion*>(address);
    case engine::FieldKind::Color: return *static_cast<const engine::Color*>(address);
    case engine::FieldKind::Color32: return *static_cast<const engine::Color32*>(address);
    case engine::FieldKind::Rect: return *static_cast<const engine::Rect*>(address);
    // References are not followed. The key is still set, with a None value, so ContainsKey reports
    // it.
    case engine::FieldKind::ObjectRef: return {};
    case engine::FieldKind::List: {
        // The container callbacks take a mutable address; nothing is changed through it.
        void* list = const_cast<void*>(address);
        const engine::FieldType& element = *type.element();
        ArrayList items;
        const std::size_t count = type.size(list);
        items.reserve(count);
        // Recursion lets lists hold lists or records. An empty list gives an empty ArrayList, not
        // None.
        for (std::size_t i = 0; i < count; ++i) items.push_back(FieldValue(element, type.at(list, i)));
        return items;
    }
    case engine::FieldKind::Record: {
        const engine::Reflected* record = type.asRecord(const_cast<void*>(address));
        // Tested before the general path, which would break the value up into its fields. It is
        // stored as a copied Record, so later changes to the object do not reach the table. A
        // VxSecuredLong passed straight to ToHash does not get this treatment.
        if (const auto* secured = dynamic_cast<const VxSecuredLong*>(record)) return *secured;
        return VxHashSerialization::ToHash(*record);
    }
    }
    return {};
}

} // namespace

Hashtable VxHashSerialization::ToHash(const engine::Reflected& aObject) {
    Hashtable table;
    // Entries follow the order of Fields(). If two fields share a name, the later value replaces
    // the earlier one in the earlier one's place.
    for (const engine::FieldInfo* field : aObject.GetClass().Fields())
        table.Set(field->name, FieldValue(*field->type, field->Address(aObject)));
    return table;
}

Hashtable VxHashSerialization::ToHash(const engine::Vector4& aObject) {
    Hashtable table;
    table.Set("x", aObject.x);
    table.Set("y", aObject.y);
    table.Set("z", aObject.z);
    table.Set("w", aObject.w);
    return table;
}

namespace {
// Both colour forms have the same members; only their component types differ.
template <class C>
Hashtable ColorTable(const C& colour) {
    // The component type decides the stored kind: a float stays Float, while an unsigned byte
    // becomes Double, so 255 is held as 255.0.
    Hashtable table;
    table.Set("r", colour.r);
    table.Set("g", colour.g);
    table.Set("b", colour.b);
    table.Set("a", colour.a);
    return table;
}
} // namespace

Hashtable VxHashSerialization::ToHash(const engine::Color& aObject) { return ColorTable(aObject); }

Hashtable VxHashSerialization::ToHash(const engine::Color32& aObject) { return ColorTable(aObject); }

Hashtable VxHashSerialization::ToHash(const engine::Rect& aObject) {
    Hashtable table;
    table.Set("x", aObject.x);
    table.Set("y", aObject.y);
    table.Set("width", aObject.width);
    table.Set("height", aObject.height);
    return table;
}

} // namespace VxGameplay::Support
