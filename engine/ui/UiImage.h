#pragma once
// A coloured rectangle of the standard UI (an underline, a panel, a window background).

#include "engine/ui/UiGraphic.h"

namespace engine {

class UiImage : public UiGraphic {
    ENGINE_CLASS(UiImage, UiGraphic)
public:
    UiImage() = default;
};

} // namespace engine
