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

// A picture decoded at start-up is the one the screen loads; it never replaces a sprite
// already handed out, and nothing decoded changes nothing.
TEST(SpriteTest, APreloadedPictureIsWhatLoadGivesUntilTheNameIsTaken) {
    std::shared_ptr<Texture> early = Texture::Blank(3, 5);
    Sprite::Preload("Images/test_preloaded", early);
    std::shared_ptr<Sprite> sprite = Sprite::Load("Images/test_preloaded");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetTexture(), early);
    EXPECT_EQ(sprite->Name(), "Images/test_preloaded");

    Sprite::Preload("Images/test_preloaded", Texture::Blank(7, 7));
    EXPECT_EQ(Sprite::Load("Images/test_preloaded"), sprite);

    const std::shared_ptr<Sprite> coin = Sprite::Load("Images/coin");
    Sprite::Preload("Images/coin", Texture::Blank(2, 2));
    EXPECT_EQ(Sprite::Load("Images/coin"), coin);

    Sprite::Preload("Images/test_preloaded_none", nullptr);
    EXPECT_EQ(Sprite::Load("Images/test_preloaded_none"), nullptr);
}

}  // namespace
}  // namespace platform::testing
