/*
 * Turns each call on a Java object into a JavaCall record and hands it to JavaBridge::Dispatch,
 * then checks the type of the answer. The templates in the header pack the arguments, go through
 * Send and let Accepts decide between the answer and the neutral value. Copies share one immutable
 * Reference, so class name and id stay the same for all of them.
 */
#include "engine/bridge/AndroidJavaObject.h"

#include "engine/bridge/JavaBridge.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Indexed by the numeric value of Op, as is kKindNames: a new or moved Op needs the same change in
// both tables.
constexpr JavaCallKind kKinds[] = {JavaCallKind::Call, JavaCallKind::CallStatic, JavaCallKind::Get,
                                   JavaCallKind::GetStatic};
constexpr const char* kKindNames[] = {"call of", "static call of", "read of field", "read of static field"};

} // namespace

std::shared_ptr<const AndroidJavaObject::Reference> AndroidJavaObject::NewReference(std::string className,
                                                                                    bool isClass) {
    // Starts at 1 because InstanceId gives 0 for the null object.
    static std::uint64_t nextId = 1;
    return std::make_shared<const Reference>(
        Reference{JavaBridge::NormalizeClassName(std::move(className)), nextId++, isClass});
}

AndroidJavaObject AndroidJavaObject::Existing(std::string className) {
    return AndroidJavaObject(NewReference(std::move(className), false));
}

const std::string& AndroidJavaObject::ClassName() const {
    static const std::string none;
    return m_ref ? m_ref->className : none;
}

void AndroidJavaObject::Construct(JavaArgs args) const {
    // Reads m_ref unchecked, since the constructor sets it before calling here.
    JavaBridge::Dispatch(JavaCall{JavaCallKind::Construct, m_ref->className, "", std::move(args), *this});
}

JavaValue AndroidJavaObject::Send(Op op, std::string_view member, JavaArgs args) const {
    const auto kind = static_cast<std::size_t>(op);
    if (!m_ref) {
        Log::Error("AndroidJavaObject: " + std::string(kKindNames[kind]) + " " + std::string(member) +
                   " on a null object");
        // A null value fits every type, so Convert adds no second error.
        return {};
    }
    return JavaBridge::Dispatch(JavaCall{kKinds[kind], m_ref->className, std::string(member), std::move(args), *this});
}

bool AndroidJavaObject::Accepts(const JavaValue& value, JavaValue::Type wanted, std::string_view member) const {
    if (value.Fits(wanted)) return true;
    Log::Error("AndroidJavaObject: " + ClassName() + "." + std::string(member) + " answered " +
               std::string(JavaValue::TypeName(value.GetType())) + " where " +
               std::string(JavaValue::TypeName(wanted)) + " was asked for");
    return false;
}

} // namespace engine
