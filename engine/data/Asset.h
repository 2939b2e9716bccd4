#pragma once
// Base of the engine objects that Resources loads from files (textures, clips, materials...).
// Assets are owned by the Resources cache; game code keeps handles to them.

#include "engine/core/Object.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Asset : public Object {
    ENGINE_CLASS(Asset, Object)
public:
    /// Receives one message per problem found while reading a file.
    using ErrorSink = std::function<void(std::string)>;

    /// The path it was loaded under, relative to the resources folder and without extension
    /// ("Textures/road"); "" for assets made in code.
    const std::string& ResourcePath() const { return m_resourcePath; }
    /// Also names the asset after the path's last segment. Called by Resources.
    void SetResourcePath(std::string path);

    /// Fills the asset from its file's bytes; `extension` is the file's (".png"). False when
    /// the file cannot be used at all; problems go to `error`, fatal or not.
    virtual bool Read(std::string_view bytes, std::string_view extension, const ErrorSink& error) = 0;

private:
    std::string m_resourcePath;
};

} // namespace engine
