#pragma once
// Orders rows of a local high-score table: the higher score first.

#include "vehicle/score/RecordTemplate.h"

struct RecordListSorter {
    /// -1 when `a` scores higher than `b`, 1 when lower, 0 when both score the same.
    static int Compare(const RecordTemplate& a, const RecordTemplate& b) {
        if (a.score > b.score) return -1;
        return a.score < b.score ? 1 : 0;
    }
    /// `a` comes before `b` (for std::sort and its kin).
    bool operator()(const RecordTemplate& a, const RecordTemplate& b) const { return Compare(a, b) < 0; }
};
