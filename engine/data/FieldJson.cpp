/*
 * Converts reflected C++ fields to and from JSON by switching on the kind of each field. Reading
 * goes through a Reader, which recurses into lists and records, resolves references and leaves
 * plain values to ParseValue. A problem does not stop the read: it is reported with a path such as
 * "wheels[2].radius", the final result turns false, and the next field is tried. A list is checked
 * as a whole before it is resized, so one misshapen element refuses all of it. Writing is a
 * recursion between WriteField and RecordToJson that reports nothing.
 */
#include "engine/data/FieldJson.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/Resources.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace engine {

void FieldReadContext::Report(std::string message) const {
    if (error)
        error(std::move(message));
    else
        Log::Error(message);
}

namespace {

// Problem turns WrongKind and OutOfRange into different messages. After either one, ParseValue has
// left its destination with the value it had before.
enum class Parse { Ok, WrongKind, OutOfRange };

// A short, readable form of an offending value for messages.
std::string Show(const Json& json) {
    std::string text = WriteJson(json);
    constexpr std::size_t kMax = 48;
    if (text.size() <= kMax) return text;
    // Three of the 48 bytes go to the dots, so at most 45 bytes of text remain. If byte 45
    // continues a UTF-8 character, the cut moves back to that character's first byte, and the
    // character is dropped whole.
    std::size_t cut = kMax - 3;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut; // keep UTF-8 whole
    return text.substr(0, cut) + "...";
}

// Problem shows these texts as the rule that was broken, so they have to change together with the
// shapes that ParseValue, RefFormOf and CheckShape accept.
std::string_view Expected(const FieldType& type) {
    switch (type.kind) {
    case FieldKind::Bool: return "true or false";
    case FieldKind::Int:
    case FieldKind::Enum: return "an integer";
    case FieldKind::Float:
    case FieldKind::Double: return "a number";
    case FieldKind::String: return "a string";
    case FieldKind::Vector2: return "[x, y]";
    case FieldKind::Vector3: return "[x, y, z]";
    case FieldKind::Vector4:
    case FieldKind::Quaternion: return "[x, y, z, w]";
    case FieldKind::Color: return "[r, g, b] or [r, g, b, a]";
    case FieldKind::Color32: return "[r, g, b, a] of integers 0..255";
    case FieldKind::Rect: return "[x, y, width, height]";
    case FieldKind::ObjectRef: return "null, {\"ref\": path} or {\"asset\": path}";
    case FieldKind::List: return "an array";
    case FieldKind::Record: return "an object";
    }
    return "a value";
}

std::string Problem(const FieldType& type, const Json& json, Parse result) {
    if (result == Parse::OutOfRange) return Show(json) + " is out of range";
    return "expected " + std::string(Expected(type)) + ", got " + Show(json);
}

Parse ToInteger(const Json& json, std::int64_t& out) {
    // Unsigned numbers come first because is_number_integer() is true for them as well; reading
    // one above INT64_MAX as a signed value would turn it into a different number.
    if (json.is_number_unsigned()) {
        const auto u = json.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT64_MAX)) return Parse::OutOfRange;
        out = static_cast<std::int64_t>(u);
        return Parse::Ok;
    }
    if (json.is_number_integer()) {
        out = json.get<std::int64_t>();
        return Parse::Ok;
    }
    if (json.is_number_float()) {
        const double d = json.get<double>();
        // A whole number written with a decimal point passes, so 3.0 gives 3, while 3.5 is the
        // wrong kind rather than out of range.
        if (!std::isfinite(d) || d != std::floor(d)) return Parse::WrongKind;
        // The limits are -2^63 and 2^63. The upper one is excluded because INT64_MAX has no exact
        // double, and casting a double outside int64 is undefined behaviour. The lower one is
        // exact and fits.
        if (d < -9223372036854775808.0 || d >= 9223372036854775808.0) return Parse::OutOfRange;
        out = static_cast<std::int64_t>(d);
        return Parse::Ok;
    }
    return Parse::WrongKind;
}

Parse ToFloat(const Json& json, float& out) {
    if (!json.is_number()) return Parse::WrongKind;
    const double d = json.get<double>();
    // Halfway between FLT_MAX and the next power of two: anything below still rounds to a finite float.
    constexpr double kFloatLimit = 3.4028235677973366e38;
    // The negated comparison also catches NaN, for which every ordered comparison is false. The
    // limit itself is refused because it would round up to infinity; 3.5e38 fails, 3.4e38 passes.
    if (!(std::fabs(d) < kFloatLimit)) return Parse::OutOfRange;
    out = static_cast<float>(d);
    return Parse::Ok;
}

// Stops at the first bad element, by which time earlier ones are already in `out`. Callers
// therefore pass a scratch array and copy it to the field only after Ok.
Parse ToFloats(const Json& json, std::size_t minCount, std::size_t maxCount, float* out, std::size_t& count) {
    if (!json.is_array() || json.size() < minCount || json.size() > maxCount) return Parse::WrongKind;
    count = json.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Parse r = ToFloat(json[i], out[i]); r != Parse::Ok) return r;
    return Parse::Ok;
}

// Parses a value of a non-container kind; with `out` null only checks it. Integers are
// range-checked against the C++ type only when written, by reading the value back.
Parse ParseValue(const FieldType& type, const Json& json, void* out) {
    float v[4] = {0, 0, 0, 0};
    std::size_t n = 0;
    Parse r = Parse::Ok;
    switch (type.kind) {
    case FieldKind::Bool:
        if (!json.is_boolean()) return Parse::WrongKind;
        if (out) *static_cast<bool*>(out) = json.get<bool>();
        return Parse::Ok;
    case FieldKind::Int:
    case FieldKind::Enum: {
        std::int64_t value = 0;
        if (r = ToInteger(json, value); r != Parse::Ok || !out) return r;
        // The field's width is known only to its accessors, so the value is stored, read back and
        // compared. If setInt converts to an unsigned 8-bit member, for example, 300 reads back as
        // 44; the mismatch restores the old value and reports OutOfRange.
        const std::int64_t old = type.getInt(out);
        type.setInt(out, value);
        if (type.getInt(out) != value) {
            type.setInt(out, old);
            return Parse::OutOfRange;
        }
        return Parse::Ok;
    }
    case FieldKind::Float: {
        float f = 0;
        if (r = ToFloat(json, f); r == Parse::Ok && out) *static_cast<float*>(out) = f;
        return r;
    }
    case FieldKind::Double:
        if (!json.is_number()) return Parse::WrongKind;
        if (out) *static_cast<double*>(out) = json.get<double>();
        return Parse::Ok;
    case FieldKind::String:
        if (!json.is_string()) return Parse::WrongKind;
        if (out) *static_cast<std::string*>(out) = json.get<std::string>();
        return Parse::Ok;
    case FieldKind::Vector2:
        if (r = ToFloats(json, 2, 2, v, n); r == Parse::Ok && out) *static_cast<Vector2*>(out) = Vector2(v[0], v[1]);
        return r;
    case FieldKind::Vector3:
        if (r = ToFloats(json, 3, 3, v, n); r == Parse::Ok && out)
            *static_cast<Vector3*>(out) = Vector3(v[0], v[1], v[2]);
        return r;
    case FieldKind::Vector4:
        if (r = ToFloats(json, 4, 4, v, n); r == Parse::Ok && out)
            *static_cast<Vector4*>(out) = Vector4(v[0], v[1], v[2], v[3]);
        return r;
    case FieldKind::Quaternion:
        if (r = ToFloats(json, 4, 4, v, n); r == Parse::Ok && out)
            *static_cast<Quaternion*>(out) = Quaternion(v[0], v[1], v[2], v[3]);
        return r;
    case FieldKind::Color:
        if (r = ToFloats(json, 3, 4, v, n); r == Parse::Ok && out)
            *static_cast<Color*>(out) = Color(v[0], v[1], v[2], n == 4 ? v[3] : 1.0f);
        return r;
    case FieldKind::Rect:
        if (r = ToFloats(json, 4, 4, v, n); r == Parse::Ok && out)
            *static_cast<Rect*>(out) = Rect(v[0], v[1], v[2], v[3]);
        return r;
    case FieldKind::Color32: {
        if (!json.is_array() || json.size() != 4) return Parse::WrongKind;
        std::uint8_t c[4] = {0, 0, 0, 0};
        for (std::size_t i = 0; i < 4; ++i) {
            std::int64_t value = 0;
            // A channel outside 0..255 counts as the wrong kind, because the expected text for
            // Color32 already names the range. The channels are gathered in `c` first, so a bad
            // fourth one cannot leave a half-changed colour.
            if (ToInteger(json[i], value) != Parse::Ok || value < 0 || value > 255) return Parse::WrongKind;
            c[i] = static_cast<std::uint8_t>(value);
        }
        if (out) *static_cast<Color32*>(out) = Color32(c[0], c[1], c[2], c[3]);
        return Parse::Ok;
    }
    // These kinds need paths, a context or recursion, so Reader and CheckShape handle them before
    // a value gets here.
    case FieldKind::ObjectRef:
    case FieldKind::List:
    case FieldKind::Record: break;
    }
    return Parse::WrongKind;
}

// Asset references load through Resources, and Tree ones go to the context's resolver. Bad covers
// everything that matches no form exactly.
enum class RefForm { Null, Asset, Tree, Bad };

RefForm RefFormOf(const Json& json) {
    if (json.is_null()) return RefForm::Null;
    if (!json.is_object()) return RefForm::Bad;
    auto asset = json.find("asset");
    // Once "asset" is present it must be the only key. {"asset": "a", "ref": "b"} is Bad, so
    // neither key silently wins over the other.
    if (asset != json.end()) return json.size() == 1 && asset->is_string() ? RefForm::Asset : RefForm::Bad;
    auto ref = json.find("ref");
    if (ref == json.end() || !ref->is_string()) return RefForm::Bad;
    if (json.size() == 1) return RefForm::Tree;
    auto component = json.find("component");
    // The only second key allowed beside "ref" is a "component" string; a misspelt key makes the
    // value Bad instead of being ignored.
    return json.size() == 2 && component != json.end() && component->is_string() ? RefForm::Tree : RefForm::Bad;
}

// Points into the type and JSON being checked instead of copying them, so it may be used only
// while both are alive. ReadList reports it at once.
struct ShapeError {
    std::string where; // below the checked value: "[2]", "[0][1]"
    const FieldType* type;
    const Json* json;
    Parse result;
};

// The first kind problem anywhere in a list, without writing anything, so that a bad list
// leaves the field as it was. Records count as well-formed objects here: their own fields
// are read (and reported) one by one.
std::optional<ShapeError> CheckShape(const FieldType& type, const Json& json) {
    switch (type.kind) {
    case FieldKind::List: {
        if (!json.is_array()) return ShapeError{"", &type, &json, Parse::WrongKind};
        const FieldType& element = *type.element();
        for (std::size_t i = 0; i < json.size(); ++i)
            if (auto e = CheckShape(element, json[i])) {
                // Each level puts its own index in front while the recursion returns. A bad value
                // at index 1 of the list at index 0 starts with an empty text, becomes "[1]" and
                // then "[0][1]".
                e->where = "[" + std::to_string(i) + "]" + e->where;
                return e;
            }
        return std::nullopt;
    }
    case FieldKind::Record:
        if (json.is_object()) return std::nullopt;
        return ShapeError{"", &type, &json, Parse::WrongKind};
    case FieldKind::ObjectRef:
        if (RefFormOf(json) != RefForm::Bad) return std::nullopt;
        return ShapeError{"", &type, &json, Parse::WrongKind};
    default:
        // The null destination means check only. Numbers beyond int64 or the float range are found
        // here and refuse the whole list, but an integer too big only for its C++ type passes and
        // is caught when its element is written.
        if (Parse r = ParseValue(type, json, nullptr); r != Parse::Ok) return ShapeError{"", &type, &json, r};
        return std::nullopt;
    }
}

// Carries the context and the result flag through one read. The flag starts true and is only ever
// cleared, so a later good field cannot hide an earlier problem. The context is held by reference
// and must outlive the Reader.
class Reader {
public:
    explicit Reader(FieldReadContext& context) : m_context(context) {}

    bool Ok() const { return m_ok; }

    void Read(const FieldType& type, void* value, const Json& json, const std::string& path) {
        switch (type.kind) {
        case FieldKind::List: ReadList(type, value, json, path); return;
        case FieldKind::Record:
            if (!json.is_object()) {
                Fail(path, Problem(type, json, Parse::WrongKind));
                return;
            }
            ReadRecord(*type.asRecord(value), json, path);
            return;
        case FieldKind::ObjectRef: ReadReference(type, value, json, path); return;
        default:
            if (Parse r = ParseValue(type, json, value); r != Parse::Ok) Fail(path, Problem(type, json, r));
            return;
        }
    }

    // `json` must already be an object; both callers check that. The loop runs over the JSON keys
    // and not over the class's fields, which is why a missing key leaves its field alone and an
    // unknown one can be noticed. A nested key extends the path, so "radius" inside "wheel" is
    // reported as "wheel.radius".
    void ReadRecord(Reflected& record, const Json& json, const std::string& path) {
        const ClassInfo& info = record.GetClass();
        for (auto it = json.begin(); it != json.end(); ++it) {
            const std::string sub = path.empty() ? it.key() : path + "." + it.key();
            const FieldInfo* field = info.FindField(it.key());
            if (!field) {
                m_ok = false;
                m_context.Report("unknown field \"" + sub + "\"");
                continue;
            }
            Read(*field->type, field->Address(record), it.value(), sub);
        }
    }

private:
    void Fail(const std::string& path, const std::string& problem) {
        m_ok = false;
        m_context.Report(path.empty() ? problem : "field \"" + path + "\": " + problem);
    }

    void ReadList(const FieldType& type, void* value, const Json& json, const std::string& path) {
        // The check has to come before resize, which is the first change to the field. It covers
        // nested lists to their full depth.
        if (auto e = CheckShape(type, json)) {
            Fail(path + e->where, Problem(*e->type, *e->json, e->result));
            return;
        }
        const FieldType& element = *type.element();
        // Elements are then read in place, so one that fails now keeps what resize left in its
        // slot, and the elements after it are still read.
        type.resize(value, json.size());
        for (std::size_t i = 0; i < json.size(); ++i)
            Read(element, type.at(value, i), json[i], path + "[" + std::to_string(i) + "]");
    }

    // Ends in setRef only for an explicit null or for an object of the right class. Every other
    // outcome is reported and leaves the old reference standing, so a failed lookup never clears
    // the field.
    void ReadReference(const FieldType& type, void* value, const Json& json, const std::string& path) {
        const RefForm form = RefFormOf(json);
        if (form == RefForm::Bad) {
            Fail(path, Problem(type, json, Parse::WrongKind));
            return;
        }
        if (form == RefForm::Null) {
            type.setRef(value, nullptr);
            return;
        }
        const ClassInfo& target = type.targetClass();
        Object* found = nullptr;
        if (form == RefForm::Asset) {
            found = Resources::Load(json["asset"].get_ref<const std::string&>(), target);
        } else if (m_context.resolveReference) {
            found = m_context.resolveReference(json, target);
        } else {
            Fail(path, "references into a tree (" + Show(json) + ") are only allowed in scene and template files");
            return;
        }
        // The class is checked here for both sources, so a resolver that returns an object of
        // another class cannot put it into the field.
        if (!found || !found->GetClass().IsA(target)) {
            Fail(path, "no " + target.Name() + " found for " + Show(json));
            return;
        }
        type.setRef(value, found);
    }

    FieldReadContext& m_context;
    bool m_ok = true;
};

// The float's shortest decimal form as a double, so files show 0.1 rather than 0.100000001.
Json ShortFloat(float f) {
    // JSON has no infinity or NaN. The null written instead is not a number, so reading it back is
    // reported and the field keeps its value.
    if (!std::isfinite(f)) return nullptr;
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, f);
    double d = 0;
    // Converting the float directly would give 0.10000000149011612 for 0.1f. Parsing its shortest
    // text "0.1" as a double gives the double that prints as 0.1, and casting that back yields the
    // same float.
    std::from_chars(text, written.ptr, d);
    return d;
}

Json ShortFloats(std::initializer_list<float> values) {
    Json out = Json::array();
    for (float f : values) out.push_back(ShortFloat(f));
    return out;
}

} // namespace

// Must write shapes that ParseValue, RefFormOf and CheckShape accept, or saved files would not
// load again. Colours are written with four values even though three are accepted when reading.
Json WriteField(const FieldType& type, const void* value, const FieldWriteContext& context) {
    switch (type.kind) {
    case FieldKind::Bool: return *static_cast<const bool*>(value);
    case FieldKind::Int:
    case FieldKind::Enum: return type.getInt(value);
    case FieldKind::Float: return ShortFloat(*static_cast<const float*>(value));
    case FieldKind::Double: {
        const double d = *static_cast<const double*>(value);
        return std::isfinite(d) ? Json(d) : Json(nullptr);
    }
    case FieldKind::String: return *static_cast<const std::string*>(value);
    case FieldKind::Vector2: {
        const auto& v = *static_cast<const Vector2*>(value);
        return ShortFloats({v.x, v.y});
    }
    case FieldKind::Vector3: {
        const auto& v = *static_cast<const Vector3*>(value);
        return ShortFloats({v.x, v.y, v.z});
    }
    case FieldKind::Vector4: {
        const auto& v = *static_cast<const Vector4*>(value);
        return ShortFloats({v.x, v.y, v.z, v.w});
    }
    case FieldKind::Quaternion: {
        const auto& q = *static_cast<const Quaternion*>(value);
        return ShortFloats({q.x, q.y, q.z, q.w});
    }
    case FieldKind::Color: {
        const auto& c = *static_cast<const Color*>(value);
        return ShortFloats({c.r, c.g, c.b, c.a});
    }
    case FieldKind::Color32: {
        const auto& c = *static_cast<const Color32*>(value);
        return Json::array({c.r, c.g, c.b, c.a});
    }
    case FieldKind::Rect: {
        const auto& r = *static_cast<const Rect*>(value);
        return ShortFloats({r.x, r.y, r.width, r.height});
    }
    case FieldKind::ObjectRef: {
        const Object* target = type.getRef(value);
        if (!target) return nullptr;
        // The context is asked first, so an object it knows is written in the caller's form even
        // if it also has an asset path. Only a null answer falls through to Resources, and an
        // object without a path there becomes null.
        if (context.reference)
            if (Json written = context.reference(*target); !written.is_null()) return written;
        std::string path = Resources::PathOf(target);
        if (path.empty()) return nullptr;
        return Json{{"asset", std::move(path)}};
    }
    case FieldKind::List: {
        const FieldType& element = *type.element();
        void* list = const_cast<void*>(value); // the container interface takes mutable pointers
        Json out = Json::array();
        for (std::size_t i = 0, n = type.size(value); i < n; ++i)
            out.push_back(WriteField(element, type.at(list, i), context));
        return out;
    }
    case FieldKind::Record: return RecordToJson(*type.asRecord(const_cast<void*>(value)), context);
    }
    return nullptr;
}

// The path starts empty, so a problem with the value itself is reported without a field name,
// while one inside a list is named by its index, such as "[2]".
bool ReadField(const FieldType& type, void* value, const Json& json, FieldReadContext& context) {
    Reader reader(context);
    reader.Read(type, value, json, "");
    return reader.Ok();
}

Json RecordToJson(const Reflected& record, const FieldWriteContext& context) {
    Json out = Json::object();
    for (const FieldInfo* field : record.GetClass().Fields())
        out[field->name] = WriteField(*field->type, field->Address(record), context);
    return out;
}

// Anything but an object is refused before a field is touched. After that, fields are set one by
// one, and a false result can leave some of them changed.
bool RecordFromJson(Reflected& record, const Json& json, FieldReadContext& context) {
    if (!json.is_object()) {
        context.Report("expected an object of fields, got " + Show(json));
        return false;
    }
    Reader reader(context);
    reader.ReadRecord(record, json, "");
    return reader.Ok();
}

} // namespace engine
