#pragma once
// The app-wide bank of interface sounds, found or created on first use (VxSingleton). Only
// the sound request is here so far; the clips and the music come with the sound bank.
// Main thread only.

#include "foundation/VxSingleton.h"
#include "ui/UISound.h"

class UISoundController : public VxPlugin::VxPattern::VxSingleton<UISoundController> {
    ENGINE_CLASS(UISoundController, VxPlugin::VxPattern::VxSingleton<UISoundController>)
public:
    UISoundController() = default;

    /// Plays the clip of `id` once at the effects volume. For now it only records the request.
    void PlaySoundById(UISound id) {
        m_lastSoundId = id;
        ++m_playCount;
    }

    /// The id asked for last, and how many sounds were asked for since the bank was created.
    UISound LastSoundId() const { return m_lastSoundId; }
    int PlayCount() const { return m_playCount; }

private:
    UISound m_lastSoundId = UISound::MAX_UI_SOUND;
    int m_playCount = 0;
};
