#pragma once
// One tutorial task of a track, found by the track builder: the task's child objects by role,
// each none when the task has no such child. The tutorial reads them through the race
// controller.

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

#include <string_view>

class TutorialEvent {
public:
    engine::Handle<engine::GameObject> cam1;       // child name contains "camera1"
    engine::Handle<engine::GameObject> cam2;       // "camera2"
    engine::Handle<engine::GameObject> cam3;       // "camera3"
    engine::Handle<engine::GameObject> start;      // "start"
    engine::Handle<engine::GameObject> end;        // "finish"
    engine::Handle<engine::GameObject> endGlow;    // "endglow"
    engine::Handle<engine::GameObject> followNode; // "replay"

    /// The field of each role with the text a child's own name (case-sensitive) contains to
    /// fill it; a name with several of the texts fills each of their fields.
    struct Role {
        std::string_view text;
        engine::Handle<engine::GameObject> TutorialEvent::*field;
    };
    static constexpr Role kRoles[] = {
        {"camera1", &TutorialEvent::cam1},   {"camera2", &TutorialEvent::cam2},
        {"camera3", &TutorialEvent::cam3},   {"start", &TutorialEvent::start},
        {"finish", &TutorialEvent::end},     {"endglow", &TutorialEvent::endGlow},
        {"replay", &TutorialEvent::followNode},
    };
};
