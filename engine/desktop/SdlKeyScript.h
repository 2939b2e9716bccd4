#pragma once
// Key presses and releases read from a text and pushed into SDL's event queue when they fall
// due, as if the player typed them: a windowed run driven from a file goes through the same
// events, driver and input back-end as the player's keyboard. One step a line:
//
//   [ANCHOR+]SECONDS press|release KEY
//
// SECONDS (a decimal number, 0 or more, "1e+3" too) count from the anchor, a moment of the run
// that the program names and reports (the game: "go", the start of the race, and "results"),
// or from the first frame without one; only a word that opens with a letter names an anchor.
// KEY is SDL's name of the key: Up, Space, Escape, C, Return (any case); a name with a space
// goes in double quotes: "Left Shift". Empty lines and lines starting with '#' are skipped.
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SdlKeyScript {
public:
    struct Step {
        /// Empty for the first frame.
        std::string anchor;
        double seconds = 0.0;
        bool press = true;
        /// SDL's key code.
        std::int32_t key = 0;
        /// Its line in the text, from 1.
        int line = 0;
    };

    /// The script in `text`; a line may name one of `anchors` (or none). A line it cannot read
    /// gives nothing and sets `error` to one sentence naming the line, what it holds and what
    /// a line takes.
    static std::optional<SdlKeyScript> Parse(std::string_view text, const std::vector<std::string>& anchors,
                                             std::string& error);

    /// Pushes into SDL's queue, in the script's order, each step of `anchor` due `seconds`
    /// after it that was not pushed yet, addressed to the window `windowId`. How many it pushed.
    int PushDue(std::string_view anchor, double seconds, std::uint32_t windowId);

    const std::vector<Step>& Steps() const { return m_steps; }
    /// Every step was pushed.
    bool Finished() const;

private:
    std::vector<Step> m_steps;
    std::vector<bool> m_pushed;
};

} // namespace engine
