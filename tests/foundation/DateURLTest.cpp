#include <gtest/gtest.h>

#include "foundation/date/NSURLJVHelpers.h"
#include "platform/foundation/NSBundle.h"
#include "tests/support/TestSupport.h"

namespace {

using Text = std::optional<std::string>;

TEST(DateURLTest, PartsOfURLs)
{
    struct Case {
        const char* url;
        Text scheme, host, path, query;
    };
    const Case cases[] = {
        { "device/12", std::nullopt, "device", "/12", std::nullopt },
        { "jarvoSmart://messageCenter/list?a=1", "jarvoSmart", "messageCenter", "/list", "a=1" },
        { "https://user:pw@example.com:8443/a?b=1#frag", "https", "example.com", "/a", "b=1" },
        { "http://[::1]:8080/x", "http", "::1", "/x", std::nullopt },
        { "app://h%C3%A9st/p%20q?x=%41", "app", "hést", "/p q", "x=A" },   // parts come decoded
        { "app://host/%zz", "app", "host", std::nullopt, std::nullopt },     // and nullopt when they cannot be
        { "mailto:someone@example.com", "mailto", std::nullopt, "someone@example.com", std::nullopt },
        { "app://host", "app", "host", "", std::nullopt },
        { "app://host?", "app", "host", "", "" },
        { "", std::nullopt, "", "", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(jv_scheme(c.url), c.scheme);
        EXPECT_EQ(jv_host(c.url), c.host);
        EXPECT_EQ(jv_path(c.url), c.path);
        EXPECT_EQ(jv_query(c.url), c.query);
    }
    EXPECT_EQ(jv_standardUrl("device/12"), "JVURLFakeScheme://device/12");
    EXPECT_EQ(jv_standardUrl("a://b"), "a://b");
    EXPECT_EQ(jv_pathArray("device/12/on"), (std::vector<std::string> { "", "12", "on" }));
    EXPECT_EQ(jv_pathArray("app://host"), (std::vector<std::string> { "" }));
    EXPECT_TRUE(jv_pathArray("app://host/%zz").empty());
}

TEST(DateURLTest, QueryToDictionary)
{
    struct Case {
        const char* query;
        Value dictionary;
    };
    const Case cases[] = {
        { "a=1&b=2;c=3", Value::dict({ { "a", "1" }, { "b", "2" }, { "c", "3" } }) },
        { "a=1=2", Value::dict() },
        { "a", Value::dict() },
        { "a=%41", Value::dict({ { "a", "A" } }) },
        { "&&a=1;;&b=2&", Value::dict({ { "a", "1" }, { "b", "2" } }) },   // runs of separators count as one
        { "a=1&a=2", Value::dict({ { "a", "2" } }) },
        { "a=%zz&b=1&%=2", Value::dict({ { "b", "1" } }) },                 // undecodable pairs are skipped
        { "k=a+b", Value::dict({ { "k", "a+b" } }) },
        { "=1", Value::dict({ { "", "1" } }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(jv_dictionaryFromQuery(Value(c.query)), c.dictionary);
        EXPECT_EQ(jv_queryDictionary(std::string("app://h?") + c.query), c.dictionary);
    }
    for (const Value& notText : { Value(), Value(""), Value(5), Value::null(), Value::array({ "a=1" }) })
        EXPECT_TRUE(jv_dictionaryFromQuery(notText).isNil());
    EXPECT_TRUE(jv_queryDictionary("app://h/p").isNil());

    // The dictionary is built from the raw query, so an encoded "&" stays inside its value.
    EXPECT_EQ(jv_valueForQueryKey("app://h?q=a%26b&x=1", "q"), "a&b");
    EXPECT_EQ(jv_valueForQueryKey("app://h?q=1", "missing"), std::nullopt);
    EXPECT_EQ(jv_valueForQueryKey("app://h?=1", ""), std::nullopt);
}

TEST(DateURLTest, AppendingAQuery)
{
    struct Case {
        const char* url;
        Value query;
        Text result;
    };
    const Case cases[] = {
        { "app://x", Value::dict({ { "k", "a b" } }), "app://x?k=a%20b" },
        { "app://x?y=1", Value::dict({ { "k", "v" } }), "app://x?y=1&k=v" },
        { "app://x", Value::dict({ { "a", "1" }, { "b", "é/&" } }), "app://x?a=1&b=%C3%A9%2F%26" },
        { "app://x", Value::dict({ { "e", "" }, { "n", 5 }, { "k", "v" } }), "app://x?k=v" },   // only non-empty texts
        { "app://x", Value::dict(), "app://x" },
        { "app://x", Value(), "app://x" },
        { "app://x", Value::dict({ { "bad key", "v" } }), std::nullopt },   // keys go in unencoded
        { "not a url", Value::dict({ { "k", "v" } }), std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(jv_URLByAppendingQuery(c.url, c.query), c.result) << c.url;
}

TEST(DateURLTest, ValidURLText)
{
    for (const char* good : { "app://x", "https://a.b/c?d=e#f", "device/12", "x:%41" })
        EXPECT_TRUE(jv_isValidURLString(good)) << good;
    for (const char* bad : { "", "a b", "app://x/é", "app://x/%4", "app://x/%gg", "a#b#c", "a\"b" })
        EXPECT_FALSE(jv_isValidURLString(bad)) << bad;
}

class DateSettingsURLTest : public testing::Test {
protected:
    void TearDown() override { NSBundle::setMainBundle(nullptr); }

    void useBundle(const Value& info)
    {
        testsupport::writeFile(m_dir / "Info.plist", stringFromBytes(*info.toPlist(Value::PlistFormat::XML)));
        NSBundle::setMainBundle(NSBundle::bundleWithPath(m_dir.path().string()));
    }

    testsupport::TempDir m_dir;
};

TEST_F(DateSettingsURLTest, InTheApp)
{
    useBundle(Value::dict({ { "CFBundleIdentifier", "com.kalvor.smart" } }));
    EXPECT_EQ(jv_prefsUrlScheme(), "App-prefs");
    EXPECT_EQ(jv_appPrefsWifi(), "App-prefs:root=WIFI");
    EXPECT_EQ(jv_appPrefsBLE(), "App-prefs:root=Bluetooth");
    EXPECT_EQ(jv_prefsUrlWithQuery(Value::dict({ { "root", "Privacy" }, { "path", "LOCATION" } })),
        "App-prefs:path=LOCATION&root=Privacy");
    EXPECT_EQ(jv_prefsUrlWithQuery(Value()), "App-prefs");
    EXPECT_EQ(jv_appPrefsApplicationSetting(), "app-settings:com.kalvor.smart");
    EXPECT_EQ(jv_appPrefsLocation(), "app-settings:com.kalvor.smart");
}

TEST_F(DateSettingsURLTest, InAnExtension)
{
    useBundle(Value::dict({ { "CFBundleIdentifier", "com.kalvor.smart.alertext" },
        { "NSExtension", Value::dict({ { "NSExtensionPointIdentifier", "com.apple.usernotifications.service" } }) } }));
    EXPECT_EQ(jv_prefsUrlScheme(), "prefs");
    EXPECT_EQ(jv_appPrefsWifi(), "prefs:root=WIFI");
}

} // namespace
