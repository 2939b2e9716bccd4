#pragma once
// The indices 0 .. capacity - 1 in an order shuffled once, at construction, from the engine's
// shared generator (engine::Random), handed out one per call in a repeating cycle.
//
//   VxPlugin::VxPattern::VxRandomIndexArray tips(5);
//   ShowTip(tips.GetNextIndex());     // five calls show every tip once, then the order repeats
//
// The shuffle swaps every position with a position drawn from the whole array, so the
// result is always a permutation but not every order is equally likely. Main thread only.

#include <vector>

namespace VxPlugin::VxPattern {

class VxRandomIndexArray {
public:
    /// A capacity below 1 is a logged warning; GetNextIndex then has nothing to hand out.
    explicit VxRandomIndexArray(int aCapacity);

    /// The next index of the permutation, wrapping to the start after the last; -1 (with a
    /// logged warning) when the capacity is below 1.
    int GetNextIndex();

private:
    void RandomizeArray(int capacity);

    /// A permutation of 0 .. capacity - 1.
    std::vector<int> m_array;
    /// The position last handed out; -1 before the first GetNextIndex.
    int m_index = -1;
};

} // namespace VxPlugin::VxPattern
