/*
 * Keeps one shared sprite per resource name and puts off decoding until the texture is asked for.
 * Load stores only the file path, GetTexture turns it into a texture on its first call, and
 * Preload fills the same map with sprites that already have one.
 */
#include "platform/ui/Sprite.h"

#include <map>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/Texture.h"

namespace platform {

namespace {

// Loaded once per name; a missing picture is remembered as missing, reported once.
std::map<std::string, std::shared_ptr<Sprite>>& Loaded() {
    static std::map<std::string, std::shared_ptr<Sprite>> loaded;
    return loaded;
}

}  // namespace

void Sprite::Preload(const std::string& name, std::shared_ptr<Texture> texture) {
    if (texture) {
        // try_emplace also leaves the null entry of an earlier failed Load in place.
        Loaded().try_emplace(name, std::make_shared<Sprite>(std::move(texture), name));
    }
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& name) {
    auto& loaded = Loaded();
    auto it = loaded.find(name);
    if (it != loaded.end()) {
        return it->second;
    }
    std::shared_ptr<Sprite> sprite;
    if (auto path = Resources::Find(name)) {
        // make_shared cannot reach this private constructor, which takes a path.
        sprite.reset(new Sprite(path->string(), name));
    } else {
        Log::Warning("The picture '" + name + "' is missing");
    }
    loaded[name] = sprite;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, std::string name) {
    return std::make_shared<Sprite>(std::move(texture), std::move(name));
}

const std::shared_ptr<Texture>& Sprite::GetTexture() const {
    if (!file.empty()) {
        texture = Texture::FromFile(file);
        if (!texture) {
            Log::Warning("The picture '" + name + "' does not decode");
        }
        // Cleared after a failure too, so a bad file is not decoded again on every draw.
        file.clear();
    }
    return texture;
}

}  // namespace platform
