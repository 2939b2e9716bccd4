/*
 * Derives a checkpoint's place in the sequence and its branch from its object's name, and works
 * out from its linked neighbours whether it borders a branch. A name such as "x_0012_a" gives
 * number 12 and splitId 1.
 */
#include "race/track/CheckPoint.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

void CheckPoint::Describe(engine::ClassBuilder<CheckPoint>& c) {
    c.Field("prevCheckpoint", &CheckPoint::prevCheckpoint);
    c.Field("nextCheckPoint", &CheckPoint::nextCheckPoint);
    c.Field("trackDirection", &CheckPoint::trackDirection);
    c.Field("number", &CheckPoint::number);
    c.Field("splitId", &CheckPoint::splitId);
}

void CheckPoint::Awake() {
    // Exactly four decimal digits: a sign, a space or a shorter number is not a checkpoint
    // number, and the checkpoint then counts as unnumbered.
    const std::string& name = GetName();
    const std::size_t underscore = name.find('_');
    // An underscore at the very end gives an empty view, and characters past the fourth are
    // ignored: "x_01234" reads as 123.
    const std::string_view digits =
        underscore == std::string::npos ? std::string_view() : std::string_view(name).substr(underscore + 1, 4);
    // The size test matters because all_of is true for an empty range.
    const bool fourDigits =
        digits.size() == 4 && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (fourDigits) {
        // The result needs no check: four digits always parse and fit an int.
        std::from_chars(digits.data(), digits.data() + digits.size(), number);
    } else {
        number = -1;
        engine::Log::Warning("CheckPoint.Awake: the name \"" + name +
                                 "\" has no four-digit number 0000..9999 after its first \"_\"; its number is -1.",
                             this);
    }
    if (name.ends_with("_a")) splitId = 1;
    else if (name.ends_with("_b")) splitId = 2;
}

bool CheckPoint::IsAtSplitEdge() const {
    const CheckPoint* prev = prevCheckpoint.Get();
    const CheckPoint* next = nextCheckPoint.Get();
    // A missing neighbour gives false, so either end of an open line is no split edge.
    return prev && next && splitId == 0 && (prev->IsSplitCheckpoint() || next->IsSplitCheckpoint());
}
