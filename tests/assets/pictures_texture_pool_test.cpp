/*
 * Checks that the texture pool gives two requests of one type separate textures and records what
 * each asked for in that type's list, leaving other lists empty.
 */
#include <gtest/gtest.h>

#include "assets/pictures/CachedTexture2dManager.h"
#include "support/EngineFixture.h"

namespace {

class TexturePoolTest : public EngineFixture {};

TEST_F(TexturePoolTest, ARequestClaimsTheFirstFreeTextureOfItsTypeOrAddsOne) {
    auto pool = CachedTexture2dManager::Instance();
    const auto first = pool->GetTexture(Texture2DType::Other, "a", 64, 32);
    ASSERT_TRUE(first);
    // The texture itself is 2 wide although 64 was requested; the pool's entry holds the 64.
    EXPECT_EQ(first->Width(), 2);
    const auto second = pool->GetTexture(Texture2DType::Other, "b", 64, 32);
    EXPECT_NE(first, second);
    ASSERT_EQ(pool->Cached(Texture2DType::Other).size(), 2u);
    EXPECT_EQ(pool->Cached(Texture2DType::Other)[0].Width, 64);
    EXPECT_EQ(pool->Cached(Texture2DType::Other)[1].FullUrl, "b");
    EXPECT_TRUE(pool->Cached(Texture2DType::None).empty());
}

}  // namespace
