#pragma once
// Class registry: one registration per component or record class gives its type
// name, base, factory, methods callable by name and serialised fields.
//
//   class Spinner : public engine::MonoBehaviour {
//       ENGINE_CLASS(Spinner, engine::MonoBehaviour)
//   public:
//       static void Describe(engine::ClassBuilder<Spinner>& c) {
//           c.Method("OnGameStart", &Spinner::OnGameStart);
//           c.Field("m_speed", &Spinner::m_speed);
//       }
//   };
//
// Type names are the C++ qualified names with "." for "::" ("VxPlugin.VxApplication");
// engine classes drop the "engine." prefix ("Transform").

#include "engine/core/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine {

class ClassInfo;
class Object;
template <class T> class Handle;
template <class T> class ClassBuilder;
struct Vector2;
struct Vector4;
struct Quaternion;
struct Color32;
struct Rect;

/// Base of every registered class. Records (plain data classes) derive from it directly.
class Reflected {
public:
    using Super = void;
    virtual ~Reflected() = default;
    virtual const ClassInfo& GetClass() const = 0;
};

// ---- Fields ---------------------------------------------------------------------------

enum class FieldKind {
    Bool, Int, Float, Double, String, Enum,
    Vector2, Vector3, Vector4, Quaternion, Color, Color32, Rect,
    ObjectRef, List, Record
};

/// Type-erased description of one C++ field type; one static instance per type.
struct FieldType {
    FieldKind kind;
    /// Plain assignment *dst = *src.
    void (*copy)(void* dst, const void* src) = nullptr;
    /// Int and Enum: read and write as a 64-bit integer.
    std::int64_t (*getInt)(const void*) = nullptr;
    void (*setInt)(void*, std::int64_t) = nullptr;
    /// ObjectRef: the referenced object (nullptr when none) and the target class.
    Object* (*getRef)(const void*) = nullptr;
    void (*setRef)(void*, Object*) = nullptr;
    /// ObjectRef: target class; Record: the record's class.
    const ClassInfo& (*targetClass)() = nullptr;
    /// List: element type and container operations.
    const FieldType* (*element)() = nullptr;
    std::size_t (*size)(const void*) = nullptr;
    void (*resize)(void*, std::size_t) = nullptr;
    void* (*at)(void*, std::size_t) = nullptr;
    /// Record: the stored value as its registered base.
    Reflected* (*asRecord)(void*) = nullptr;
};

template <class M> const FieldType& FieldTypeOf();

struct FieldInfo {
    std::string name;
    const FieldType* type;
    /// Address of this field inside an instance of the declaring class.
    std::function<void*(Reflected&)> address;

    void* Address(Reflected& self) const { return address(self); }
    const void* Address(const Reflected& self) const { return address(const_cast<Reflected&>(self)); }
};

// ---- Methods --------------------------------------------------------------------------

struct MethodOverload {
    /// Kind of the one argument, or None for a method without parameters.
    ValueKind argKind;
    /// Returns false when the argument could not be converted (a record of another class).
    std::function<bool(Reflected&, const Value&)> call;
};

struct MethodSet {
    std::string name;
    std::vector<MethodOverload> overloads;
};

enum class InvokeResult { Called, NotFound, ArgumentMismatch };

/// A method name with its hash, worked out at most once for a call that looks the name up in
/// several classes (a message to every component of an object), and only when a class has
/// enough methods to search by hash.
class MethodName {
public:
    explicit MethodName(std::string_view name) : m_name(name) {}
    std::string_view Name() const { return m_name; }
    std::size_t Hash() const {
        if (!m_hashed) {
            m_hash = std::hash<std::string_view>{}(m_name);
            m_hashed = true;
        }
        return m_hash;
    }

private:
    std::string_view m_name;
    mutable std::size_t m_hash = 0;
    mutable bool m_hashed = false;
};

// ---- Class info -----------------------------------------------------------------------

class ClassInfo {
public:
    ClassInfo(std::string name, const ClassInfo* base);
    ClassInfo(const ClassInfo&) = delete;
    ClassInfo& operator=(const ClassInfo&) = delete;

    /// Full name, namespace included with "." separators.
    const std::string& Name() const { return m_name; }
    /// Name without namespace.
    std::string_view ShortName() const;
    const ClassInfo* Base() const { return m_base; }
    /// True when this class is `other` or derives from it. Constant time: a class keeps its
    /// chain of bases from the root down, so `other` can only sit at `other`'s own depth in it.
    bool IsA(const ClassInfo& other) const {
        return other.m_depth < m_chain.size() && m_chain[other.m_depth] == &other;
    }
    /// Dense number in registration order (0, 1, 2, ...), for tables indexed by class.
    std::uint32_t Id() const { return m_id; }

    /// The C++ type registered under this name (a class without ENGINE_CLASS of its own
    /// answers with its base's info, which this tells apart).
    const std::type_info& Type() const { return *m_type; }
    /// What the class says about itself at registration through a static member
    /// `template <class Self> static constexpr std::uint32_t ClassTraits()` (inherited ones
    /// count); 0 without one. MonoBehaviour gives its frame passes this way.
    std::uint32_t Traits() const { return m_traits; }

    bool CanCreate() const { return static_cast<bool>(m_factory); }
    /// A new default-constructed instance, or nullptr for abstract classes.
    std::unique_ptr<Reflected> Create() const;

    /// The method of that name declared here or in a base (derived classes win).
    const MethodSet* FindMethod(std::string_view name) const { return FindMethod(MethodName(name)); }
    const MethodSet* FindMethod(const MethodName& name) const {
        // A short table (most classes have none or a few) is quicker to compare name by name
        // than to hash the name for.
        if (m_methods.size() > kScannedMethods) return FindMethodByHash(name);
        for (const MethodEntry& e : m_methods)
            if (e.set->name == name.Name()) return e.set;
        return nullptr;
    }
    bool HasMethod(std::string_view name) const { return FindMethod(name) != nullptr; }
    /// Calls `name` with `arg`: the overload for the argument's kind, else one without parameters.
    InvokeResult Invoke(Reflected& self, std::string_view name, const Value& arg = {}) const;
    /// Same with a method already looked up (of this class or a base).
    static InvokeResult Invoke(Reflected& self, const MethodSet& method, const Value& arg);

    /// Fields declared by this class, in declaration order.
    const std::vector<FieldInfo>& OwnFields() const { return m_fields; }
    /// Fields of the bases first, then this class's, each in declaration order.
    const std::vector<const FieldInfo*>& Fields() const { return m_allFields; }
    const FieldInfo* FindField(std::string_view name) const;

    // Registration (used by ClassBuilder and ClassRegistry).
    void AddMethod(std::string name, MethodOverload overload);
    void AddField(FieldInfo field) { m_fields.push_back(std::move(field)); }
    void SetFactory(std::function<std::unique_ptr<Reflected>()> factory) { m_factory = std::move(factory); }
    void SetType(const std::type_info& type) { m_type = &type; }
    void SetTraits(std::uint32_t traits) { m_traits = traits; }
    void Finish();

private:
    friend class ClassRegistry;
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using MethodTable = std::unordered_map<std::string, MethodSet, StringHash, std::equal_to<>>;

    std::string m_name;
    const ClassInfo* m_base;
    std::uint32_t m_id = 0;
    std::uint32_t m_depth = 0;             // 0 for a root class
    std::vector<const ClassInfo*> m_chain; // root first, this class last; m_chain[m_depth] == this
    const std::type_info* m_type = &typeid(void);
    std::uint32_t m_traits = 0;
    std::function<std::unique_ptr<Reflected>()> m_factory;
    MethodTable m_ownMethods;
    // Own and inherited methods, flattened once at registration and sorted by the hash of their
    // name, so a call by name is one search that can reuse a hash worked out by the caller.
    struct MethodEntry {
        std::size_t hash;
        const MethodSet* set;
    };
    std::vector<MethodEntry> m_methods;
    static constexpr std::size_t kScannedMethods = 4;
    const MethodSet* FindMethodByHash(const MethodName& name) const;
    std::vector<FieldInfo> m_fields;
    std::vector<const FieldInfo*> m_allFields;
};

class ClassRegistry {
public:
    /// The info of a class declared with ENGINE_CLASS; registers it on first use.
    template <class T> static const ClassInfo& Info();
    /// By full name, or by short name when only one class has it; nullptr when unknown.
    static const ClassInfo* Find(std::string_view name);
    static std::vector<const ClassInfo*> All();

    static const ClassInfo& Add(std::unique_ptr<ClassInfo> info);
    /// Qualified C++ name of T converted to the registry form.
    static std::string NameFromCpp(std::string_view cppName);

private:
    template <class T> static const ClassInfo& Build();
};

namespace detail {

template <class T>
constexpr std::string_view CppTypeName() {
    std::string_view s = __PRETTY_FUNCTION__;
    const std::string_view key = "T = ";
    std::size_t start = s.find(key) + key.size();
    std::size_t end = s.find_first_of(";]", start);
    return s.substr(start, end - start);
}

// Member function pointer decomposition: class, result and parameter list.
template <class F> struct MemberFn;
template <class C, class R, class... P> struct MemberFn<R (C::*)(P...)> {
    using Class = C;
    static constexpr std::size_t arity = sizeof...(P);
    using Params = std::tuple<P...>;
};
template <class C, class R, class... P> struct MemberFn<R (C::*)(P...) const> : MemberFn<R (C::*)(P...)> {};
template <class C, class R, class... P> struct MemberFn<R (C::*)(P...) noexcept> : MemberFn<R (C::*)(P...)> {};

// How one parameter type takes a Value.
template <class P, class = void> struct ArgTraits {
    static_assert(sizeof(P) == 0, "unsupported parameter type for a method callable by name");
};
template <> struct ArgTraits<int> {
    static constexpr ValueKind kind = ValueKind::Int;
    static bool Get(const Value& v, int& out) { out = v.AsInt(); return true; }
};
template <class E> struct ArgTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr ValueKind kind = ValueKind::Int;
    static bool Get(const Value& v, E& out) { out = static_cast<E>(v.AsInt()); return true; }
};
template <> struct ArgTraits<float> {
    static constexpr ValueKind kind = ValueKind::Float;
    static bool Get(const Value& v, float& out) { out = v.AsFloat(); return true; }
};
template <> struct ArgTraits<bool> {
    static constexpr ValueKind kind = ValueKind::Bool;
    static bool Get(const Value& v, bool& out) { out = v.AsBool(); return true; }
};
template <> struct ArgTraits<std::string> {
    static constexpr ValueKind kind = ValueKind::String;
    static bool Get(const Value& v, std::string& out) { out = v.AsString(); return true; }
};
template <> struct ArgTraits<std::string_view> {
    static constexpr ValueKind kind = ValueKind::String;
    static bool Get(const Value& v, std::string_view& out) { out = v.AsString(); return true; }
};
template <> struct ArgTraits<Color> {
    static constexpr ValueKind kind = ValueKind::Color;
    static bool Get(const Value& v, Color& out) { out = v.AsColor(); return true; }
};
template <> struct ArgTraits<Vector3> {
    static constexpr ValueKind kind = ValueKind::Vector3;
    static bool Get(const Value& v, Vector3& out) { out = v.AsVector3(); return true; }
};
template <class U> struct ArgTraits<U*, std::enable_if_t<std::is_base_of_v<Object, U>>> {
    static constexpr ValueKind kind = ValueKind::Object;
    static bool Get(const Value& v, U*& out) {
        Object* o = v.AsObject();
        out = o ? dynamic_cast<U*>(o) : nullptr;
        return o == nullptr || out != nullptr;
    }
};
template <class U>
struct ArgTraits<U*, std::enable_if_t<std::is_base_of_v<Reflected, U> && !std::is_base_of_v<Object, U>>> {
    static constexpr ValueKind kind = ValueKind::Record;
    static bool Get(const Value& v, U*& out) {
        Reflected* r = v.AsRecord();
        out = r ? dynamic_cast<U*>(r) : nullptr;
        return r == nullptr || out != nullptr;
    }
};

template <class F, class T>
MethodOverload MakeOverload(F fn) {
    using Traits = MemberFn<F>;
    static_assert(std::is_base_of_v<typename Traits::Class, T>, "method of an unrelated class");
    if constexpr (Traits::arity == 0) {
        return {ValueKind::None, [fn](Reflected& self, const Value&) {
                    (static_cast<T&>(self).*fn)();
                    return true;
                }};
    } else {
        static_assert(Traits::arity == 1, "methods callable by name take none or one argument");
        using Raw = std::tuple_element_t<0, typename Traits::Params>;
        using P = std::remove_cvref_t<Raw>;
        if constexpr (std::is_lvalue_reference_v<Raw> && std::is_base_of_v<Reflected, P> &&
                      !std::is_base_of_v<Object, P>) {
            // A record taken by reference: needs a record of the right class.
            return {ValueKind::Record, [fn](Reflected& self, const Value& v) {
                        P* record = nullptr;
                        if (!ArgTraits<P*>::Get(v, record) || record == nullptr) return false;
                        (static_cast<T&>(self).*fn)(*record);
                        return true;
                    }};
        } else {
            return {ArgTraits<P>::kind, [fn](Reflected& self, const Value& v) {
                        P arg{};
                        if (!ArgTraits<P>::Get(v, arg)) return false;
                        (static_cast<T&>(self).*fn)(arg);
                        return true;
                    }};
        }
    }
}

} // namespace detail

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : m_info(info) {}

    /// Registers a method callable by name; call again with the same name for overloads.
    template <class F>
    ClassBuilder& Method(std::string name, F fn) {
        m_info.AddMethod(std::move(name), detail::MakeOverload<F, T>(fn));
        return *this;
    }

    /// Registers a serialised field; fields are kept in the order registered.
    template <class C, class M>
    ClassBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "field of an unrelated class");
        m_info.AddField(FieldInfo{std::move(name), &FieldTypeOf<M>(), [member](Reflected& self) -> void* {
                                      return &(static_cast<T&>(self).*member);
                                  }});
        return *this;
    }

    ClassInfo& Info() { return m_info; }

private:
    ClassInfo& m_info;
};

namespace detail {
/// A class with an ENGINE_CLASS of its own. One that only inherits its base's answers
/// GetClass() with the base's info, so the registry cannot tell it from the base.
template <class T>
concept OwnRegistration = requires { typename T::EngineClassType; } && std::is_same_v<typename T::EngineClassType, T>;
} // namespace detail

/// The registered class of an object; components answer with a cached one (Component.h).
inline const ClassInfo& RegisteredClassOf(const Reflected& object) { return object.GetClass(); }

/// `object` as a T, or nullptr when it is none (or nullptr). A registered T is tested against
/// the class chain of the object's registered class, which needs no RTTI name comparisons;
/// interfaces and classes without a registration of their own fall back to dynamic_cast.
template <class T, class U>
T* ClassCast(U* object) {
    using Target = std::remove_cv_t<T>;
    if constexpr (std::is_base_of_v<Target, std::remove_cv_t<U>>) {
        return object;
    } else if constexpr (detail::OwnRegistration<Target> && std::is_base_of_v<Reflected, std::remove_cv_t<U>> &&
                         requires { static_cast<T*>(object); }) {
        return object && RegisteredClassOf(*object).IsA(Target::StaticClass()) ? static_cast<T*>(object) : nullptr;
    } else {
        return dynamic_cast<T*>(object);
    }
}

template <class T>
const ClassInfo& ClassRegistry::Info() {
    static const ClassInfo& info = Build<T>();
    return info;
}

template <class T>
const ClassInfo& ClassRegistry::Build() {
    const ClassInfo* base = nullptr;
    using Base = typename T::Super;
    static_assert(std::is_void_v<Base> || std::is_base_of_v<Base, T>, "ENGINE_CLASS names a class that is not a base");
    if constexpr (!std::is_same_v<Base, void> && !std::is_same_v<Base, Reflected>) base = &Info<Base>();
    auto info = std::make_unique<ClassInfo>(NameFromCpp(detail::CppTypeName<T>()), base);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info->SetFactory([] { return std::unique_ptr<Reflected>(new T()); });
    info->SetType(typeid(T));
    if constexpr (requires { T::template ClassTraits<T>(); }) info->SetTraits(T::template ClassTraits<T>());
    if constexpr (requires(ClassBuilder<T>& b) { T::Describe(b); }) {
        ClassBuilder<T> builder(*info);
        T::Describe(builder);
    }
    info->Finish();
    return Add(std::move(info));
}

// ---- Field type table -----------------------------------------------------------------

namespace detail {

template <class M> void CopyAssign(void* dst, const void* src) { *static_cast<M*>(dst) = *static_cast<const M*>(src); }

template <class M>
FieldType PlainType(FieldKind kind) {
    FieldType t{kind};
    t.copy = &CopyAssign<M>;
    return t;
}

template <class M> struct IsHandle : std::false_type {};
template <class U> struct IsHandle<Handle<U>> : std::true_type { using Target = U; };
template <class M> struct IsVector : std::false_type {};
template <class E, class A> struct IsVector<std::vector<E, A>> : std::true_type { using Element = E; };

template <class M>
FieldType MakeFieldType() {
    if constexpr (std::is_same_v<M, bool>) {
        return PlainType<M>(FieldKind::Bool);
    } else if constexpr (std::is_integral_v<M> || std::is_enum_v<M>) {
        FieldType t = PlainType<M>(std::is_enum_v<M> ? FieldKind::Enum : FieldKind::Int);
        t.getInt = [](const void* p) { return static_cast<std::int64_t>(*static_cast<const M*>(p)); };
        t.setInt = [](void* p, std::int64_t v) { *static_cast<M*>(p) = static_cast<M>(v); };
        return t;
    } else if constexpr (std::is_same_v<M, float>) {
        return PlainType<M>(FieldKind::Float);
    } else if constexpr (std::is_same_v<M, double>) {
        return PlainType<M>(FieldKind::Double);
    } else if constexpr (std::is_same_v<M, std::string>) {
        return PlainType<M>(FieldKind::String);
    } else if constexpr (std::is_same_v<M, Vector2>) {
        return PlainType<M>(FieldKind::Vector2);
    } else if constexpr (std::is_same_v<M, Vector3>) {
        return PlainType<M>(FieldKind::Vector3);
    } else if constexpr (std::is_same_v<M, Vector4>) {
        return PlainType<M>(FieldKind::Vector4);
    } else if constexpr (std::is_same_v<M, Quaternion>) {
        return PlainType<M>(FieldKind::Quaternion);
    } else if constexpr (std::is_same_v<M, Color>) {
        return PlainType<M>(FieldKind::Color);
    } else if constexpr (std::is_same_v<M, Color32>) {
        return PlainType<M>(FieldKind::Color32);
    } else if constexpr (std::is_same_v<M, Rect>) {
        return PlainType<M>(FieldKind::Rect);
    } else if constexpr (IsHandle<M>::value) {
        using U = typename IsHandle<M>::Target;
        FieldType t = PlainType<M>(FieldKind::ObjectRef);
        t.getRef = [](const void* p) -> Object* { return static_cast<const M*>(p)->Get(); };
        t.setRef = [](void* p, Object* o) { *static_cast<M*>(p) = o ? dynamic_cast<U*>(o) : nullptr; };
        t.targetClass = [] () -> const ClassInfo& { return ClassRegistry::Info<U>(); };
        return t;
    } else if constexpr (IsVector<M>::value) {
        using E = typename IsVector<M>::Element;
        FieldType t = PlainType<M>(FieldKind::List);
        t.element = [] { return &FieldTypeOf<E>(); };
        t.size = [](const void* p) { return static_cast<const M*>(p)->size(); };
        t.resize = [](void* p, std::size_t n) { static_cast<M*>(p)->resize(n); };
        t.at = [](void* p, std::size_t i) -> void* { return &(*static_cast<M*>(p))[i]; };
        return t;
    } else if constexpr (std::is_base_of_v<Reflected, M> && !std::is_base_of_v<Object, M>) {
        FieldType t = PlainType<M>(FieldKind::Record);
        t.targetClass = [] () -> const ClassInfo& { return ClassRegistry::Info<M>(); };
        t.asRecord = [](void* p) -> Reflected* { return static_cast<M*>(p); };
        return t;
    } else {
        static_assert(sizeof(M) == 0, "unsupported serialised field type");
    }
}

} // namespace detail

template <class M>
const FieldType& FieldTypeOf() {
    static const FieldType type = detail::MakeFieldType<M>();
    return type;
}

} // namespace engine

/// Declares a registered class. Put it first in the class body; `Base` is the direct base.
#define ENGINE_CLASS(Type, Base)                                                                  \
public:                                                                                           \
    using Super = Base;                                                                           \
    using EngineClassType = Type;                                                                 \
    static const ::engine::ClassInfo& StaticClass() { return ::engine::ClassRegistry::Info<Type>(); } \
    const ::engine::ClassInfo& GetClass() const override { return StaticClass(); }               \
                                                                                                  \
private:                                                                                          \
    inline static const ::engine::ClassInfo& s_engineClassRegistration = StaticClass();          \
                                                                                                  \
public:
