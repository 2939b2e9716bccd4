#pragma once
// Registered fields as JSON values, generic over the class registry's FieldType.
//
//   Bool            true / false
//   Int, Enum       integer (3.0 counts as 3; fractions and values the C++ type cannot hold are refused)
//   Float, Double   number (integers accepted)
//   String          string
//   Vector2/3/4     [x, y], [x, y, z], [x, y, z, w]
//   Quaternion      [x, y, z, w]
//   Color           [r, g, b] (alpha 1) or [r, g, b, a]
//   Color32         [r, g, b, a], integers 0..255
//   Rect            [x, y, width, height]
//   ObjectRef       null, {"asset": "Materials/road"} (loaded through Resources with the field's
//                   target class), or {"ref": "root/child"} with an optional "component":
//                   "TypeName" (an object of the same file, found by the context's resolver)
//   List            array of elements
//   Record          object of its fields
//
// Floats are written with the fewest digits that read back as the same float; infinities
// and NaNs have no JSON form and are written as null.

#include "engine/codec/Json.h"
#include "engine/core/Reflection.h"

#include <functional>
#include <string>

namespace engine {

class Object;

/// Where ReadField and RecordFromJson report problems and find referenced objects.
struct FieldReadContext {
    /// Receives one message per problem, e.g. `field "m_speed": expected a number, got "fast"`;
    /// the caller prefixes where the value came from. Unset: each problem is a logged error.
    std::function<void(std::string)> error;
    /// Finds the object named by a {"ref": path[, "component": type]} value, of class `target`
    /// (or derived), or returns nullptr. Unset: such values are refused. {"asset": path}
    /// values never reach it; they always load through Resources.
    std::function<Object*(const Json& refValue, const ClassInfo& target)> resolveReference;

    /// Delivers one problem to `error` (or the log).
    void Report(std::string message) const;
};

/// How WriteField and RecordToJson write object references.
struct FieldWriteContext {
    /// The JSON for a referenced object, or null when it is not known here. Unset, or null:
    /// a loaded asset is written as {"asset": path}, anything else as null.
    std::function<Json(const Object& target)> reference;
};

/// The JSON form of the field value at `value` (a pointer to the C++ member of that type).
Json WriteField(const FieldType& type, const void* value, const FieldWriteContext& context = {});

/// Sets the field value at `value` from `json`. A value of the wrong kind is reported and
/// leaves the value unchanged; so does a list with any element of the wrong kind. Inside a
/// record (and each record element of a list) every field stands alone, as in RecordFromJson.
/// A list element whose integer is out of range or whose reference finds nothing is
/// reported and keeps its previous (or default) value. True when nothing was reported.
bool ReadField(const FieldType& type, void* value, const Json& json, FieldReadContext& context);

/// Every registered field of the record's class, bases first, in declaration order.
Json RecordToJson(const Reflected& record, const FieldWriteContext& context = {});

/// Sets the record's fields from a JSON object. Missing keys keep their values; unknown keys
/// and values of the wrong kind are reported (wrong ones keep their values). True when
/// nothing was reported.
bool RecordFromJson(Reflected& record, const Json& json, FieldReadContext& context);

} // namespace engine
