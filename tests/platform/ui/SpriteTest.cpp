#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Resources.h"
#include "platform/render/Texture.h"
#include "platform/ui/Sprite.h"
#include "support/TempDir.h"

namespace platform::testing {
namespace {

// Pictures decode when first drawn; until then a sprite is only its name and file.
TEST(SpriteTest, DecodesOnFirstUseOnceAndKeepsTheResult) {
    std::shared_ptr<Sprite> coin = Sprite::Load("Images/coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(Sprite::Load("Images/coin"), coin);
    const std::shared_ptr<Texture>& texture = coin->GetTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_GT(texture->Width(), 0);
    EXPECT_EQ(coin->GetTexture(), texture);

    // A file that is there but does not decode gives a sprite without a texture, as a
    // missing one gives no sprite at all: neither draws a picture.
    TempDir folder("medlearn-sprite");
    const auto broken = folder.Path() / "broken.png";
    std::ofstream(broken) << "not a picture";
    Resources::Override("Images/test_broken", broken);
    std::shared_ptr<Sprite> sprite = Sprite::Load("Images/test_broken");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetTexture(), nullptr);
    EXPECT_EQ(sprite->GetTexture(), nullptr);
    EXPECT_EQ(Sprite::Load("Images/test_missing"), nullptr);
}

}  // namespace
}  // namespace platform::testing
