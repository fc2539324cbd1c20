#include <gtest/gtest.h>

#include <set>

#include "tests/tools/cloud/CloudTestFixture.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudHomeScreenCalls.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudPictures.h"

namespace {

using LocalCloudPicturesTest = CloudTestFixture;

// Width and height from a PNG's header; {0, 0} when the bytes are no PNG.
std::pair<int, int> pngSize(const std::string& bytes)
{
    static const std::string magic = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 24 || bytes.compare(0, magic.size(), magic) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return { 0, 0 };
    auto word = [&](std::size_t at) {
        int v = 0;
        for (std::size_t i = 0; i < 4; ++i)
            v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return { word(16), word(20) };
}

TEST_F(LocalCloudPicturesTest, ServesItsPicturesByNameAndNothingElse)
{
    struct Case {
        const char* path;
        int status;
        int side;
    };
    const Case cases[] = {
        { "/pictures/device_lamp.png", 200, 96 },
        { "/pictures/device_plug.png", 200, 96 },
        { "/pictures/device_motion.png", 200, 96 },
        { "/pictures/device_climate.png", 200, 96 },
        { "/pictures/weather_rain_orange.png", 200, 120 },
        { "/pictures/reading_pm25.png", 200, 48 },
        { "/pictures/services/personal_push_sms_service.png", 200, 96 },
        { "/pictures/services/", 404, 0 },
        { "/pictures/services/device_lamp.png", 404, 0 },
        { "/pictures/personal_push_sms_service.png", 404, 0 },
        { "/pictures/nothing.png", 404, 0 },
        { "/pictures/", 404, 0 },
        { "/pictures/../CMakeLists.txt", 404, 0 },
        { "/pictures/%2e%2e/device_lamp.png", 404, 0 },
        { "/pictures/device_lamp.png/x", 404, 0 },
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.path);
        auto reply = client->raw("GET", cloud.url(tc.path), "");
        ASSERT_FALSE(reply.error) << reply.error->description();
        EXPECT_EQ(reply.status, tc.status);
        EXPECT_EQ(pngSize(reply.body), std::make_pair(tc.side, tc.side));
    }
}

TEST_F(LocalCloudPicturesTest, EveryPictureTheDemoNamesIsServed)
{
    auto demo = CloudDemo::seed(cloud);
    ASSERT_TRUE(demo);
    ASSERT_TRUE(CloudDemo::seedSensors(cloud));
    CloudHomeStore homes(cloud.store());
    std::set<std::string> urls;
    for (const auto& home : cloud.store().homes(demo->uid)) {
        for (const auto& device : cloud.store().devices(home.homeId))
            urls.insert(homes.deviceJSON(device)["iconUrl"].stringValue());
        for (const auto& item : cloud.homeScreen().dashboard(home.homeId))
            urls.insert(item.icon);
    }
    for (auto [lon, lat] : { std::pair { -74.0, 40.7 }, { -0.1, 51.5 }, { 13.4, 52.5 }, { 139.7, 35.7 }, { 151.2, -33.9 } }) {
        auto weather = CloudHomeScreenCalls::weatherAt(cloud, lon, lat);
        urls.insert(weather["iconUrl"].stringValue());
        urls.insert(weather["inIconUrl"].stringValue());
    }
    // The lamp, the plug and the two sensors, three readings, five weathers in two colours.
    EXPECT_EQ(urls.size(), 4u + 3u + 10u);
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        ASSERT_TRUE(url.starts_with(cloud.url("/pictures/")));
        auto reply = client->raw("GET", url, "");
        EXPECT_EQ(reply.status, 200);
        EXPECT_GT(pngSize(reply.body).first, 0);
    }
}

// The services the Me tab lists and the partner services of a device's
// settings page, each with an icon this cloud serves.
TEST_F(LocalCloudPicturesTest, EveryListedServiceHasItsIcon)
{
    ASSERT_TRUE(CloudDemo::seed(cloud));
    signIn();
    struct Case {
        const char* version;
        std::size_t count;
    };
    for (const auto& tc : { Case { "4.0", 6 }, Case { "2.0", 2 } }) {
        SCOPED_TRACE(tc.version);
        auto reply = client->call("jarvo.m.app.third.party.info", tc.version,
            Value::dict({ { "appId", app.appKey }, { "appVersion", "1.0.0" } }));
        ASSERT_TRUE(reply.envelope["success"].boolValue()) << reply.body;
        const Value& list = reply.envelope["result"];
        ASSERT_EQ(list.count(), tc.count);
        std::set<std::string> icons;
        for (const Value& item : list.arrayValue()) {
            std::string icon = item["iconV2"].stringValue();
            SCOPED_TRACE(icon);
            auto at = icon.find("/pictures/services/");
            ASSERT_NE(at, std::string::npos);
            icons.insert(icon);
            auto picture = client->raw("GET", cloud.url(icon.substr(at)), "");
            EXPECT_EQ(picture.status, 200);
            EXPECT_EQ(pngSize(picture.body), std::make_pair(96, 96));
        }
        EXPECT_EQ(icons.size(), tc.count) << "each service its own icon";
    }
}

TEST_F(LocalCloudPicturesTest, ADevicesOwnIconWinsOverItsProducts)
{
    auto demo = CloudDemo::seed(cloud);
    ASSERT_TRUE(demo);
    CloudHomeStore homes(cloud.store());
    auto device = cloud.store().devices(cloud.store().homes(demo->uid)[0].homeId)[0];
    EXPECT_TRUE(homes.deviceJSON(device)["iconUrl"].stringValue().starts_with(cloud.url("/pictures/device_")));
    Value extras = homes.deviceExtras(device.devId);
    extras.set("iconUrl", cloud.url("/storage/DEVICE_ICON/mine.png"));
    ASSERT_TRUE(homes.putDeviceExtras(device.devId, extras));
    EXPECT_EQ(homes.deviceJSON(device)["iconUrl"].stringValue(), cloud.url("/storage/DEVICE_ICON/mine.png"));

    // Groups likewise: the product's icon unless the group has its own.
    struct Case {
        const char* name;
        std::string own;
        std::string listed;
    };
    const Case cases[] = {
        { "product's", "", CloudPictures::url(cloud, "device_lamp.png") },
        { "own", cloud.url("/storage/group/g.png"), cloud.url("/storage/group/g.png") },
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        Value group = Value::dict({ { "name", tc.name }, { "productId", "demo.lamp" }, { "homeId", device.homeId },
            { "devIds", Value::array() } });
        if (!tc.own.empty())
            group.set("iconUrl", tc.own);
        auto id = homes.createGroup(group);
        ASSERT_TRUE(id);
        std::string listed;
        for (const auto& g : homes.groupsOf(device.homeId))
            if (g["id"].stringValue() == *id)
                listed = g["iconUrl"].stringValue();
        EXPECT_EQ(listed, tc.listed);
    }
}

} // namespace
