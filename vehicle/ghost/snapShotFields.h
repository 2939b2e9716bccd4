#pragma once
// The snapshot's state fields in declaration order, with their JSON keys and their names in
// ghost records, so that the JSON codec and the record codec walk one list.

#include "vehicle/ghost/snapShot.h"

#include <array>
#include <cstdint>

namespace snapShotFields {

struct FloatField {
    /// The key in the JSON form.
    const char* jsonKey;
    /// The field's own name (the element name in ghost records).
    const char* name;
    float snapShot::*member;
};

inline constexpr std::array<FloatField, 17> kFloats = {{
    {"px", "px", &snapShot::px},
    {"py", "py", &snapShot::py},
    {"pz", "pz", &snapShot::pz},
    {"qx", "qx", &snapShot::qx},
    {"qy", "qy", &snapShot::qy},
    {"qz", "qz", &snapShot::qz},
    {"qw", "qw", &snapShot::qw},
    {"vx", "vx", &snapShot::vx},
    {"vy", "vy", &snapShot::vy},
    {"vz", "vz", &snapShot::vz},
    {"vax", "vax", &snapShot::vax},
    {"vay", "vay", &snapShot::vay},
    {"vaz", "vaz", &snapShot::vaz},
    {"motor_speed", "motorSpeed", &snapShot::motorSpeed},
    {"car_speed", "carSpeed", &snapShot::carSpeed},
    {"slide_speed", "slideSpeed", &snapShot::slideSpeed},
    {"steer", "steer", &snapShot::steer},
}};

// The two integer fields follow the floats, score before gear.
inline constexpr const char* kScore = "score";
inline constexpr const char* kGear = "gear";

} // namespace snapShotFields
