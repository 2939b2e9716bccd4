/*
 * Implements the parts of components that need the full game object or the runtime. Name, tag and
 * transform are forwarded to the owning object, with a fallback while there is none. Enabling,
 * delayed calls and step routines are checked here and then passed to the Runtime singleton, which
 * does the scheduling.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {

Transform* Component::GetTransform() const { return m_gameObject ? m_gameObject->GetTransform() : nullptr; }

const std::string& Component::GetName() const {
    return m_gameObject ? m_gameObject->GetName() : Object::GetName();
}

void Component::SetName(std::string name) {
    if (m_gameObject)
        m_gameObject->SetName(std::move(name));
    else
        Object::SetName(std::move(name));
}

const std::string& Component::GetTag() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string untagged = "Untagged";
    return m_gameObject ? m_gameObject->GetTag() : untagged;
}

bool Component::CompareTag(std::string_view tag) const { return GetTag() == tag; }

void Behaviour::SetEnabled(bool value) {
    if (m_enabled == value) return;
    m_enabled = value;
    EnabledChanged();
    auto* mb = ClassCast<MonoBehaviour>(this);
    // On an inactive object the flag changes but no enable or disable callback runs from here.
    if (!mb || !m_gameObject || !m_gameObject->ActiveInHierarchy()) return;
    if (value)
        Runtime::Get().AwakeAndEnable(mb);
    else
        Runtime::Get().Disable(mb);
}

MonoBehaviour::~MonoBehaviour() = default;

void MonoBehaviour::Invoke(std::string_view method, float delaySeconds) {
    // A period of 0 asks for a single call; InvokeRepeating refuses such small values, so the two
    // cannot be confused.
    Runtime::Get().AddInvoke(this, method, delaySeconds, 0.0f);
}

void MonoBehaviour::InvokeRepeating(std::string_view method, float delaySeconds, float periodSeconds) {
    // Written as a negated comparison so that NaN is refused too, along with zero and negative
    // periods.
    if (!(periodSeconds > 0.00001f)) {
        Log::Error("InvokeRepeating " + std::string(method) + ": the period must be above 0.00001 s.", this);
        return;
    }
    Runtime::Get().AddInvoke(this, method, delaySeconds, periodSeconds);
}

void MonoBehaviour::CancelInvoke() { Runtime::Get().CancelInvokes(this, std::nullopt); }
void MonoBehaviour::CancelInvoke(std::string_view method) { Runtime::Get().CancelInvokes(this, method); }
bool MonoBehaviour::IsInvoking() const { return Runtime::Get().HasInvoke(this, std::nullopt); }
bool MonoBehaviour::IsInvoking(std::string_view method) const { return Runtime::Get().HasInvoke(this, method); }

Coroutine MonoBehaviour::StartCoroutine(Routine routine) {
    // GetName is safe to call without an object, as it then uses the component's own name.
    if (!m_gameObject || !m_gameObject->ActiveInHierarchy()) {
        Log::Error("A routine cannot start on \"" + GetName() + "\": the game object is inactive.", this);
        return {};
    }
    return Runtime::Get().StartRoutine(this, std::move(routine));
}

void MonoBehaviour::StopCoroutine(const Coroutine& routine) { Runtime::Get().StopRoutine(routine.id); }
void MonoBehaviour::StopAllCoroutines() { Runtime::Get().StopRoutines(this); }

} // namespace engine
