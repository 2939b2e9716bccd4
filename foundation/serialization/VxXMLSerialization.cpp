/*
 * Turns reflected records into XML text and back, driven by the class registry and by extra forms
 * kept in one shared map. Describe functions fill that map through the registration functions at
 * the end, which must happen before the class is converted. MembersOf merges fields and properties
 * into one ordered list that both Writer and Reader use, so names agree in both directions. ToXML
 * builds a document with Writer and prints it; ReadInto parses the text and lets Reader fill an
 * existing record. Failures travel as exceptions: the outer message is general, and the detail
 * stays in the nested cause.
 */
#include "foundation/serialization/VxXMLSerialization.h"

#include "foundation/serialization/VxSerializationException.h"

#include "engine/codec/Xml.h"
#include "engine/core/Object.h"
#include "engine/data/Resources.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <unordered_map>

namespace VxGameplay::Support {

using engine::ClassInfo;
using engine::FieldInfo;
using engine::FieldKind;
using engine::FieldType;
using engine::Reflected;
using VxPlugin::VxSerializationException;

namespace {

constexpr const char* kSource = "VxGameplay.Support.VxXMLSerialization";
constexpr std::string_view kDeclaration = R"(<?xml version="1.0" encoding="utf-16"?>)";

// ---- What the records' Describe functions registered beyond the field table ----------

struct PropertyEntry {
    std::string name;
    // Unset: a registered field of the same class, marked as a property.
    std::optional<detail::XmlAccessor> accessor;
};

struct ClassForm {
    std::vector<PropertyEntry> properties;
    std::vector<std::pair<std::string, std::string>> itemNames; // member, item element name
    std::optional<detail::XmlCustomForm> custom;

    bool IsMarkedProperty(const std::string& field) const {
        return std::any_of(properties.begin(), properties.end(),
                           [&](const PropertyEntry& p) { return !p.accessor && p.name == field; });
    }
    std::string_view ItemName(const std::string& member) const {
        for (const auto& [name, item] : itemNames)
            if (name == member) return item;
        return {};
    }
};

// Filled while classes register (static initialisation included), read afterwards.
std::unordered_map<const ClassInfo*, ClassForm>& Forms() {
    // A function-local static is built on the first call, so a class that registers during static
    // initialisation finds the map ready whichever source file is initialised first.
    static std::unordered_map<const ClassInfo*, ClassForm> forms;
    return forms;
}

// Null for a class that registered nothing; indexing Forms instead would add an empty entry on a
// mere lookup. The pointer stays valid as the map grows, because unordered_map does not move its
// elements.
const ClassForm* FormOf(const ClassInfo& cls) {
    const auto& forms = Forms();
    auto it = forms.find(&cls);
    return it == forms.end() ? nullptr : &it->second;
}

const detail::XmlCustomForm* CustomFormOf(const ClassInfo& cls) {
    // Runs from the class up to its bases, so the nearest custom form wins and a derived class
    // inherits its base's form. Such a form replaces the whole member list, fields of the derived
    // class included.
    for (const ClassInfo* k = &cls; k; k = k->Base())
        if (const ClassForm* form = FormOf(*k); form && form->custom) return &*form->custom;
    return nullptr;
}

// A view of one registered member, valid while the registry and Forms stay unchanged, since it
// copies neither names nor accessors. One of field and accessor is set; Writer and Reader test
// field first.
struct Member {
    const std::string* name;
    const FieldType* type;
    const FieldInfo* field = nullptr;              // a stored field, or
    const detail::XmlAccessor* accessor = nullptr; // an accessor property
    std::string_view itemName;                     // "" for the item type's own name
};

// Bases first; within a class its fields, then its properties.
std::vector<Member> MembersOf(const ClassInfo& cls) {
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* k = &cls; k; k = k->Base()) chain.push_back(k);
    std::reverse(chain.begin(), chain.end());

    std::vector<Member> members;
    for (const ClassInfo* k : chain) {
        const ClassForm* form = FormOf(*k);
        auto itemName = [&](const std::string& name) { return form ? form->ItemName(name) : std::string_view(); };
        // With fields A, B and C, where B is marked and an accessor D is registered after it, this
        // pass gives A and C and the next one B and D, so the order is A, C, B, D.
        for (const FieldInfo& f : k->OwnFields())
            if (!form || !form->IsMarkedProperty(f.name)) members.push_back({&f.name, f.type, &f, nullptr, itemName(f.name)});
        if (!form) continue;
        for (const PropertyEntry& p : form->properties) {
            if (p.accessor) {
                members.push_back({&p.name, p.accessor->type, nullptr, &*p.accessor, itemName(p.name)});
                continue;
            }
            // The mark stores just a name, so it is resolved here, and Describe may mark a
            // property before or after registering its field. A name without a matching field in
            // this class adds nothing.
            for (const FieldInfo& f : k->OwnFields())
                if (f.name == p.name) members.push_back({&f.name, f.type, &f, nullptr, itemName(f.name)});
        }
    }
    return members;
}

// ---- Names and texts ------------------------------------------------------------------

template <class M>
bool Is(const FieldType& type) {
    // Compares addresses, which relies on FieldTypeOf returning the same object for a type each
    // time. FieldKind::Int covers integers of several widths, and this tells them apart.
    return &type == &engine::FieldTypeOf<M>();
}

// The element name of a list item, after its type as the platform's serializer names it.
std::string ItemNameOf(const FieldType& type) {
    switch (type.kind) {
    case FieldKind::Bool: return "boolean";
    case FieldKind::Int:
        if (Is<std::int8_t>(type)) return "byte";
        if (Is<std::uint8_t>(type)) return "unsignedByte";
        if (Is<std::int16_t>(type)) return "short";
        if (Is<std::uint16_t>(type)) return "unsignedShort";
        if (Is<std::uint32_t>(type)) return "unsignedInt";
        if (Is<long>(type) || Is<long long>(type)) return "long";
        if (Is<unsigned long>(type) || Is<unsigned long long>(type)) return "unsignedLong";
        return "int";
    case FieldKind::Enum: return "int";
    case FieldKind::Float: return "float";
    case FieldKind::Double: return "double";
    case FieldKind::String: return "string";
    case FieldKind::Vector2: return "Vector2";
    case FieldKind::Vector3: return "Vector3";
    case FieldKind::Vector4: return "Vector4";
    case FieldKind::Quaternion: return "Quaternion";
    case FieldKind::Color: return "Color";
    case FieldKind::Color32: return "Color32";
    case FieldKind::Rect: return "Rect";
    case FieldKind::ObjectRef:
    case FieldKind::Record: return std::string(type.targetClass().ShortName());
    // A list of lists of int names its items ArrayOfInt, and a list one level deeper
    // ArrayOfArrayOfInt. Only a lower-case first letter is raised, so Vector3 gives
    // ArrayOfVector3.
    case FieldKind::List: {
        std::string item = ItemNameOf(*type.element());
        if (!item.empty() && item[0] >= 'a' && item[0] <= 'z') item[0] = static_cast<char>(item[0] - 'a' + 'A');
        return "ArrayOf" + item;
    }
    }
    return "item";
}

// Gives the shortest text that reads back as the same value. isFloat matters because a float
// widened to double needs more digits: 0.1f would come out as 0.10000000149011612 instead of 0.1.
std::string FloatText(double value, bool isFloat) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    char buffer[40];
    const auto written = isFloat ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value))
                                 : std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars adds no terminating zero, so the length comes from written.ptr. The exponent letter
    // is then raised, 1e+20 becoming 1E+20.
    std::string text(buffer, written.ptr);
    std::replace(text.begin(), text.end(), 'e', 'E');
    return text;
}

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsXmlSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsXmlSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Accepts one whole decimal integer with optional white space around it: " +12 " gives 12, while
// "12a", "1.0", an empty text and a number beyond the signed 64-bit range give none.
std::optional<std::int64_t> ParseInteger(std::string_view text) {
    text = Trim(text);
    // from_chars takes no plus sign, so one is removed here. The test for a following minus keeps
    // "+-5" from passing as -5.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// F selects the range as well as the rounding: 1e39 fits a double but is refused as a float, since
// from_chars reports it as out of range.
template <class F>
std::optional<F> ParseFloating(std::string_view text) {
    text = Trim(text);
    if (text == "INF" || text == "Infinity") return std::numeric_limits<F>::infinity();
    if (text == "-INF" || text == "-Infinity") return -std::numeric_limits<F>::infinity();
    if (text == "NaN") return std::numeric_limits<F>::quiet_NaN();
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    F value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Line and column (both from 1) of a byte offset, as the error messages give them.
std::string Position(std::string_view text, std::ptrdiff_t offset) {
    if (offset < 0) return "";
    const std::size_t at = std::min(static_cast<std::size_t>(offset), text.size());
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < at; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    // If the only line break before offset 4 is at offset 2, lineStart is 3 and the result is "
    // (2, 2)". Columns count bytes, not characters.
    return " (" + std::to_string(line) + ", " + std::to_string(at - lineStart + 1) + ")";
}

// The offset in ParseXml's "XML parse error at offset N: ..." message; -1 when absent.
std::ptrdiff_t ParseErrorOffset(const std::string& error) {
    constexpr std::string_view key = "at offset ";
    const std::size_t at = error.find(key);
    if (at == std::string::npos) return -1;
    std::ptrdiff_t offset = -1;
    const char* first = error.data() + at + key.size();
    std::from_chars(first, error.data() + error.size(), offset);
    return offset;
}

// Callers dereference a parsed optional straight after this call without an else branch, which
// works because it never returns. The site tells writing from reading in the failure report.
[[noreturn]] void Fail(const std::string& path, const std::string& problem, const char* site) {
    throw VxSerializationException("element \"" + path + "\": " + problem, kSource, site);
}

// XML 1.0 has no form for the control characters below U+0020 other than tab, LF and CR, not
// even as a character reference. The writer refuses them and so does the reader: a record
// read from a file must always be writable again.
void RefuseControlCharacters(std::string_view text, const std::string& path, const char* site) {
    for (const char c : text) {
        // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and would
        // count as smaller than 0x20; the cast keeps such text from being refused.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            char code[8];
            std::snprintf(code, sizeof code, "0x%02X", byte);
            Fail(path, std::string("the text holds the control character ") + code + ", which XML cannot carry", site);
        }
    }
}

// ---- Writing --------------------------------------------------------------------------

class Writer {
public:
    // Appends the record's members as children of an element the caller has already created and
    // named. The path, such as Save/Items/int[2], serves error messages alone and grows by one
    // step per level.
    void Record(const Reflected& record, pugi::xml_node element, const std::string& path) {
        if (const detail::XmlCustomForm* custom = CustomFormOf(record.GetClass())) {
            custom->write(record, element);
            return;
        }
        for (const Member& m : MembersOf(record.GetClass())) {
            const std::string sub = path + "/" + *m.name;
            if (m.field) {
                Child(*m.type, m.field->Address(record), element, *m.name, m.itemName, sub);
            } else {
                // An accessor has no field address to offer, so it passes its value to the
                // callback, and the child is written before the callback returns.
                m.accessor->get(record,
                                [&](const void* value) { Child(*m.type, value, element, *m.name, m.itemName, sub); });
            }
        }
    }

private:
    // Members come through here, while list items go straight to Value, so the null check does not
    // drop items from a list.
    void Child(const FieldType& type, const void* value, pugi::xml_node parent, const std::string& name,
                std::string_view itemName, const std::string& path) {
        // A null reference is left out, as the platform's serializer leaves out null members.
        if (type.kind == FieldKind::ObjectRef && !type.getRef(value)) return;
        Value(type, value, parent.append_child(name.c_str()), itemName, path);
    }

    void Text(pugi::xml_node element, const std::string& text, const std::string& path) {
        RefuseControlCharacters(text, path, "ToXML");
        // An empty text adds no text node and leaves an empty element, which Reader's Content
        // gives back as an empty string.
        if (!text.empty()) element.append_child(pugi::node_pcdata).set_value(text.c_str());
    }

    void Floats(pugi::xml_node element, std::initializer_list<std::pair<const char*, float>> parts) {
        for (const auto& [name, value] : parts)
            element.append_child(name).append_child(pugi::node_pcdata).set_value(FloatText(value, true).c_str());
    }

    void Value(const FieldType& type, const void* value, pugi::xml_node element, std::string_view itemName,
               const std::string& path) {
        switch (type.kind) {
        case FieldKind::Bool: Text(element, *static_cast<const bool*>(value) ? "true" : "false", path); return;
        case FieldKind::Int:
        case FieldKind::Enum: Text(element, std::to_string(type.getInt(value)), path); return;
        case FieldKind::Float: Text(element, FloatText(*static_cast<const float*>(value), true), path); return;
        case FieldKind::Double: Text(element, FloatText(*static_cast<const double*>(value), false), path); return;
        case FieldKind::String: Text(element, *static_cast<const std::string*>(value), path); return;
        case FieldKind::Vector2: {
            const auto& v = *static_cast<const engine::Vector2*>(value);
            Floats(element, {{"x", v.x}, {"y", v.y}});
            return;
        }
        case FieldKind::Vector3: {
            const auto& v = *static_cast<const engine::Vector3*>(value);
            Floats(element, {{"x", v.x}, {"y", v.y}, {"z", v.z}});
            return;
        }
        case FieldKind::Vector4: {
            const auto& v = *static_cast<const engine::Vector4*>(value);
            Floats(element, {{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}});
            return;
        }
        case FieldKind::Quaternion: {
            const auto& q = *static_cast<const engine::Quaternion*>(value);
            Floats(element, {{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}});
            return;
        }
        case FieldKind::Color: {
            const auto& c = *static_cast<const engine::Color*>(value);
            Floats(element, {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}});
            return;
        }
        case FieldKind::Color32: {
            const auto& c = *static_cast<const engine::Color32*>(value);
            for (const auto& [name, channel] : {std::pair{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}})
                element.append_child(name).append_child(pugi::node_pcdata).set_value(std::to_string(channel).c_str());
            return;
        }
        case FieldKind::Rect: {
            const auto& r = *static_cast<const engine::Rect*>(value);
            Floats(element, {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}});
            return;
        }
        case FieldKind::ObjectRef: Text(element, engine::Resources::PathOf(type.getRef(value)), path); return;
        case FieldKind::List: {
            const FieldType& elementType = *type.element();
            // The registered name applies to this list alone: the recursive call passes an empty
            // one, so lists inside it name their items by type. Reader makes the same choice, and
            // the two must agree or the items are not found.
            const std::string item = itemName.empty() ? ItemNameOf(elementType) : std::string(itemName);
            void* list = const_cast<void*>(value); // the container interface takes mutable pointers
            for (std::size_t i = 0, n = type.size(value); i < n; ++i)
                Value(elementType, type.at(list, i), element.append_child(item.c_str()), {},
                      path + "/" + item + "[" + std::to_string(i) + "]");
            return;
        }
        case FieldKind::Record: Record(*type.asRecord(const_cast<void*>(value)), element, path); return;
        }
    }
};

// ---- Reading --------------------------------------------------------------------------

class Reader {
public:
    /// Offset of the element read last; where an error is reported.
    std::ptrdiff_t At() const { return m_at; }

    // Walks the XML rather than the member list, so elements may come in any order and members
    // without an element keep their current values. An element that appears twice is read twice,
    // in document order.
    void Record(Reflected& record, pugi::xml_node element, const std::string& path) {
        // Set before the custom form runs, because its read function has no access to m_at; errors
        // from it are reported at this element.
        m_at = element.offset_debug();
        if (const detail::XmlCustomForm* custom = CustomFormOf(record.GetClass())) {
            custom->read(record, element);
            return;
        }
        const std::vector<Member> members = MembersOf(record.GetClass());
        for (pugi::xml_node child : element.children()) {
            if (child.type() != pugi::node_element) continue;
            const auto m = std::find_if(members.begin(), members.end(),
                                        [&](const Member& member) { return *member.name == child.name(); });
            if (m == members.end()) continue; // members the class lacks are ignored
            const std::string sub = path + "/" + *m->name;
            if (m->field) {
                Value(*m->type, m->field->Address(record), child, m->itemName, sub);
            } else {
                // The accessor supplies the storage that value points to. A failed parse leaves
                // through set as an exception.
                m->accessor->set(record, [&](void* value) { Value(*m->type, value, child, m->itemName, sub); });
            }
        }
    }

private:
    // Points into the document, which outlives the reading.
    static std::string_view Content(pugi::xml_node element) { return element.text().get(); }

    // A text as it will be stored, raw or from a character reference.
    static std::string_view TextContent(pugi::xml_node element, const std::string& path) {
        const std::string_view text = Content(element);
        RefuseControlCharacters(text, path, "FromXML");
        return text;
    }

    static float FloatOf(pugi::xml_node element, const std::string& path) {
        const std::optional<float> value = ParseFloating<float>(Content(element));
        if (!value) Fail(path, "expected a number", "FromXML");
        return *value;
    }

    // Reads the named children that are present; the others keep their values.
    void Floats(pugi::xml_node element, const std::string& path, std::initializer_list<std::pair<const char*, float*>> parts) {
        for (const auto& [name, out] : parts)
            if (pugi::xml_node child = element.child(name)) {
                // Moves the error position to the part, so a bad y is reported at its own element
                // and not at the vector's.
                m_at = child.offset_debug();
                *out = FloatOf(child, path + "/" + name);
            }
    }

    // Mirrors Writer's Value kind by kind; a form changed in one must be changed in the other, or
    // saved records no longer read back. Parts of a vector or colour that parsed before a failure
    // have already been stored.
    void Value(const FieldType& type, void* value, pugi::xml_node element, std::string_view itemName,
               const std::string& path) {
        m_at = element.offset_debug();
        switch (type.kind) {
        case FieldKind::Bool: {
            const std::string_view text = Trim(Content(element));
            if (text == "true" || text == "1")
                *static_cast<bool*>(value) = true;
            else if (text == "false" || text == "0")
                *static_cast<bool*>(value) = false;
            else
                Fail(path, "expected true or false", "FromXML");
            return;
        }
        case FieldKind::Int:
        case FieldKind::Enum: {
            const std::optional<std::int64_t> parsed = ParseInteger(Content(element));
            if (!parsed) Fail(path, "expected an integer", "FromXML");
            // The parsed number has 64 bits whatever the field's width, so it is stored and read
            // back to see whether it fitted. An 8-bit field cannot give 300 back as 300: the old
            // value is restored and the read fails.
            const std::int64_t old = type.getInt(value);
            type.setInt(value, *parsed);
            if (type.getInt(value) != *parsed) {
                type.setInt(value, old);
                Fail(path, "the integer is out of range", "FromXML");
            }
            return;
        }
        case FieldKind::Float: *static_cast<float*>(value) = FloatOf(element, path); return;
        case FieldKind::Double: {
            const std::optional<double> parsed = ParseFloating<double>(Content(element));
            if (!parsed) Fail(path, "expected a number", "FromXML");
            *static_cast<double*>(value) = *parsed;
            return;
        }
        case FieldKind::String: *static_cast<std::string*>(value) = std::string(TextContent(element, path)); return;
        case FieldKind::Vector2: {
            auto& v = *static_cast<engine::Vector2*>(value);
            Floats(element, path, {{"x", &v.x}, {"y", &v.y}});
            return;
        }
        case FieldKind::Vector3: {
            auto& v = *static_cast<engine::Vector3*>(value);
            Floats(element, path, {{"x", &v.x}, {"y", &v.y}, {"z", &v.z}});
            return;
        }
        case FieldKind::Vector4: {
            auto& v = *static_cast<engine::Vector4*>(value);
            Floats(element, path, {{"x", &v.x}, {"y", &v.y}, {"z", &v.z}, {"w", &v.w}});
            return;
        }
        case FieldKind::Quaternion: {
            auto& q = *static_cast<engine::Quaternion*>(value);
            Floats(element, path, {{"x", &q.x}, {"y", &q.y}, {"z", &q.z}, {"w", &q.w}});
            return;
        }
        case FieldKind::Color: {
            auto& c = *static_cast<engine::Color*>(value);
            Floats(element, path, {{"r", &c.r}, {"g", &c.g}, {"b", &c.b}, {"a", &c.a}});
            return;
        }
        case FieldKind::Color32: {
            auto& c = *static_cast<engine::Color32*>(value);
            for (const auto& [name, out] : {std::pair{"r", &c.r}, {"g", &c.g}, {"b", &c.b}, {"a", &c.a}}) {
                pugi::xml_node child = element.child(name);
                if (!child) continue;
                m_at = child.offset_debug();
                const std::optional<std::int64_t> parsed = ParseInteger(Content(child));
                // The range is checked before the cast below, which would wrap 256 to 0.
                if (!parsed || *parsed < 0 || *parsed > 255) Fail(path + "/" + name, "expected an integer 0..255", "FromXML");
                *out = static_cast<std::uint8_t>(*parsed);
            }
            return;
        }
        case FieldKind::Rect: {
            auto& r = *static_cast<engine::Rect*>(value);
            Floats(element, path, {{"x", &r.x}, {"y", &r.y}, {"width", &r.width}, {"height", &r.height}});
            return;
        }
        case FieldKind::ObjectRef: {
            const std::string resourcePath(Trim(TextContent(element, path)));
            // An empty element clears the reference, whereas an absent one does not get here and
            // leaves it as it was.
            if (resourcePath.empty()) {
                type.setRef(value, nullptr);
                return;
            }
            const ClassInfo& target = type.targetClass();
            engine::Object* found = engine::Resources::Load(resourcePath, target);
            if (!found) Fail(path, "no " + target.Name() + " at \"" + resourcePath + "\"", "FromXML");
            type.setRef(value, found);
            return;
        }
        case FieldKind::List: {
            const FieldType& elementType = *type.element();
            const std::string item = itemName.empty() ? ItemNameOf(elementType) : std::string(itemName);
            std::vector<pugi::xml_node> items;
            // The items are gathered first so that the list can be sized once, before pointers to
            // its entries are taken. Children with another name are skipped, and an element
            // without matching children leaves the list empty.
            for (pugi::xml_node child : element.children(item.c_str())) items.push_back(child);
            // Items start from their defaults, not from the list's previous entries.
            type.resize(value, 0);
            type.resize(value, items.size());
            for (std::size_t i = 0; i < items.size(); ++i)
                Value(elementType, type.at(value, i), items[i], {}, path + "/" + item + "[" + std::to_string(i) + "]");
            return;
        }
        case FieldKind::Record: Record(*type.asRecord(value), element, path); return;
        }
    }

    std::ptrdiff_t m_at = -1;
};

} // namespace

std::string VxXMLSerialization::ToXML(const Reflected& aObject) {
    const std::string root(aObject.GetClass().ShortName());
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_child(root.c_str());
    element.append_attribute("xmlns:xsd").set_value("http://www.w3.org/2001/XMLSchema");
    element.append_attribute("xmlns:xsi").set_value("http://www.w3.org/2001/XMLSchema-instance");
    try {
        Writer().Record(aObject, element, root);
    } catch (const std::exception&) {
        // Constructed inside the handler so that std::nested_exception captures the original,
        // which for Writer's own errors holds the element path and the problem. DumpException
        // prints it as the inner exception.
        throw VxSerializationException("There was an error generating the XML document.", kSource, "ToXML");
    }
    std::string text = engine::WriteXml(doc, true);
    // The codec declares UTF-8 and ends with a line break; the saved form does neither.
    const std::size_t declarationEnd = text.find("?>");
    // declarationEnd is the offset of the question mark, so adding 2 takes in the closing bracket
    // as well.
    if (declarationEnd != std::string::npos) text.replace(0, declarationEnd + 2, kDeclaration);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// Overwrites aRecord in place. Fields read before a failure keep their new values, so a caller
// that must not see a half-filled record has to read into a fresh one.
void VxXMLSerialization::ReadInto(Reflected& aRecord, std::string_view aXMLString) {
    engine::XmlParseResult parsed = engine::ParseXml(aXMLString);
    if (!parsed) {
        // Thrown and caught at once so that the parser's message is the exception being handled
        // when the outer one is constructed; that is how it becomes the nested cause.
        try {
            throw VxSerializationException(parsed.error, kSource, "FromXML");
        } catch (const std::exception&) {
            throw VxSerializationException("There is an error in XML document" +
                                               Position(aXMLString, ParseErrorOffset(parsed.error)) + ".",
                                           kSource, "FromXML");
        }
    }
    const pugi::xml_node root = parsed.doc->document_element();
    const std::string expected(aRecord.GetClass().ShortName());
    Reader reader;
    try {
        if (expected != root.name())
            throw VxSerializationException("<" + std::string(root.name()) + "> was not expected; the record is a " +
                                               expected + ".",
                                           kSource, "FromXML");
        reader.Record(aRecord, root, expected);
    } catch (const std::exception&) {
        // A wrong root fails before Reader has touched an element, so At() is still -1 and the
        // root's own offset is used instead.
        const std::ptrdiff_t at = reader.At() >= 0 ? reader.At() : root.offset_debug();
        throw VxSerializationException("There is an error in XML document" + Position(aXMLString, at) + ".", kSource,
                                       "FromXML");
    }
}

// Stores the name alone; MembersOf looks the field up on each conversion. Marking a name twice
// would list the member twice.
void VxXMLSerialization::MarkProperty(const ClassInfo& owner, std::string name) {
    Forms()[&owner].properties.push_back({std::move(name), std::nullopt});
}

// Shares the list with MarkProperty, so the order of these calls sets the order in which a class's
// property elements are written.
void VxXMLSerialization::AddAccessor(const ClassInfo& owner, std::string name, detail::XmlAccessor accessor) {
    Forms()[&owner].properties.push_back({std::move(name), std::move(accessor)});
}

// Applies to fields and properties alike. A second call for the same member has no effect, since
// ItemName stops at the first match.
void VxXMLSerialization::SetItemName(const ClassInfo& owner, std::string member, std::string itemName) {
    Forms()[&owner].itemNames.emplace_back(std::move(member), std::move(itemName));
}

// Unlike the other registrations, a later call for the same class replaces the earlier one. The
// form also reaches derived classes through CustomFormOf.
void VxXMLSerialization::SetCustomForm(const ClassInfo& owner, detail::XmlCustomForm form) {
    Forms()[&owner].custom = std::move(form);
}

} // namespace VxGameplay::Support
