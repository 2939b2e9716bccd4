/*
 * Holds the song's name and a shown flag independently: new text does not show itself, and hiding
 * keeps the text for the next ShowText.
 */
#pragma once
// The display's music bar: the name of the playing song.

#include "engine/core/Component.h"

#include <string>

class MusicBarController : public engine::MonoBehaviour {
    ENGINE_CLASS(MusicBarController, engine::MonoBehaviour)
public:
    MusicBarController() = default;

    void UpdateMusicText(const std::string& text) { m_text = text; }
    void ShowText() { m_shown = true; }
    void HideText() { m_shown = false; }

    const std::string& Text() const { return m_text; }
    bool IsTextShown() const { return m_shown; }

private:
    std::string m_text;
    bool m_shown = false;
};
