// The device detail page's signal row against camsim: the signal camsim's
// MQTT device answers the query with reads in dBm or percent, and a value
// of 100 or more adds no row.

#include "features/camera/settings/pages/JarvoSmartCameraDetailViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "tests/features/camera/settings/world/SettingsWorldFixture.h"

namespace {

class DetailSignalWorldTest : public SettingsWorldFixture {
protected:
    void releasePages() override { page.reset(); }
    void open()
    {
        if (page) {
            nav->popViewControllerAnimated(false);
            NSRunLoop::runUntilIdle();
        }
        page = std::make_shared<JarvoSmartCameraDetailViewController>();
        page->setDevId(kCamera);
        nav->pushViewController(page, false);
        ASSERT_TRUE(until([&] { return !page->datas().empty() && rowOf(std::string("virtual_dev_id")); }, 20));
    }
    std::optional<std::string> rowOf(const std::string& key)
    {
        if (page->datas().empty())
            return std::nullopt;
        for (const auto& r : page->datas()[0]->rowModels)
            if (r->leftText() == jv_localized(key))
                return r->rightText().value_or("");
        return std::nullopt;
    }
    int signalRows()
    {
        int n = 0;
        for (const auto& r : page->datas()[0]->rowModels)
            n += r->leftText() == jv_localized("wifi_signal_strength");
        return n;
    }
    std::shared_ptr<JarvoSmartCameraDetailViewController> page;
};

} // namespace

TEST_F(DetailSignalWorldTest, TheSignalRowShowsWhatTheCameraAnswers)
{
    struct Case {
        int signal;
        const char* shown;
    } cases[] = { { -62, "-62dBm" }, { 75, "75%" }, { 0, "0dBm" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        Value answer = camsim->control(kCamera, Value::dict({ { "signal", c.signal } }));
        ASSERT_TRUE(answer["error"].isNil()) << answer.toJSON();
        ASSERT_NO_FATAL_FAILURE(open());
        ASSERT_TRUE(until([&] { return rowOf("wifi_signal_strength").has_value(); }, 20));
        EXPECT_EQ(rowOf("wifi_signal_strength"), std::optional<std::string>(c.shown));
        // The row comes last, after the facts of the cloud's record.
        EXPECT_EQ(page->datas()[0]->rowModels.back()->leftText(), "Signal");
    }
}

TEST_F(DetailSignalWorldTest, ASignalOfAHundredAddsNoRow)
{
    // The camera's answers, as the app hears them.
    std::vector<std::int64_t> heard;
    auto owner = std::make_shared<int>(0);
    auto token = NSNotificationCenter::defaultCenter().addObserver(owner, kNotificationCustomMessage,
        [&](const NSNotification& n) {
            Value o = JVNotificationPayload::valueOf(n);
            if (o["reqType"].stringValue() == "sigQry")
                heard.push_back(o["data"]["signal"].intValue());
        });
    camsim->control(kCamera, Value::dict({ { "signal", 100 } }));
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(until([&] { return !heard.empty(); }, 20));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(heard.front(), 100);
    EXPECT_EQ(signalRows(), 0);
    EXPECT_FALSE(rowOf("wifi_signal_strength"));
    NSNotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(DetailSignalWorldTest, ALaterReportChangesTheOneSignalRowAndAnUnusableOneNothing)
{
    camsim->control(kCamera, Value::dict({ { "signal", -45 } }));
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(until([&] { return rowOf("wifi_signal_strength").has_value(); }, 20));
    std::size_t rows = page->datas()[0]->rowModels.size();
    auto camera = JarvoSmartDevice::deviceWithDeviceId(kCamera);
    ASSERT_TRUE(camera);
    struct Case {
        const char* reported;
        const char* shown;
    };
    for (const auto& c : std::vector<Case> { { "98", "98%" }, { "99", "98%" }, { "", "98%" }, { "76", "76%" }, { "100", "76%" } }) {
        page->device_signal(*camera, c.reported);
        EXPECT_EQ(rowOf("wifi_signal_strength"), std::optional<std::string>(c.shown)) << "reported " << c.reported;
        EXPECT_EQ(page->datas()[0]->rowModels.size(), rows) << "reported " << c.reported;
        EXPECT_EQ(signalRows(), 1);
    }
}
