#pragma once
// Components shared by the runtime tests: they write what happens to them into one trace.

#include "engine/core/Component.h"
#include "engine/core/Time.h"

#include <string>
#include <vector>

namespace enginetest {

inline std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

/// Records every engine callback as "label:Callback". Per-frame callbacks only when asked.
class Tracer : public engine::MonoBehaviour {
    ENGINE_CLASS(Tracer, engine::MonoBehaviour)
public:
    std::string label = "t";
    bool traceFrames = false;
    static void Describe(engine::ClassBuilder<Tracer>& c) {
        c.Field("label", &Tracer::label);
        c.Field("traceFrames", &Tracer::traceFrames);
    }

    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void OnDisable() override { Add("OnDisable"); }
    void Start() override { Add("Start"); }
    void OnDestroy() override { Add("OnDestroy"); }
    void Update() override {
        if (traceFrames) Add("Update");
    }
    void FixedUpdate() override {
        if (traceFrames) Add("FixedUpdate");
    }
    void LateUpdate() override {
        if (traceFrames) Add("LateUpdate");
    }
    void OnGUI() override {
        if (traceFrames) Add("OnGUI");
    }
    void OnApplicationPause(bool paused) override { Add(paused ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationQuit() override { Add("Quit"); }

    void Add(const std::string& what) { Trace().push_back(label + ":" + what); }
};

} // namespace enginetest
