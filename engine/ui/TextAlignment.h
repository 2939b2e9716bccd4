#pragma once
// How the lines of a text line up inside its block.

namespace engine {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

} // namespace engine
