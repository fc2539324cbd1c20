// The standard host list: order, aliases, types, the region's image host
// and search engine, the secure scheme taken out of the API address
// wherever it stands, and the configured hosts.
#include <gtest/gtest.h>

#include "features/diagnostics/netdiag/JVNetDiagnoDomains.h"

TEST(NetDiagnoDomainsTest, StandardListByRegion)
{
    JVNetDiagnoHosts hosts = JVNetDiagnoHosts::fromConfig(Value::dict({ { "imageHostAY", "img.ay" }, { "imageHost", "img.eu" },
        { "officialWeb", "www.maker" }, { "baidu", "bd" }, { "google", "gg" }, { "apple", "ap" }, { "unknown", "x" } }));
    struct Case {
        std::string region, api, apiHost, image, searchAlias, search;
    };
    for (const auto& c : std::vector<Case> {
             { "AY", "https://a1.example.cn", "a1.example.cn", "img.ay", "Baidu Domain", "bd" },
             { "EU", "https://a1.example.eu/api/https://x", "a1.example.eu/api/x", "img.eu", "Google Domain", "gg" },
             { "", "http://a1.example.us", "http://a1.example.us", "img.eu", "Google Domain", "gg" },
         }) {
        SCOPED_TRACE(c.region);
        auto list = JVNetDiagnoDomains::standardList(c.region,
            Value::dict({ { "mobileApiUrl", c.api }, { "mobileMqttsUrl", "ssl://m1.example:8883" } }), hosts);
        ASSERT_EQ(list.size(), 6u);
        const std::vector<std::tuple<std::string, std::string, long>> expected {
            { c.apiHost, "API Domain", 3 },
            { "ssl://m1.example:8883", "MQTT Domain", 2 },
            { c.image, "Image Domain", 3 },
            { "www.maker", "Official Web Domain", 3 },
            { c.search, c.searchAlias, 3 },
            { "ap", "Apple Domain", 3 },
        };
        for (std::size_t i = 0; i < list.size(); ++i)
            EXPECT_EQ(std::make_tuple(list[i].domain, list[i].alias, list[i].type), expected[i]) << i;
    }
}

TEST(NetDiagnoDomainsTest, UnconfiguredHostsKeepTheirDefaults)
{
    const JVNetDiagnoHosts defaults;
    const JVNetDiagnoHosts hosts = JVNetDiagnoHosts::fromConfig(Value::dict({ { "apple", "" }, { "google", 7 } }));
    EXPECT_EQ(hosts.apple, defaults.apple);
    EXPECT_EQ(hosts.google, defaults.google);
    EXPECT_FALSE(defaults.imageHost.empty());
}
