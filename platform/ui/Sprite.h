#pragma once

#include <memory>
#include <string>

namespace platform {

class Texture;

// A named picture of the application's resources ("Images/coin"), loaded once.
class Sprite {
public:
    static std::shared_ptr<Sprite> Load(const std::string& name);
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, std::string name);

    const std::string& Name() const { return name; }
    const std::shared_ptr<Texture>& GetTexture() const { return texture; }

    Sprite(std::shared_ptr<Texture> texture, std::string name)
        : texture(std::move(texture)), name(std::move(name)) {}

private:
    std::shared_ptr<Texture> texture;
    std::string name;
};

}  // namespace platform
