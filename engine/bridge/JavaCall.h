#pragma once
// One call across the Java bridge, as a stand-in handler receives it (see JavaBridge).

#include "engine/bridge/AndroidJavaObject.h"
#include "engine/bridge/JavaValue.h"

#include <string>

namespace engine {

enum class JavaCallKind : int {
    /// new className(args...); `self` is the new object. The handler's answer is ignored.
    Construct,
    /// An instance method of `self`.
    Call,
    /// A static method of the class.
    CallStatic,
    /// An instance field of `self`.
    Get,
    /// A static field of the class.
    GetStatic,
};

struct JavaCall {
    JavaCallKind kind = JavaCallKind::Call;
    /// With "." separators ("org.driftracer.engine.Player").
    std::string className;
    /// Method or field name; "" for Construct.
    std::string member;
    JavaArgs args;
    /// The object (or class) the call was made through.
    AndroidJavaObject self;
};

} // namespace engine
