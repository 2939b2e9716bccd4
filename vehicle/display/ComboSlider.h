#pragma once
// Animates one combo label of the race display (a multiplier or bonus label): it slides in
// from beyond its side's screen edge, stays, fades out and waits hidden off screen. On device
// classes without the sliding effect (QUALITY_SPECS::HasHUDBonusSlidingEffect, read once at
// construction) the label just appears and vanishes.
//
// The scorer steps the sliders inside the physics step, so a step's frame time is the fixed
// step in game seconds; slides and fades take c_slideInTime and c_fadeTime real seconds at
// any time scale. Positions are world positions. Main thread only.

#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class SpriteText;
} // namespace engine
class AlignAfterLabel;
class VxTextController;

class ComboSlider {
public:
    enum class eState : int { None = 0, SlidingIn = 1, Active = 2, Fade = 3, qty = 4 };
    enum class eSide : int { Left = 0, Right = 1, qty = 2 };

    /// Offsets the None position by this many times the widest label, outwards.
    static constexpr float c_leftOffsetMult = 2.0f;
    /// Real seconds of a slide in and of a fade out.
    static constexpr float c_slideInTime = 0.2f;
    static constexpr float c_fadeTime = 0.2f;

    /// The widest text (world units) of any label a slider was built for, for the life of the
    /// process: every label waits the same distance off screen.
    static inline float s_maxWidth = 0.0f;
    static void ResetForTesting() { s_maxWidth = 0.0f; }

    /// Animates `label` (which must exist) on `side`; `canSlide` is false for a label that an
    /// AlignAfterLabel places instead. Takes the label's world position as its place on
    /// screen and its glow text controller, if it has one. The state starts as None without
    /// its entry step.
    ComboSlider(engine::SpriteText* label, eSide side, bool canSlide);

    eState State() const { return m_state; }
    /// Runs the entry step of `state`, then stores it.
    void SetState(eState state);
    /// Where the label is parked while its side is not in use (world units).
    void SetForcedOffset(const engine::Vector3& offset) { m_forcedOffset = offset; }
    const engine::Vector3& ForcedOffset() const { return m_forcedOffset; }
    eSide Side() const { return m_side; }
    bool CanSlide() const { return m_canSlide; }
    engine::SpriteText* Text() const;

    /// One step: advances a slide or a fade; an Active label that cannot slide follows its
    /// reference label.
    void Update();
    /// SlidingIn: straight to Active, then Fade; Active: to Fade; otherwise nothing.
    void ForceClear();

    /// The off-screen place: the label's place plus 2 x s_maxWidth outwards, plus the forced
    /// offset.
    engine::Vector3 GetNonePosition() const;
    /// The label's place on screen moved by `shift` (its display re-placed it for a new view
    /// width): the slide and the resting place move with it, the width-ratio stretch starts
    /// again from the current ratio (the shift already fits the new view), and a label in None,
    /// Active or Fade is put at once where its state keeps it; a slide in takes the new place
    /// from its next step.
    void FollowPlace(const engine::Vector3& shift);
    /// Asks the label's AlignAfterLabel, if any, to place it after its reference label.
    void RepositionAlignAfterLabel();
    /// The label's colour: its text, "_Color" of its renderer's shared material (each combo
    /// label has one of its own) and its glow text controller, where present.
    void SetColor(const engine::Color& color);

    // ---- Entry and step routines of the states (the scorer calls the entries directly) ----
    void InitNone();
    void InitSlidingIn();
    void InitActive();
    void InitFade();
    void UpdateSlidingIn();
    void UpdateFade();

    /// Game time the label's bonus last became active, and was last seen active.
    float LastActiveInit = 0.0f;
    float LastActiveTime = 0.0f;

private:
    /// Share (0..1 and beyond) of the current slide or fade done.
    float Progress(float realSeconds) const;
    /// `position` with x scaled by the screen's width ratio change since construction.
    engine::Vector3 Widened(engine::Vector3 position) const;
    /// The warning of an entry step from the wrong state; the transition is made all the same.
    void Complain(const char* question, const char* expected, const char* instead) const;
    void MoveTo(const engine::Vector3& position);
    void Show(bool shown);

    bool m_canSlide;
    bool m_slidingEffect;
    eState m_state = eState::None;
    eSide m_side;
    engine::Handle<engine::SpriteText> m_text;
    engine::Handle<VxTextController> m_vxtext;
    engine::Handle<AlignAfterLabel> m_align;
    engine::Vector3 m_initPosition;
    engine::Vector3 m_forcedOffset;
    float m_initRatio;
    /// Game seconds spent in the current slide or fade.
    float m_timeCnt = 0.0f;
};
