#include "vehicle/carBumper.h"

void carBumper::Describe(engine::ClassBuilder<carBumper>& c) {
    c.Field("m_isBackBumper", &carBumper::m_isBackBumper);
    c.Field("m_car", &carBumper::m_car);
    c.Field("m_bumperMesh", &carBumper::m_bumperMesh);
    c.Field("m_restPosition", &carBumper::m_restPosition);
    c.Field("m_leftNode", &carBumper::m_leftNode);
    c.Field("m_rightNode", &carBumper::m_rightNode);
}

void carBumper::SetBumperMesh(engine::GameObject* mesh) {
    m_bumperMesh = mesh;
    m_restPosition = mesh ? mesh->GetTransform()->LocalPosition() : engine::Vector3::zero;
}
