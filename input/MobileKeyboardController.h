#pragma once
// Typing a short text on the platform's on-screen keyboard. A scene's code calls
// ShowKeyBoard; at the next physics step the keyboard opens (ASCII-capable, single line, no
// autocorrection) with the given text, and at the physics step after the player is done the
// text, cut to the length limit, goes to the label in upper case and, as typed, to the
// receiver's method called by name. Switches the keyboard back-end's arrows-only navigation
// on like the hardware-keyboard entry, and never off. At time scale 0 no physics step runs,
// so the keyboard neither opens nor delivers. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>
#include <string>

namespace engine {
class SpriteText;
class TouchScreenKeyboard;
} // namespace engine

class MobileKeyboardController : public engine::MonoBehaviour {
    ENGINE_CLASS(MobileKeyboardController, engine::MonoBehaviour)
public:
    MobileKeyboardController();
    ~MobileKeyboardController() override;

    /// Requests the keyboard for the next physics step with `str` to edit; the result goes to
    /// `textRef` (may be nullptr) and to the method `callback` of `target`'s object, cut to
    /// `limit` characters (below 0: a warning and 16). `title` is kept, not shown.
    void ShowKeyBoard(engine::SpriteText* textRef, engine::Component* target, const std::string& callback, int limit,
                      const std::string& str, const std::string& title);

    /// Opens a requested keyboard; delivers the text of one the player is done with.
    void FixedUpdate() override;

    /// The start text, later the result.
    const std::string& TextInput() const { return textInput; }
    const std::string& TextTitle() const { return textTitle; }
    /// A keyboard is open and not yet delivered.
    bool IsKeyboardOpen() const { return keyboard != nullptr; }

private:
    engine::Handle<engine::SpriteText> spText;
    std::string textInput = "NAME";
    std::string textTitle = "TITLE";
    bool openKeyBoard = false;
    std::shared_ptr<engine::TouchScreenKeyboard> keyboard;
    engine::Handle<engine::Component> scriptToCall;
    std::string methodToCall;
    int textLimit = 16;
};
