/*
 * Checks that the layout cache keeps at most its capacity and drops the entry that was used
 * longest ago, where a successful Find counts as a use. Widths serve as labels that tell the
 * entries apart.
 */
#include "platform/render/LayoutCache.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TextLayout WithWidth(float width) {
    TextLayout layout;
    layout.width = width;
    return layout;
}

TEST(LayoutCacheTest, EvictsTheLeastRecentlyUsed) {
    LayoutCache cache(2);
    cache.Put("a", WithWidth(1));
    cache.Put("b", WithWidth(2));
    ASSERT_NE(cache.Find("a"), nullptr);  // "b" is now the oldest
    cache.Put("c", WithWidth(3));
    EXPECT_EQ(cache.Size(), 2u);
    EXPECT_EQ(cache.Find("b"), nullptr);
    ASSERT_NE(cache.Find("a"), nullptr);
    EXPECT_EQ(cache.Find("a")->width, 1);
    // The cache is full here, so counting this as a new entry would push out "c", which is looked
    // up below.
    cache.Put("a", WithWidth(10));  // replacing keeps one entry
    EXPECT_EQ(cache.Size(), 2u);
    EXPECT_EQ(cache.Find("a")->width, 10);
    EXPECT_EQ(cache.Find("c")->width, 3);
}

}  // namespace
}  // namespace platform
