/*
 * Maps abstract keys and axes to the engine's input for back-ends that keep the default behaviour.
 * Construction turns the name tables into key codes and axis indices, and the queries then only
 * index those arrays. The activity checks are built on the same queries.
 */
#include "input/VxControllerBase.h"

#include "engine/bridge/AndroidJavaClass.h"
#include "engine/input/Input.h"

#include <cmath>
#include <cstddef>

namespace {

std::array<std::string, 17> DefaultActionNames() {
    std::array<std::string, 17> names;
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = "joystick button " + std::to_string(i);
    return names;
}

constexpr std::size_t Index(vxinput::eKey key) { return static_cast<std::size_t>(key); }

} // namespace

// Filled during static initialization, so a controller constructed by another source file's static
// initializer could find these names still empty.
const std::array<std::string, 17> VxControllerBase::arDefaultActionNames = DefaultActionNames();
const std::array<std::string, 10> VxControllerBase::arDefaultAxisNames{
    "Horizontal", "Vertical", "Horizontal2", "Vertical2", "Horizontal3", "Vertical3", "", "", "", ""};

VxControllerBase::VxControllerBase() {
    for (std::size_t i = 0; i < m_defaultActionKeys.size(); ++i)
        m_defaultActionKeys[i] = engine::Input::ButtonKey(arDefaultActionNames[i]);
    // An empty name is an axis that always reads 0, without asking the platform.
    for (std::size_t i = 0; i < m_defaultAxisIndices.size(); ++i)
        m_defaultAxisIndices[i] = arDefaultAxisNames[i].empty() ? -1 : engine::Input::AxisIndex(arDefaultAxisNames[i]);
}

engine::AndroidJavaObject VxControllerBase::CurrentActivity() {
    return engine::AndroidJavaClass(std::string(c_playerClassName)).GetStatic<engine::AndroidJavaObject>("currentActivity");
}

bool VxControllerBase::GetKey(vxinput::eKey key) const {
    // The range test must come first: a key beyond the table reads as not held instead of indexing
    // past the array.
    return Index(key) < m_defaultActionKeys.size() && engine::Input::GetKey(m_defaultActionKeys[Index(key)]);
}

bool VxControllerBase::GetKeyUp(vxinput::eKey key) const {
    return Index(key) < m_defaultActionKeys.size() && engine::Input::GetKeyUp(m_defaultActionKeys[Index(key)]);
}

bool VxControllerBase::GetKeyDown(vxinput::eKey key) const {
    return Index(key) < m_defaultActionKeys.size() && engine::Input::GetKeyDown(m_defaultActionKeys[Index(key)]);
}

float VxControllerBase::GetAxis(vxinput::eAxis axis) const {
    const auto i = static_cast<std::size_t>(axis);
    return i < m_defaultAxisIndices.size() ? engine::Input::GetAxis(m_defaultAxisIndices[i]) : 0.0f;
}

bool VxControllerBase::HasActivity() const { return HasKeyActivity() || HasAxisActivity(); }

bool VxControllerBase::HasAxisActivity() const {
    // GetAxis is virtual, so a derived back-end's combined axes count here. The sign is ignored
    // and the limit itself is excluded: at 0.25, a reading of -0.3 is activity and 0.25 is not.
    for (int i = 0; i < kAxisCount; ++i)
        if (std::fabs(GetAxis(static_cast<vxinput::eAxis>(i))) > VXINPUT_MIN_AXIS_FOR_ACTIVITY) return true;
    return false;
}

bool VxControllerBase::HasKeyActivity() const {
    // Tests for a fresh press, so a button still held from an earlier frame does not count, while
    // a deflected axis counts on every call.
    for (int i = 0; i < kKeyCount; ++i)
        if (GetKeyDown(static_cast<vxinput::eKey>(i))) return true;
    return false;
}
