#include "engine/core/Reflection.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace engine {

std::string_view ValueKindName(ValueKind kind) {
    switch (kind) {
    case ValueKind::None: return "none";
    case ValueKind::Int: return "int";
    case ValueKind::Float: return "float";
    case ValueKind::Bool: return "bool";
    case ValueKind::String: return "string";
    case ValueKind::Color: return "Color";
    case ValueKind::Vector3: return "Vector3";
    case ValueKind::Object: return "Object";
    case ValueKind::Record: return "record";
    }
    return "none";
}

ClassInfo::ClassInfo(std::string name, const ClassInfo* base) : m_name(std::move(name)), m_base(base) {}

std::string_view ClassInfo::ShortName() const {
    std::string_view n = m_name;
    std::size_t dot = n.rfind('.');
    return dot == std::string_view::npos ? n : n.substr(dot + 1);
}

bool ClassInfo::IsA(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->m_base)
        if (c == &other) return true;
    return false;
}

std::unique_ptr<Reflected> ClassInfo::Create() const { return m_factory ? m_factory() : nullptr; }

const MethodSet* ClassInfo::FindMethod(std::string_view name) const {
    auto it = m_methods.find(name);
    return it == m_methods.end() ? nullptr : it->second;
}

InvokeResult ClassInfo::Invoke(Reflected& self, std::string_view name, const Value& arg) const {
    const MethodSet* set = FindMethod(name);
    if (!set) return InvokeResult::NotFound;
    const MethodOverload* exact = nullptr;
    const MethodOverload* noArg = nullptr;
    for (const MethodOverload& o : set->overloads) {
        if (o.argKind == arg.Kind()) exact = &o;
        if (o.argKind == ValueKind::None) noArg = &o;
    }
    // A method without parameters accepts any argument and ignores it.
    const MethodOverload* chosen = exact ? exact : noArg;
    if (!chosen) return InvokeResult::ArgumentMismatch;
    return chosen->call(self, arg) ? InvokeResult::Called : InvokeResult::ArgumentMismatch;
}

const FieldInfo* ClassInfo::FindField(std::string_view name) const {
    for (const FieldInfo* f : m_allFields)
        if (f->name == name) return f;
    return nullptr;
}

void ClassInfo::AddMethod(std::string name, MethodOverload overload) {
    MethodSet& set = m_ownMethods[name];
    set.name = name;
    // Registering the same argument kind twice replaces the earlier one.
    auto same = std::find_if(set.overloads.begin(), set.overloads.end(),
                             [&](const MethodOverload& o) { return o.argKind == overload.argKind; });
    if (same != set.overloads.end())
        *same = std::move(overload);
    else
        set.overloads.push_back(std::move(overload));
}

void ClassInfo::Finish() {
    m_methods.clear();
    if (m_base) {
        m_methods = m_base->m_methods;
        m_allFields = m_base->m_allFields;
    }
    for (auto& [name, set] : m_ownMethods) m_methods[name] = &set;
    for (const FieldInfo& f : m_fields) m_allFields.push_back(&f);
}

namespace {

struct RegistryState {
    std::recursive_mutex mutex;
    std::vector<std::unique_ptr<ClassInfo>> classes;
    std::map<std::string, const ClassInfo*, std::less<>> byName;
    std::multimap<std::string, const ClassInfo*, std::less<>> byShortName;
};

RegistryState& Registry() {
    static RegistryState state;
    return state;
}

} // namespace

const ClassInfo& ClassRegistry::Add(std::unique_ptr<ClassInfo> info) {
    RegistryState& r = Registry();
    std::lock_guard lock(r.mutex);
    const ClassInfo* raw = info.get();
    r.byName[raw->Name()] = raw;
    r.byShortName.emplace(std::string(raw->ShortName()), raw);
    r.classes.push_back(std::move(info));
    return *raw;
}

const ClassInfo* ClassRegistry::Find(std::string_view name) {
    RegistryState& r = Registry();
    std::lock_guard lock(r.mutex);
    if (auto it = r.byName.find(name); it != r.byName.end()) return it->second;
    auto [first, last] = r.byShortName.equal_range(name);
    if (first != last && std::next(first) == last) return first->second;
    return nullptr;
}

std::vector<const ClassInfo*> ClassRegistry::All() {
    RegistryState& r = Registry();
    std::lock_guard lock(r.mutex);
    std::vector<const ClassInfo*> all;
    for (auto& c : r.classes) all.push_back(c.get());
    return all;
}

std::string ClassRegistry::NameFromCpp(std::string_view cppName) {
    std::string name;
    for (std::size_t i = 0; i < cppName.size(); ++i) {
        if (cppName[i] == ':' && i + 1 < cppName.size() && cppName[i + 1] == ':') {
            name += '.';
            ++i;
        } else {
            name += cppName[i];
        }
    }
    constexpr std::string_view enginePrefix = "engine.";
    if (name.starts_with(enginePrefix)) name.erase(0, enginePrefix.size());
    return name;
}

} // namespace engine
