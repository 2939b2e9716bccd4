#pragma once
// A six-faced environment texture. File "*.cubemap": {"size": N} (pixels per face edge).

#include "engine/data/Asset.h"

namespace engine {

class Cubemap final : public Asset {
    ENGINE_CLASS(Cubemap, Asset)
public:
    /// Edge of one face in pixels.
    int Size() const { return m_size; }

    bool Read(std::string_view bytes, std::string_view extension, const ErrorSink& error) override;

private:
    int m_size = 0;
};

} // namespace engine
