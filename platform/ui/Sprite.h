#pragma once

#include <memory>
#include <string>

namespace platform {

class Texture;

// A named picture of the application's resources ("Images/coin"), loaded once and decoded
// when first drawn: screens build many pictures that stay hidden (dialogs, other states),
// and decoding those at build time made the start wait for them.
class Sprite {
public:
    static std::shared_ptr<Sprite> Load(const std::string& name);
    // The picture `name` will load as, decoded beforehand (at start-up, off the main thread);
    // a name already loaded keeps its sprite. A null texture changes nothing.
    static void Preload(const std::string& name, std::shared_ptr<Texture> texture);
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, std::string name);

    const std::string& Name() const { return name; }
    // Null when the file does not decode (reported once).
    const std::shared_ptr<Texture>& GetTexture() const;

    Sprite(std::shared_ptr<Texture> texture, std::string name)
        : texture(std::move(texture)), name(std::move(name)) {}

private:
    Sprite(std::string file, std::string name) : file(std::move(file)), name(std::move(name)) {}

    mutable std::shared_ptr<Texture> texture;
    mutable std::string file;  // still to decode; empty once decoded or given a texture
    std::string name;
};

}  // namespace platform
