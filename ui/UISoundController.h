#pragma once
// The app-wide bank of interface sounds, found or created on first use (VxSingleton). Only
// the sound request is here so far; the clips and the music come with the sound bank.
// Main thread only.

#include "foundation/patterns/VxSingleton.h"
#include "ui/UISound.h"

#include <functional>
#include <string>

class UISoundController : public VxPlugin::VxPattern::VxSingleton<UISoundController> {
    ENGINE_CLASS(UISoundController, VxPlugin::VxPattern::VxSingleton<UISoundController>)
public:
    UISoundController() = default;

    /// Plays the clip of `id` once at the effects volume. For now it only records the request.
    void PlaySoundById(UISound id) {
        m_lastSoundId = id;
        ++m_playCount;
    }

    // Music. The clips come with the sound bank; for now the requests are only recorded.
    /// Plays the menu music.
    void PlayUIMusic(bool /*aIgnoreNative*/ = false) { m_music = "menu"; m_musicPlaying = true; }
    /// Starts the next in-game track (or resumes the paused one with aTryResume) and returns
    /// its name; "" while the player's own music plays.
    std::string PlayGameMusic(bool aIgnoreNative = false, bool aTryResume = false);
    void PauseMusic(bool /*aIgnoreNative*/ = false) { m_musicPlaying = false; }
    /// Re-applies the music volume to the playing music.
    void AdjustUIMusicVolume(bool /*aIgnoreNative*/ = false) { ++m_volumeAdjustCount; }
    void PlayMusic(const std::string& aFile, bool aLoop, bool /*aIgnoreNative*/ = false) {
        m_music = aFile;
        m_musicLooped = aLoop;
        m_musicPlaying = true;
    }
    /// Called with the next track's name when a game track changes; empty when nobody listens.
    std::function<void(const std::string&)> OnGameMusicChange;

    const std::string& CurrentMusic() const { return m_music; }
    bool IsMusicPlaying() const { return m_musicPlaying; }
    bool IsMusicLooped() const { return m_musicLooped; }
    int VolumeAdjustCount() const { return m_volumeAdjustCount; }

    /// The id asked for last, and how many sounds were asked for since the bank was created.
    UISound LastSoundId() const { return m_lastSoundId; }
    int PlayCount() const { return m_playCount; }

private:
    UISound m_lastSoundId = UISound::MAX_UI_SOUND;
    int m_playCount = 0;
    std::string m_music;
    bool m_musicPlaying = false;
    bool m_musicLooped = false;
    int m_volumeAdjustCount = 0;
};

inline std::string UISoundController::PlayGameMusic(bool /*aIgnoreNative*/, bool aTryResume) {
    if (!(aTryResume && !m_music.empty() && m_music != "menu")) m_music = "game";
    m_musicLooped = false;
    m_musicPlaying = true;
    return m_music;
}
