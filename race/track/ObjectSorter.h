#pragma once
// Orders scene objects by name, case-insensitively (both names lower-cased, then compared
// byte by byte), for the track's marker lists and checkpoints. Track scenes name their
// markers so that this order runs along the track.

#include "engine/core/Handle.h"

#include <string_view>

namespace engine {
class GameObject;
}
class CheckPoint;

class ObjectSorter {
public:
    /// Case-insensitive "a before b" of two names.
    static bool NameLess(std::string_view a, std::string_view b);

    bool operator()(const engine::GameObject* a, const engine::GameObject* b) const;
    /// A handle to a freed object sorts as an empty name.
    bool operator()(const engine::Handle<engine::GameObject>& a, const engine::Handle<engine::GameObject>& b) const {
        return (*this)(a.Get(), b.Get());
    }
};

/// The same order for checkpoints, by the names of their objects.
class checkPointSorter {
public:
    bool operator()(const CheckPoint* a, const CheckPoint* b) const;
};
