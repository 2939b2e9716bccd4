#include "screens_race/HUDController.h"

#include "devtools/CHEATS.h"
#include "foundation/GameManager.h"
#include "foundation/Language.h"
#include "race/GameController.h"
#include "race/Timer.h"
#include "screens_race/PauseMenuController.h"
#include "ui/MusicBarController.h"
#include "vehicle/ComboController.h"
#include "vehicle/DamageController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/Resources.h"
#include "engine/ui/SpriteText.h"

namespace {

constexpr const char* kCountDownTemplate = "Prefabs/InGame/countDownPrefab";
constexpr const char* kGoTemplate = "Prefabs/InGame/goPrefab";
/// Game seconds between two count-down steps.
constexpr float kCountDownStepSeconds = 2.0f;

} // namespace

void HUDController::Describe(engine::ClassBuilder<HUDController>& c) {
    c.Field("m_comboContoller", &HUDController::m_comboContoller);
    c.Field("damageController", &HUDController::damageController);
    c.Field("timerRef", &HUDController::timerRef);
    c.Field("m_prevMusicBar", &HUDController::m_prevMusicBar);
    c.Field("cinematicGO", &HUDController::cinematicGO);
    c.Field("opponentTotalScoreText", &HUDController::opponentTotalScoreText);
    c.Method("CountDownGame", &HUDController::CountDownGame);
    c.Method("OnGameResume", &HUDController::OnGameResume);
    c.Method("OnGameEnd", &HUDController::OnGameEnd);
}

void HUDController::Awake() {
    if (!instance.Get()) instance = this;
}

void HUDController::Start() {
    if (m_comboContoller.Get() && timerRef.Get() && damageController.Get()) Initialize();
}

void HUDController::Initialize() {
    UIBase::Initialize();
    isInit = true;
}

void HUDController::Update() {
    if (!isInit) return;
    const GameController* race = GameController::instance.Get();
    if (!race) return;
    if (!playerRef.Get()) {
        // The cars are made after the display starts; the first frame that finds the player's
        // car only hands it over.
        if (carController* player = race->aPlayerRef.Get()) {
            playerRef = player;
            if (ComboController* combo = m_comboContoller.Get()) combo->SetCar(player);
        }
        return;
    }
    Timer* timer = timerRef.Get();
    if (!timer) return;
    using State = GameController::GameState;
    const ePlayMode mode = GameManager::Instance().PlayMode();
    bool advance = false;
    switch (race->gameCurrentState) {
    case State::GameRunning: advance = mode != ePlayMode::playmode_practice; break;
    case State::GameCountDownStart:
    case State::GameCountDown:
    case State::GameFinished: advance = mode == ePlayMode::playmode_multiplayer; break;
    default: break;
    }
    if (!advance) return;
    timer->doUpdate();
    ++m_clockAdvances;
}

void HUDController::ShowHUDMusicBar(const std::string& text) {
    m_musicText = text;
    if (MusicBarController* bar = m_prevMusicBar.Get()) {
        bar->UpdateMusicText(text);
        bar->ShowText();
    }
}

void HUDController::ChangeCinematicView(bool cinematic) { m_cinematic = cinematic; }

void HUDController::ShowHUD() { m_hudShown = true; }

void HUDController::HideHUD() { m_hudShown = false; }

void HUDController::ChangeReplayView(bool replay) { m_replayView = replay; }

void HUDController::StartCountDown() {
    if (m_countDownStarted) {
        engine::Log::Warning("HUDController.StartCountDown: the count-down has already started (next step " +
                                 std::to_string(countDownIndex) + "); this call is ignored.",
                             this);
        return;
    }
    m_countDownStarted = true;
    if (engine::GameObject* letterbox = cinematicGO.Get()) engine::Object::Destroy(letterbox);
    cinematicGO = nullptr;
    m_cinematic = false;
    if (CHEATS::s_skipCountDown) countDownIndex = -1;
    CountDownGame();
}

void HUDController::CountDownGame() {
    ComboController* combo = m_comboContoller.Get();
    engine::SpriteText* caption = combo ? combo->m_txtDrift.Get() : nullptr;
    if (countDownIndex >= 0) {
        const char* path = countDownIndex == 0 ? kGoTemplate : kCountDownTemplate;
        if (const engine::GameObject* step = engine::Resources::Load<engine::GameObject>(path)) {
            // The display keeps no reference; the copy goes when its step is over.
            engine::Object::Destroy(engine::Object::Instantiate(step), kCountDownStepSeconds);
        } else {
            engine::Log::Warning(std::string("HUDController.CountDownGame: no template \"") + path +
                                     "\"; the step shows only its caption.",
                                 this);
        }
        if (caption) {
            caption->GetGameObject()->SetActive(true);
            caption->SetText(Language::Get("count_down" + std::to_string(countDownIndex)));
        }
        m_shownCountDownStep = countDownIndex;
        --countDownIndex;
        Invoke("CountDownGame", kCountDownStepSeconds);
        return;
    }
    if (caption) {
        caption->SetText(Language::Get("current_combo"));
        caption->GetGameObject()->SetActive(false);
    }
    GameController* race = GameController::instance.Get();
    if (!race) {
        engine::Log::Warning("HUDController.CountDownGame: no race controller; the race start is not sent.", this);
        return;
    }
    GameEvent start(GameEvent::START_GAME);
    race->GetGameObject()->SendMessage("OnGameStart", engine::Value(static_cast<engine::Reflected*>(&start)));
}

void HUDController::OnTimeUp() {
    if (ComboController* combo = m_comboContoller.Get()) combo->OnTimeUp();
}

void HUDController::OnGameFinished() {
    if (ComboController* combo = m_comboContoller.Get()) combo->OnGameFinished();
}

void HUDController::OnGameResume(const QvEvent& /*evt*/) {
    // The achievement layer comes with the display's layouts.
    if (PauseMenuController* menu = PauseMenuController::INSTANCE.Get()) menu->SetVisible(false);
}

void HUDController::OnGameEnd(const QvEvent& /*evt*/) {}

void HUDController::SetSpeedo(int speed) { m_speed = speed; }

void HUDController::UpdateAngleMeter(float angle) { m_angle = angle; }

void HUDController::SetProgressPercent(int percent) { m_progressPercent = percent; }

void HUDController::OnWrongWay(bool isActive) {
    m_wrongWay = isActive;
    if (ComboController* combo = m_comboContoller.Get()) combo->OnWrongWay(isActive);
}

void HUDController::OnCollision() {
    if (ComboController* combo = m_comboContoller.Get()) combo->OnCollision();
}
