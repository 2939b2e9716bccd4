#pragma once
// A list that keeps only its newest items: Enqueue appends and then drops the oldest items
// beyond Size. Every other list operation (count, read by index, insert, erase, clear, the
// list's own push_back) is the standard vector's and trims nothing.
//
//   VxPlugin::VxPattern::VxFixedSizedQueue<float> lapTimes(3);
//   for (float t : {61.f, 59.5f, 60.2f, 58.9f}) lapTimes.Enqueue(t);   // 59.5, 60.2, 58.9

#include "engine/core/Log.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace VxPlugin::VxPattern {

template <class T>
class VxFixedSizedQueue : public std::vector<T> {
public:
    /// An empty list that Enqueue keeps to at most `size` items. A negative size is a
    /// logged warning and keeps nothing, as 0 does.
    explicit VxFixedSizedQueue(int size) : Size(size) {
        if (size < 0)
            engine::Log::Warning("VxFixedSizedQueue: negative size " + std::to_string(size) + " keeps nothing");
    }

    /// Appends `obj`, then removes the oldest items while more than Size are held. Lowering
    /// Size takes effect here, not when it is set.
    void Enqueue(T obj) {
        this->push_back(std::move(obj));
        const std::size_t keep = Size > 0 ? static_cast<std::size_t>(Size) : 0;
        if (this->size() > keep)
            this->erase(this->begin(), this->begin() + static_cast<std::ptrdiff_t>(this->size() - keep));
    }

    /// The most items that Enqueue leaves in the list (negative counts as 0).
    int Size = 0;
};

} // namespace VxPlugin::VxPattern
