/*
 * Stretches the object vertically over time: a start method sets the direction and the elapsed
 * time, and Update turns elapsed time into a scale until the move is complete.
 */
#include "race/flow/Cinematic.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

void Cinematic::Describe(engine::ClassBuilder<Cinematic>& c) {
    c.Field("actionTime", &Cinematic::actionTime);
    c.Method("DoWideIn", &Cinematic::DoWideIn);
    c.Method("DoWideOut", &Cinematic::DoWideOut);
}

void Cinematic::Start() { SendMessage("DoWideIn"); }

void Cinematic::DoWideIn() {
    doAction = true;
    wideIn = true;
    targetValue = 1.0f;
    timeSum = 0.0f;
    GetTransform()->SetLocalScale(engine::Vector3(1.0f, 2.0f, 1.0f));
}

void Cinematic::DoWideOut() {
    if (doAction) {
        // Mirrors the elapsed time so the scale does not jump: 1 s into a 3 s wide-in gives 1.67,
        // and 2 s into a wide-out gives 1.67 too.
        timeSum = actionTime - timeSum;
    } else {
        timeSum = 0.0f;
        GetTransform()->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    }
    targetValue = 1.0f;
    doAction = true;
    wideIn = false;
}

void Cinematic::Update() {
    if (!doAction) return;
    timeSum += engine::Time::DeltaTime();
    // A move of no length ends at once.
    const float t = actionTime > 0.0f ? engine::Mathf::Clamp01(timeSum / actionTime) : 1.0f;
    const float vertical = wideIn ? 2.0f - t * targetValue : 1.0f + t * targetValue;
    GetTransform()->SetLocalScale(engine::Vector3(1.0f, vertical, 1.0f));
    if (t == 1.0f) doAction = false;
}
