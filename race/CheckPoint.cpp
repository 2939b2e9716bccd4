/*
 * Fills in a checkpoint's order number and split branch from its object name on waking, and
 * answers from its linked neighbours whether it borders a split.
 */
#include "race/CheckPoint.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <charconv>
#include <string>

void CheckPoint::Describe(engine::ClassBuilder<CheckPoint>& c) {
    c.Field("prevCheckpoint", &CheckPoint::prevCheckpoint);
    c.Field("nextCheckPoint", &CheckPoint::nextCheckPoint);
    c.Field("trackDirection", &CheckPoint::trackDirection);
    c.Field("number", &CheckPoint::number);
    c.Field("splitId", &CheckPoint::splitId);
}

void CheckPoint::Awake() {
    const std::string& name = GetName();
    // The number is read from at most four characters after the first underscore, and all of them
    // must be digits: "cp_0123_a" gives 123 and "cp_7" gives 7, while "cp_12_a" reads "12_a", logs
    // the warning and keeps the old number. The suffix test below runs either way.
    const std::size_t underscore = name.find('_');
    const char* first = underscore == std::string::npos ? nullptr : name.data() + underscore + 1;
    const char* last = first ? std::min(first + 4, name.data() + name.size()) : nullptr;
    int parsed = 0;
    if (first && first != last && std::from_chars(first, last, parsed).ec == std::errc() &&
        std::from_chars(first, last, parsed).ptr == last) {
        number = parsed;
    } else {
        engine::Log::Warning("CheckPoint: no sequence number in the name \"" + name + "\"; it keeps " +
                                 std::to_string(number) + ".",
                             this);
    }
    if (name.ends_with("_a")) splitId = 1;
    else if (name.ends_with("_b")) splitId = 2;
}

bool CheckPoint::IsAtSplitEdge() const {
    const CheckPoint* prev = prevCheckpoint.Get();
    const CheckPoint* next = nextCheckPoint.Get();
    // Both links must be set, so the end of an unlinked chain is not an edge.
    return prev && next && splitId == 0 && (prev->IsSplitCheckpoint() || next->IsSplitCheckpoint());
}
