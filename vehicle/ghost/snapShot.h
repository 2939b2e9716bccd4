#pragma once
// One car state at an instant: the unit of replays, ghost records and the states sent to the
// other player online. Its JSON form keeps every value as a string; the working table is made
// on the first write and reused by every later one.

#include "engine/codec/Json.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <string_view>

class snapShot {
public:
    snapShot() = default;
    snapShot(const snapShot& other);
    snapShot& operator=(const snapShot& other);

    float px = 0.0f, py = 0.0f, pz = 0.0f;
    float qx = 0.0f, qy = 0.0f, qz = 0.0f, qw = 0.0f;
    float vx = 0.0f, vy = 0.0f, vz = 0.0f;
    float vax = 0.0f, vay = 0.0f, vaz = 0.0f;
    float motorSpeed = 0.0f;
    float carSpeed = 0.0f;
    float slideSpeed = 0.0f;
    /// Steering input in -1 .. 1 (the car's Steer over its steering factor).
    float steer = 0.0f;
    /// The banked points total shown at that instant.
    std::int64_t score = 0;
    /// -1 is reverse.
    std::int32_t gear = 0;

    engine::Vector3 pos() const { return {px, py, pz}; }
    void pos(const engine::Vector3& v) { px = v.x; py = v.y; pz = v.z; }
    engine::Quaternion rot() const { return {qx, qy, qz, qw}; }
    void rot(const engine::Quaternion& q) { qx = q.x; qy = q.y; qz = q.z; qw = q.w; }
    engine::Vector3 vel() const { return {vx, vy, vz}; }
    void vel(const engine::Vector3& v) { vx = v.x; vy = v.y; vz = v.z; }
    engine::Vector3 avel() const { return {vax, vay, vaz}; }
    void avel(const engine::Vector3& v) { vax = v.x; vay = v.y; vaz = v.z; }

    /// The working table refilled with the 19 values and "timestamp" ("{0:F2}": the network
    /// clock in milliseconds online, game-time milliseconds otherwise). The snapshot's own
    /// table: write it out before the next call.
    const engine::Json& SerializedJSON();
    /// Reads a JSON object text into the fields (a missing key, a value that is not a string
    /// or a string that is not a finite number gives 0) and returns the parsed table; null
    /// (logged, fields unchanged) when the text is not a JSON object.
    std::unique_ptr<engine::Json> DeserializedJSON(std::string_view jsonString);

private:
    std::unique_ptr<engine::Json> json;
};
