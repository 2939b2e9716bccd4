#pragma once
// Objects as tables: each registered field of an object becomes one entry, keyed by the
// field's name. The extended JSON writer (VxJsonParser) writes every object it has no
// form of its own for as this table.

#include "framework/Hashtable.h"

#include "engine/core/Reflection.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"

namespace VxGameplay::Support {

class VxHashSerialization {
public:
    VxHashSerialization() = delete;

    /// A new table with one entry per registered field of the object's run-time class (the
    /// bases' fields first, each class in registration order), holding the field's current
    /// value: numbers, texts, enumeration values and engine math values as themselves,
    /// lists as ArrayList, a VxSecuredLong as a copy of itself, any other nested record as
    /// its own table. A reference to an engine object is None (engine objects are not data).
    static Hashtable ToHash(const engine::Reflected& aObject);
    /// The public members of the engine's plain math types: x, y, z, w; r, g, b, a;
    /// x, y, width, height.
    static Hashtable ToHash(const engine::Vector4& aObject);
    static Hashtable ToHash(const engine::Color& aObject);
    static Hashtable ToHash(const engine::Color32& aObject);
    static Hashtable ToHash(const engine::Rect& aObject);
};

} // namespace VxGameplay::Support
