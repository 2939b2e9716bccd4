/*
 * Holds run-time class descriptions and uses them to create objects, call methods by name and find
 * fields. Each ClassInfo gathers its own registrations, and Finish merges them with the base's
 * into flat tables, so lookups need not walk up the hierarchy. A base must therefore be finished
 * before its derived classes. Calls choose an overload by the kind of the argument. The registry
 * owns the descriptions and finds them by full name or by an unambiguous short name.
 */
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

// The chain is copied from the base and ends with this class, so it runs from the root class down.
// The base must be fully constructed by then.
ClassInfo::ClassInfo(std::string name, const ClassInfo* base) : m_name(std::move(name)), m_base(base) {
    if (base) {
        m_chain = base->m_chain;
        m_depth = base->m_depth + 1;
    }
    m_chain.push_back(this);
}

// "ui.Text" gives "Text", and a name without a dot is returned whole. The view points into m_name,
// so it is valid only as long as this ClassInfo.
std::string_view ClassInfo::ShortName() const {
    std::string_view n = m_name;
    std::size_t dot = n.rfind('.');
    return dot == std::string_view::npos ? n : n.substr(dot + 1);
}

// Gives nullptr when the class has no factory, so callers must check the result before using it.
std::unique_ptr<Reflected> ClassInfo::Create() const { return m_factory ? m_factory() : nullptr; }

const MethodSet* ClassInfo::FindMethodByHash(const MethodName& name) const {
    const std::size_t hash = name.Hash();
    // Needs m_methods sorted by hash, as Finish leaves it. Different names can share a hash, so
    // the loop compares names across the whole run of equal hashes.
    auto it = std::lower_bound(m_methods.begin(), m_methods.end(), hash,
                               [](const MethodEntry& e, std::size_t h) { return e.hash < h; });
    for (; it != m_methods.end() && it->hash == hash; ++it)
        if (it->set->name == name.Name()) return it->set;
    return nullptr;
}

InvokeResult ClassInfo::Invoke(Reflected& self, std::string_view name, const Value& arg) const {
    const MethodSet* set = FindMethod(name);
    return set ? Invoke(self, *set, arg) : InvokeResult::NotFound;
}

// Picks the overload whose kind equals the argument's, else the one without parameters. With
// overloads for int and none, a float argument runs the latter; with int alone it is an
// ArgumentMismatch, as no conversion is tried here.
InvokeResult ClassInfo::Invoke(Reflected& self, const MethodSet& method, const Value& arg) {
    const MethodOverload* exact = nullptr;
    const MethodOverload* noArg = nullptr;
    for (const MethodOverload& o : method.overloads) {
        if (o.argKind == arg.Kind()) exact = &o;
        if (o.argKind == ValueKind::None) noArg = &o;
    }
    // A method without parameters accepts any argument and ignores it.
    const MethodOverload* chosen = exact ? exact : noArg;
    if (!chosen) return InvokeResult::ArgumentMismatch;
    // The overload itself can still refuse the value by returning false, which is reported as a
    // mismatch too.
    return chosen->call(self, arg) ? InvokeResult::Called : InvokeResult::ArgumentMismatch;
}

const FieldInfo* ClassInfo::FindField(std::string_view name) const {
    // Base fields come first in m_allFields, so when a base and a derived class use the same field
    // name, the base's is returned.
    for (const FieldInfo* f : m_allFields)
        if (f->name == name) return f;
    return nullptr;
}

void ClassInfo::AddMethod(std::string name, MethodOverload overload) {
    // Creates an empty set the first time a name is seen. FindMethodByHash does not see a new name
    // until Finish has entered it in the sorted table.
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
        // Copies the entries but shares the method sets they point to, so the base has to outlive
        // this class.
        m_methods = m_base->m_methods;
        m_allFields = m_base->m_allFields;
    }
    for (auto& own : m_ownMethods) {
        const std::string& name = own.first;
        MethodSet& set = own.second;
        const std::size_t hash = MethodName(name).Hash();
        // An override replaces the entire set, not single overloads: if the base has Hit for int
        // and the derived class registers Hit for float only, an int argument no longer finds a
        // match on the derived class.
        auto inherited = std::find_if(m_methods.begin(), m_methods.end(),
                                      [&](const MethodEntry& e) { return e.hash == hash && e.set->name == name; });
        if (inherited != m_methods.end())
            inherited->set = &set; // a derived registration of the same name wins
        else
            m_methods.push_back({hash, &set});
    }
    // Restores the hash order that the binary search relies on, since new names were appended at
    // the end.
    std::sort(m_methods.begin(), m_methods.end(), [](const MethodEntry& a, const MethodEntry& b) { return a.hash < b.hash; });
    // Stores addresses of the elements of m_fields, so that container must not move them
    // afterwards.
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
    ClassInfo* raw = info.get();
    // The id is the class's index in registration order, so it has to be taken before the
    // push_back below.
    raw->m_id = static_cast<std::uint32_t>(r.classes.size());
    // A second class with the same full name takes over this entry, while the short-name table
    // keeps both.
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
    // A short name counts only when exactly one class has it: with "ui.Button" and "game.Button"
    // registered, "Button" gives nullptr and the full name is required.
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

// Turns a C++ qualified name into registry form: "engine::ui::Text" becomes "engine.ui.Text" and
// then "ui.Text". A single colon is kept as it is.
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
    // Only a leading prefix is removed, so "game::engine::Part" stays "game.engine.Part".
    if (name.starts_with(enginePrefix)) name.erase(0, enginePrefix.size());
    return name;
}

} // namespace engine
