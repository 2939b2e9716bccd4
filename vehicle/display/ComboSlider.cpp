/*
 * Moves a combo label through None, SlidingIn, Active and Fade. SetState runs the entry routine
 * before it stores the new state, so that routine still sees the state being left and can warn
 * about a wrong order. Update then advances the timed states, which switch to the next one
 * themselves once their time is up. Positions are worked out afresh from the resting place, the
 * forced offset and the width shared by all sliders. The label is tested before use, so one that
 * is gone is skipped.
 */
#include "vehicle/display/ComboSlider.h"

#include "content/device/QUALITY_SPECS.h"
#include "foundation/game/CONST.h"
#include "foundation/text/VxTextController.h"
#include "ui/AlignAfterLabel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/SpriteText.h"

#include <algorithm>
#include <string>

ComboSlider::ComboSlider(engine::SpriteText* label, eSide side, bool canSlide)
    : m_canSlide(canSlide),
      m_slidingEffect(QUALITY_SPECS::HasHUDBonusSlidingEffect()),
      m_side(side),
      m_text(label),
      m_vxtext(label->GetComponent<VxTextController>()),
      m_align(label->GetComponent<AlignAfterLabel>()),
      m_initPosition(label->GetTransform()->Position()),
      m_initRatio(CONST::WIDTH_RATIO) {
    // Grows but never shrinks here: widths 3, 5 and 4 leave 5. Sliders built earlier use the
    // larger value too, since GetNonePosition reads it at call time.
    s_maxWidth = std::max(s_maxWidth, label->TotalWidth());
}

engine::SpriteText* ComboSlider::Text() const { return m_text.Get(); }

void ComboSlider::SetState(eState state) {
    switch (state) {
    case eState::None: InitNone(); break;
    case eState::SlidingIn: InitSlidingIn(); break;
    case eState::Active: InitActive(); break;
    case eState::Fade: InitFade(); break;
    // qty is the number of states, not a state; the early return keeps the current one.
    case eState::qty: return;
    }
    m_state = state;
}

void ComboSlider::Update() {
    switch (m_state) {
    case eState::Fade: UpdateFade(); break;
    case eState::Active:
        if (!m_canSlide) RepositionAlignAfterLabel();
        break;
    case eState::SlidingIn: UpdateSlidingIn(); break;
    default: break;
    }
}

void ComboSlider::ForceClear() {
    if (m_state == eState::SlidingIn) {
        // Active has to come in between: InitFade warns when entered from another state, and
        // InitActive puts a sliding label at its resting place before it fades.
        SetState(eState::Active);
        SetState(eState::Fade);
    } else if (m_state == eState::Active) {
        SetState(eState::Fade);
    }
}

engine::Vector3 ComboSlider::GetNonePosition() const {
    // With a widest label of 3 the distance is 6, so without a forced offset a right label resting
    // at x 10 waits at 16 and a left one at -10 waits at -16.
    const float away = c_leftOffsetMult * s_maxWidth;
    const engine::Vector3 outwards(m_side == eSide::Right ? away : -away, 0.0f, 0.0f);
    return m_initPosition + outwards + m_forcedOffset;
}

void ComboSlider::FollowPlace(const engine::Vector3& shift) {
    m_initPosition += shift;
    // With the ratios equal, Widened would multiply by 1, so the plain MoveTo below agrees with
    // the place InitActive computes.
    m_initRatio = CONST::WIDTH_RATIO;
    if (m_state == eState::SlidingIn) return;
    if (!m_canSlide && m_slidingEffect) {
        RepositionAlignAfterLabel();
    } else if (m_state == eState::None && m_slidingEffect) {
        MoveTo(GetNonePosition());
    } else {
        // Where InitActive puts a sliding label, and InitNone one without the effect.
        MoveTo(m_initPosition + m_forcedOffset);
    }
}

void ComboSlider::RepositionAlignAfterLabel() {
    if (AlignAfterLabel* align = m_align.Get()) align->Reposition();
}

void ComboSlider::SetColor(const engine::Color& color) {
    engine::SpriteText* text = m_text.Get();
    if (!text) return;
    text->SetColor(color);
    if (engine::Renderer* renderer = text->GetComponent<engine::Renderer>())
        if (engine::Material* material = renderer->SharedMaterial()) material->SetColor("_Color", color);
    if (VxTextController* glow = m_vxtext.Get()) glow->SetColor(color);
}

// ---- States ----

void ComboSlider::InitNone() {
    if (m_slidingEffect) {
        if (m_canSlide) MoveTo(GetNonePosition());
        RepositionAlignAfterLabel();
        // A finished fade leaves alpha at 0 and the slide in sets no colour, so without this the
        // label would slide in invisibly.
        SetColor(engine::Color::white);
    } else {
        // Without the effect InitActive merely unhides the label, so it must already stand at its
        // resting place.
        MoveTo(m_initPosition + m_forcedOffset);
    }
    Show(false);
}

void ComboSlider::InitSlidingIn() {
    if (m_state != eState::None) Complain("How can it slide without being none?", "None 0", "slides in");
    // Slide and fade share this counter; each entry restarts it, or a fade would begin with the
    // slide's time already used up.
    m_timeCnt = 0.0f;
}

void ComboSlider::UpdateSlidingIn() {
    if (!m_slidingEffect) {
        SetState(eState::Active);
        return;
    }
    m_timeCnt += engine::Time::DeltaTime();
    const float t = Progress(c_slideInTime);
    // The last step may overshoot, for example t = 1.1. InitActive then sets a sliding label's
    // exact resting place, so the overshoot never reaches the position.
    if (t >= 1.0f) {
        SetState(eState::Active);
    } else if (m_canSlide) {
        MoveTo(Widened(GetNonePosition() * (1.0f - t) + m_initPosition * t + m_forcedOffset));
    } else {
        RepositionAlignAfterLabel();
    }
    // Entering SlidingIn does not unhide the label. It appears here, after its first move, and so
    // is not seen at its old place.
    Show(true);
}

void ComboSlider::InitActive() {
    if (!m_slidingEffect) {
        Show(true);
        return;
    }
    SetColor(engine::Color::white);
    // A label that cannot slide is left alone here; Update repositions it on the steps it spends
    // in Active.
    if (m_canSlide) MoveTo(Widened(m_initPosition + m_forcedOffset));
}

void ComboSlider::InitFade() {
    if (m_state != eState::Active) Complain("How can it fade without being active?", "Active 2", "fades out");
    if (!m_canSlide) RepositionAlignAfterLabel();
    m_timeCnt = 0.0f;
}

void ComboSlider::UpdateFade() {
    if (!m_slidingEffect) {
        Show(false);
        SetState(eState::None);
        return;
    }
    m_timeCnt += engine::Time::DeltaTime();
    const float t = Progress(c_fadeTime);
    if (t < 1.0f) {
        // Alpha falls in a straight line: a quarter of the way through, t = 0.25 gives 0.75.
        SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f - t));
    } else {
        SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
        SetState(eState::None);
    }
}

// ---- Helpers ----

float ComboSlider::Progress(float realSeconds) const {
    // At time scale 0 no step runs; the guard keeps a direct call from dividing by zero.
    const float scale = engine::Time::TimeScale();
    // The counter holds game seconds, so the real duration is scaled to match: at time scale 0.5,
    // 0.2 real seconds are 0.1 game seconds, and a count of 0.05 gives 0.5.
    return scale > 0.0f ? m_timeCnt / (scale * realSeconds) : 0.0f;
}

// Going from ratio 1.5 to 1.8 multiplies x by 1.2, so 10 becomes 12; y and z stay. A starting
// ratio of 0 skips the scaling and avoids a division by zero.
engine::Vector3 ComboSlider::Widened(engine::Vector3 position) const {
    // A screen resized since construction stretches the labels' x with it.
    if (m_initRatio != 0.0f) position.x *= CONST::WIDTH_RATIO / m_initRatio;
    return position;
}

// Call this before m_state changes, as the entry routines do, so that the message names the state
// being left.
void ComboSlider::Complain(const char* question, const char* expected, const char* instead) const {
    engine::SpriteText* text = m_text.Get();
    const std::string name = text ? text->GetGameObject()->GetName() : std::string("(gone)");
    engine::Log::Warning(std::string(question) + " The combo label \"" + name + "\" is in state " +
                             std::to_string(static_cast<int>(m_state)) + " (expected " + expected + "); it " + instead + " all the same.",
                         text);
}

void ComboSlider::MoveTo(const engine::Vector3& position) {
    if (engine::SpriteText* text = m_text.Get()) text->GetTransform()->SetPosition(position);
}

void ComboSlider::Show(bool shown) {
    if (engine::SpriteText* text = m_text.Get()) text->Hide(!shown);
}
