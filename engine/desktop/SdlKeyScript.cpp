/*
 * Reads a text of timed key presses and releases into steps, then feeds them to SDL's event queue
 * as their moments come. Parse checks the whole text first and gives either a complete script or
 * an error. After that PushDue is called again and again with an anchor and the time since it, and
 * Finished tells when nothing is left. The two calls share a list of flags that runs parallel to
 * the steps, so a step that was pushed is not pushed again.
 */
#include "engine/desktop/SdlKeyScript.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

namespace engine {

namespace {

constexpr const char* kLineForm = "a line is \"[ANCHOR+]SECONDS press|release KEY\"";

// The number must fill the whole text: "1.5s" leaves `last` before `end` and is refused.
// from_chars also reads "inf" and "nan", which the isfinite test keeps out.
std::optional<double> Seconds(std::string_view text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || last != end || !std::isfinite(value) || value < 0.0) return std::nullopt;
    return value;
}

/// The words of `line`, split at white space; a word that opens with '"' runs to the next '"'
/// (the quotes are not part of it), so that key names with a space can be written. Nullopt for
/// a quote left open or one that does not end its word.
std::optional<std::vector<std::string>> Words(std::string_view line) {
    std::vector<std::string> words;
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && space(line[i])) ++i;
        if (i == line.size()) return words;
        if (line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            // After the closing quote only white space or the end of the line may follow, so "Left
            // Shift"x is refused rather than split in two.
            if (close == std::string_view::npos || (close + 1 < line.size() && !space(line[close + 1]))) return std::nullopt;
            words.emplace_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            // A quote inside a word that did not open with one is an ordinary character here.
            const std::size_t start = i;
            while (i < line.size() && !space(line[i])) ++i;
            words.emplace_back(line.substr(start, i - start));
        }
    }
}

std::string AnchorList(const std::vector<std::string>& anchors) {
    std::string list;
    for (const std::string& anchor : anchors) list += (list.empty() ? "" : ", ") + anchor;
    return list.empty() ? "none" : list;
}

} // namespace

std::optional<SdlKeyScript> SdlKeyScript::Parse(std::string_view text, const std::vector<std::string>& anchors,
                                                std::string& error) {
    SdlKeyScript script;
    std::istringstream lines{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        // Text with CRLF line ends leaves a '\r' on each line. It must go before the blank test
        // below, whose set of spaces does not hold it, or an empty line would count as a step.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Returning its result from Parse drops the steps gathered so far, so one bad line refuses
        // the whole script.
        const auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(number) + ": " + what + "; " + kLineForm;
            return std::nullopt;
        };
        const std::size_t first = line.find_first_not_of(" \t\v\f");
        if (first == std::string::npos || line[first] == '#') continue;
        const std::optional<std::vector<std::string>> words = Words(line);
        if (!words) return fail("\"" + line + "\" has a quote that does not close at the end of its word");
        if (words->size() != 3) return fail("\"" + line + "\" is not three words");
        std::string when = (*words)[0];
        const std::string& action = (*words)[1];
        const std::string& key = (*words)[2];
        Step step;
        step.line = number;
        // An anchor is a name in front of the seconds: only a word that opens with a letter
        // has one, so that the '+' of an exponent ("1e+3") is part of the number.
        const std::size_t plus = when.find('+');
        // A quoted empty word ("") gets here too: when[0] is then the terminating '\0', which is
        // no letter, and Seconds refuses the empty text. For "go+1e+3" the first '+' splits off
        // "go" and leaves "1e+3", 1000 seconds.
        if (std::isalpha(static_cast<unsigned char>(when[0])) && plus != std::string::npos) {
            step.anchor = when.substr(0, plus);
            if (std::find(anchors.begin(), anchors.end(), step.anchor) == anchors.end())
                return fail("unknown anchor \"" + step.anchor + "\" (valid: " + AnchorList(anchors) + ")");
            when = when.substr(plus + 1);
        }
        const std::optional<double> seconds = Seconds(when);
        if (!seconds) return fail("\"" + when + "\" is no number of seconds, 0 or more");
        step.seconds = *seconds;
        if (action != "press" && action != "release") return fail("unknown action \"" + action + "\" (valid: press, release)");
        step.press = action == "press";
        step.key = SDL_GetKeyFromName(key.c_str());
        if (step.key == SDLK_UNKNOWN)
            return fail("unknown key \"" + key + "\" (SDL's key names, such as Up, Space, Escape, C, Return, \"Left Shift\")");
        script.m_steps.push_back(std::move(step));
    }
    // One flag per step at the same index; PushDue and Finished rely on the equal sizes.
    script.m_pushed.assign(script.m_steps.size(), false);
    return script;
}

// Steps are looked at in the order of the text, not of their times. A late call catches up: with
// steps at 0.5, 2 and 2.5 seconds, a first call at 2.0 pushes two and leaves the third.
int SdlKeyScript::PushDue(std::string_view anchor, double seconds, std::uint32_t windowId) {
    int pushed = 0;
    for (std::size_t i = 0; i < m_steps.size(); ++i) {
        const Step& step = m_steps[i];
        if (m_pushed[i] || step.anchor != anchor || step.seconds > seconds) continue;
        SDL_Event event{};
        event.type = step.press ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.timestamp = SDL_GetTicks();
        event.key.windowID = windowId;
        event.key.state = step.press ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = step.key;
        // The scancode is looked up from the key code in the current keyboard layout, so the event
        // carries both as a real key's does.
        event.key.keysym.scancode = SDL_GetScancodeFromKey(step.key);
        if (SDL_PushEvent(&event) != 1) continue; // a full queue: the step stays due
        m_pushed[i] = true;
        ++pushed;
    }
    return pushed;
}

// A script without steps, such as a text of comments only, is finished from the start.
bool SdlKeyScript::Finished() const { return std::all_of(m_pushed.begin(), m_pushed.end(), [](bool p) { return p; }); }

} // namespace engine
