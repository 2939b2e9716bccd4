#include "vehicle/ghost/snapShot.h"

#include "vehicle/ghost/snapShotFields.h"

#include "foundation/game/CONST.h"
#include "multiplayer/eMMType.h"
#include "race/flow/TimeManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/StringFormat.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

const engine::Json* StringValue(const engine::Json& table, const char* key) {
    const auto it = table.find(key);
    return it != table.end() && it->is_string() ? &*it : nullptr;
}

// Only finite decimal text counts: a ghost or a remote car placed at NaN or infinity would
// poison every distance and interpolation that reads it.
float ReadFloat(const engine::Json& table, const char* key) {
    const engine::Json* value = StringValue(table, key);
    if (!value) return 0.0f;
    const std::optional<float> parsed = engine::ParseFloat(value->get_ref<const std::string&>());
    return parsed && std::isfinite(*parsed) ? *parsed : 0.0f;
}

template <class Int> Int ReadInteger(const engine::Json& table, const char* key) {
    const engine::Json* value = StringValue(table, key);
    if (!value) return 0;
    long long parsed = 0;
    if (!engine::TryParseInt64(value->get_ref<const std::string&>(), parsed)) return 0;
    if (parsed < std::numeric_limits<Int>::min() || parsed > std::numeric_limits<Int>::max()) return 0;
    return static_cast<Int>(parsed);
}

std::string Excerpt(std::string_view text) {
    constexpr std::size_t kMax = 80;
    return text.size() <= kMax ? std::string(text) : std::string(text.substr(0, kMax)) + "...";
}

} // namespace

snapShot::snapShot(const snapShot& other) { *this = other; }

// The working table stays with its snapshot: a copy is a car state, not a pending message.
snapShot& snapShot::operator=(const snapShot& other) {
    for (const snapShotFields::FloatField& field : snapShotFields::kFloats) this->*field.member = other.*field.member;
    score = other.score;
    gear = other.gear;
    return *this;
}

namespace {

// The scene's network clock; 0 where none runs (a race that is not online).
double NetworkMilliseconds() {
    const TimeManager* clock = TimeManager::Instance();
    return clock ? clock->NetworkTime() : 0.0;
}

} // namespace

const engine::Json& snapShot::SerializedJSON() {
    if (!json) json = std::make_unique<engine::Json>(engine::Json::object());
    engine::Json& table = *json;
    table.clear();
    for (const snapShotFields::FloatField& field : snapShotFields::kFloats)
        table[field.jsonKey] = engine::FormatFloat(this->*field.member);
    table[snapShotFields::kScore] = engine::FormatInt(score);
    table[snapShotFields::kGear] = engine::FormatInt(gear);
    // Online states are ordered by the server's clock; offline ones by game time, which
    // runs at the time scale.
    if (CONST::MM_TYPE == eMMType::online)
        table["timestamp"] = engine::Format("{0:F2}", NetworkMilliseconds());
    else
        table["timestamp"] = engine::Format("{0:F2}", engine::Time::GameTime() * 1000.0f);
    return table;
}

std::unique_ptr<engine::Json> snapShot::DeserializedJSON(std::string_view jsonString) {
    engine::JsonParseResult parsed = engine::ParseJson(jsonString);
    if (!parsed) {
        engine::Log::Warning("snapShot.DeserializedJSON: \"" + Excerpt(jsonString) + "\" is not JSON (" + parsed.error +
                             "); expected an object of snapshot values; the snapshot is left unchanged.");
        return nullptr;
    }
    if (!parsed.value.is_object()) {
        engine::Log::Warning("snapShot.DeserializedJSON: \"" + Excerpt(jsonString) + "\" is a JSON " +
                             std::string(parsed.value.type_name()) +
                             ", expected an object of snapshot values; the snapshot is left unchanged.");
        return nullptr;
    }
    const engine::Json& table = parsed.value;
    for (const snapShotFields::FloatField& field : snapShotFields::kFloats)
        this->*field.member = ReadFloat(table, field.jsonKey);
    score = ReadInteger<std::int64_t>(table, snapShotFields::kScore);
    gear = ReadInteger<std::int32_t>(table, snapShotFields::kGear);
    // "timestamp" is not a snapshot field: callers read it from the returned table.
    return std::make_unique<engine::Json>(std::move(parsed.value));
}
