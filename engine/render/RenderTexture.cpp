/*
 * Holds a render texture's settings and a created flag that locks some of them. Bad sizes and
 * depths are replaced and logged, while Create refuses settings that do not fit together. Create
 * only checks and sets the flag; it allocates no pixels here.
 */
#include "engine/render/RenderTexture.h"

#include "engine/core/Log.h"

#include <string>

namespace engine {

namespace {

int CheckedSize(int size, const char* what) {
    if (size >= 1) return size;
    Log::Error(std::string("RenderTexture: ") + what + " " + std::to_string(size) + " is below 1 pixel; using 1.");
    return 1;
}

} // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits) {
    SetSize(CheckedSize(width, "width"), CheckedSize(height, "height"));
    SetDepthBits(depthBits);
}

// True means the caller must return without changing anything; the error is already logged.
bool RenderTexture::RefuseWhenCreated(const char* what) const {
    if (!m_created) return false;
    Log::Error(std::string("RenderTexture: setting the ") + what +
                   " of a created render texture is not supported; Release() it first.",
               this);
    return true;
}

void RenderTexture::SetWidth(int width) {
    if (RefuseWhenCreated("width")) return;
    SetSize(CheckedSize(width, "width"), Height());
}

void RenderTexture::SetHeight(int height) {
    if (RefuseWhenCreated("height")) return;
    SetSize(Width(), CheckedSize(height, "height"));
}

void RenderTexture::SetDepthBits(int depthBits) {
    // Any other depth falls back to 24, so 32 becomes 24 with a warning.
    if (depthBits != 0 && depthBits != 16 && depthBits != 24) {
        Log::Warning("RenderTexture: a depth buffer of " + std::to_string(depthBits) + " bits is not supported; using 24.",
                     this);
        depthBits = 24;
    }
    m_depthBits = depthBits;
}

void RenderTexture::SetDimension(TextureDimension dimension) {
    if (RefuseWhenCreated("dimension")) return;
    m_dimension = dimension;
}

bool RenderTexture::Create() {
    // Calling again is harmless and succeeds without repeating the checks.
    if (m_created) return true;
    if (Width() < 1 || Height() < 1) {
        Log::Error("RenderTexture: cannot create a render texture without a size.", this);
        return false;
    }
    // Checked here and not in the setters, since resizing a cube from 256x256 to 512x512 passes
    // through 512x256.
    if (m_dimension == TextureDimension::Cube && Width() != Height()) {
        Log::Error("RenderTexture: a cube render texture must be square, not " + std::to_string(Width()) + "x" +
                       std::to_string(Height()) + ".",
                   this);
        return false;
    }
    m_created = true;
    return true;
}

// Ignores its input and always fails, with the reason sent to the error sink.
bool RenderTexture::Read(std::string_view, std::string_view, const ErrorSink& error) {
    error("a render texture is made in code, not read from a file");
    return false;
}

} // namespace engine
