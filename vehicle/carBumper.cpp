/*
 * Registers the bumper's fields by name and holds the two setters that do more than assign. A
 * rejected state leaves the bumper untouched.
 */
#include "vehicle/carBumper.h"

#include "engine/core/Log.h"

#include <string>

void carBumper::Describe(engine::ClassBuilder<carBumper>& c) {
    c.Field("m_isBackBumper", &carBumper::m_isBackBumper);
    c.Field("m_car", &carBumper::m_car);
    c.Field("m_bumperMesh", &carBumper::m_bumperMesh);
    c.Field("m_restPosition", &carBumper::m_restPosition);
    c.Field("m_leftNode", &carBumper::m_leftNode);
    c.Field("m_rightNode", &carBumper::m_rightNode);
    c.Field("m_state", &carBumper::m_state);
}

void carBumper::SetState(eBumperState state) {
    // An enum can carry a number outside its named values, hence the check on the integer: 4 is
    // stored, 5 is logged and the old state stays.
    const int value = static_cast<int>(state);
    if (value < static_cast<int>(eBumperState::None) || value > static_cast<int>(eBumperState::Broken)) {
        engine::Log::Warning("carBumper.SetState: state " + std::to_string(value) + " of " + GetName() +
                                 " is out of range 0..4; keeping state " + std::to_string(static_cast<int>(m_state)) +
                                 ".",
                             GetGameObject());
        return;
    }
    m_state = state;
}

void carBumper::SetBumperMesh(engine::GameObject* mesh) {
    // Place the mesh before handing it over. Setting a displaced mesh again would make the
    // displaced position its rest position.
    m_bumperMesh = mesh;
    m_restPosition = mesh ? mesh->GetTransform()->LocalPosition() : engine::Vector3::zero;
}
