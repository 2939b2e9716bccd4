#include "vehicle/carBase.h"

#include "engine/physics/Collision.h"

void carBase::OnTriggerEnter(engine::Collider*) {}
void carBase::OnTriggerExit(engine::Collider*) {}
void carBase::OnCollisionEnter(const engine::Collision&) {}
void carBase::OnCollisionStay(const engine::Collision&) {}
