#pragma once
// A Java class across the bridge, for its static methods and fields (CallStatic, GetStatic).
// Making one runs no Java code. See AndroidJavaObject.

#include "engine/bridge/AndroidJavaObject.h"

#include <string>

namespace engine {

class AndroidJavaClass : public AndroidJavaObject {
public:
    /// "org.driftracer.engine.Player" (or with "/" between package parts).
    explicit AndroidJavaClass(std::string className)
        : AndroidJavaObject(NewReference(std::move(className), true)) {}
};

} // namespace engine
