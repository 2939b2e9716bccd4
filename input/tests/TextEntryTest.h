#pragma once
// The text entries' tests: a hub (a phone's, unless a test moves to the desktop) and an object
// with a sprite text label and the entry component, stepped on the virtual clock.

#include "input/VxControllerKeyboard.h"
#include "input/tests/HubTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/SpriteText.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace input_test {

template <class Entry>
class TextEntryTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        MakeEntry();
    }
    /// The hub, and the object "NameEntry" with the label and the entry.
    virtual void MakeEntry() {
        MakeHub();
        engine::GameObject* object = engine::GameObject::Create("NameEntry");
        label = object->AddComponent<engine::SpriteText>();
        entry = object->AddComponent<Entry>();
    }
    /// A fresh runtime with a new hub and entry.
    void Remake() {
        engine::Runtime::Get().Reset();
        MakeEntry();
    }
    /// As Remake, on the desktop; its keyboard back-end.
    VxControllerKeyboard& RemakeOnDesktop() {
        engine::Runtime::Get().Reset();
        VxPlugin::test_support::UseDesktop();
        MakeEntry();
        return static_cast<VxControllerKeyboard&>(*VxInput::INSTANCE.Get()->GetController(eControllerType::Keyboard));
    }
    /// One frame with exactly one physics step (the game runs at time scale 1).
    void Step() {
        const std::int64_t before = engine::Time::FixedStepCount();
        Frame(engine::Time::FixedDeltaTime());
        ASSERT_EQ(engine::Time::FixedStepCount(), before + 1);
    }

    engine::SpriteText* label = nullptr;
    Entry* entry = nullptr;
};

} // namespace input_test
