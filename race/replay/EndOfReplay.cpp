/*
 * Ends the replay phase on the first skip and, where the device can, records the replay. Update
 * and outside messages both lead to Skip, whose flag lets one call through; that call notifies the
 * listener and removes the component.
 */
#include "race/replay/EndOfReplay.h"

#include "content/device/QUALITY_SPECS.h"
#include "foundation/game/GameManager.h"
#include "input/VxInput.h"
#include "race/flow/GameController.h"
#include "services/plugins/VxPlugins.h"
#include "services/device/VxRecorder.h"
#include "vehicle/score/SESSION.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

void EndOfReplay::Describe(engine::ClassBuilder<EndOfReplay>& c) {
    c.Method("Skip", &EndOfReplay::Skip);
    c.Field("targetListener", &EndOfReplay::targetListener);
    c.Field("targetMessage", &EndOfReplay::targetMessage);
    c.Field("m_hasSkipped", &EndOfReplay::m_hasSkipped);
}

void EndOfReplay::Start() {
    if (!QUALITY_SPECS::HasVideoRecorder()) return;
    const VxPlugin::VxPlugins* plugins = VxPlugin::VxPlugins::Instance();
    VxPlugin::VxRecorder* recorder = plugins ? plugins->Recorder() : nullptr;
    // The recorder must be present, supported and enabled; otherwise the replay keeps its current
    // speed and no begin time is stored.
    if (!recorder || !recorder->IsSupported() || !recorder->IsRecorderEnabled()) return;
    SESSION::RECORDING_BEGIN_TIME = engine::Time::GameTime();
    recorder->StartRecording();
    // A recording shows the replay at its own speed.
    if (GameController* race = GameController::GetInstance())
        race->GetGameObject()->SendMessage("SetReplayTimeMult", 1.0f);
}

void EndOfReplay::Update() {
    // A held key calls Skip on each update, which the flag there makes harmless.
    if (engine::Input::AnyKey() || VxInput::AnyKey()) Skip();
}

void EndOfReplay::Skip() {
    if (m_hasSkipped) return;
    // Set before the message goes out, so a listener that calls Skip in return gets no second
    // round.
    m_hasSkipped = true;
    if (GameManager::Instance().PlayMode() == ePlayMode::playmode_multiplayer) SendReplayDoneRequest();
    if (engine::GameObject* listener = targetListener.Get(); listener && !targetMessage.empty())
        listener->SendMessage(targetMessage);
    engine::Object::Destroy(this);
}

void EndOfReplay::SendReplayDoneRequest() {
    // The game server connection comes with multiplayer; until then the message is counted
    // and nothing goes out.
    ++m_replayDoneRequests;
}
