#pragma once
// The input hub: the one component through which the game reads game controllers and
// device keys. It lives on the persistent core object that VxCore::Create makes, once for
// the whole process.

#include "engine/core/Component.h"

#include <array>
#include <optional>

class VxInput : public engine::MonoBehaviour {
    ENGINE_CLASS(VxInput, engine::MonoBehaviour)
public:
    /// Game actions: Action0 accelerates, Action1 is the e-brake, Action2 reverses, Action3
    /// changes the camera, Action4 pauses and resumes, Action5 and Action6 steer left and right.
    enum class eKey : int {
        Action0, Action1, Action2, Action3, Action4, Action5, Action6,
        Action7, Action8, Action9, Action10, Action11, Action12, Action13,
    };
    /// Axis0 steers and navigates horizontally, Axis1 navigates vertically.
    enum class eAxis : int { Axis0, Axis1, Axis2, Axis3, Axis4, Axis5, Axis6, Axis7, Axis8, Axis9 };

    static constexpr int kKeyCount = 14;
    static constexpr int kAxisCount = 10;

    /// True while a game controller (not the touch screen) is the active input.
    static bool AnyActiveController();
    /// The value of an axis of the active controllers, -1 .. 1; NaN when the controller
    /// leaves it undefined.
    static float GetAxis(eAxis axis);
    /// Whether an action key is held.
    static bool GetKey(eKey key);
    /// Whether any key of a controller back-end is held.
    static bool AnyKey();

    /// What a test's game controller answers through the reads above.
    struct ControllerForTesting {
        bool active = true;
        /// Indexed by eAxis.
        std::array<float, kAxisCount> axes{};
        /// Indexed by eKey.
        std::array<bool, kKeyCount> keys{};
    };
    /// Makes AnyActiveController, GetAxis, GetKey and AnyKey answer `controller` (tests); std::nullopt
    /// gives back the neutral answers.
    static void SetControllerForTesting(std::optional<ControllerForTesting> controller);
    /// Gives back the neutral answers (the test fixture calls it before and after each test).
    static void ResetForTesting();
};
