// The shop link's address: the mall's https address and the path joined
// with one "/", and nothing else.

#include <gtest/gtest.h>

#include "features/scene/shop/JVSceneShopLink.h"

// Slashes are treated differently on the two sides. The mall address may end in several, which are
// dropped, but the path may start with at most one: "/goods/lamp" joins and "//goods/lamp" is
// refused. A path with a space or a line break is refused with nullopt, not escaped, and a path
// that holds a full address cannot replace the mall's host.
TEST(JVSceneShopLinkTest, PathsJoinTheMallAddressWithOneSlash)
{
    struct Case {
        const char* domain;
        const char* path;
        std::optional<std::string> url;
    } cases[] = {
        { "https://mall.example.com:443", "goods/lamp", "https://mall.example.com:443/goods/lamp" },
        { "https://mall.example.com:443", "/goods/lamp", "https://mall.example.com:443/goods/lamp" },
        { "https://mall.example.com/", "//goods/lamp", std::nullopt },
        { "https://mall.example.com//", "goods/lamp?a=1", "https://mall.example.com/goods/lamp?a=1" },
        // Only https, and only a path.
        { "http://mall.example.com", "goods/lamp", std::nullopt },
        { "javascript:alert(1)", "goods", std::nullopt },
        { "https://", "goods", std::nullopt },
        { "https://mall.example.com", "", std::nullopt },
        { "https://mall.example.com", "/", std::nullopt },
        { "https://mall.example.com", "https://evil.example/page", std::nullopt },
        { "https://mall.example.com", "goods lamp", std::nullopt },
        { "https://mall.example.com", "goods\r\nHost: x", std::nullopt },
        { "", "goods", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.domain << " + " << c.path);
        EXPECT_EQ(JVSceneShopLink::join(c.domain, c.path), c.url);
    }
}

// An empty country code falls back to "86"; the other code tried here, "49", comes back unchanged.
TEST(JVSceneShopLinkTest, TheSiteIsTheCountryCodeOr86)
{
    EXPECT_EQ(JVSceneShopLink::site(""), "86");
    EXPECT_EQ(JVSceneShopLink::site("49"), "49");
}
