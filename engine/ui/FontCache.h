#pragma once
// The font faces texts measure with, one per font file for the whole process (loading a face
// reads and parses the file). Main thread only.

#include <string>

namespace engine {

class FontFace;

struct FontCache {
    /// The face of the font file at `path`; empty: FontFace::DefaultPath(). A file that cannot
    /// be read gives a face with the fallback metric (logged once, by FontFace).
    static const FontFace& Get(const std::string& path);
};

} // namespace engine
