// The chime pop-up's done button once its answer is on the way out: the
// toast that closes the pop-up lets taps through to the page, and a second
// tap on done then must neither write again nor close the pop-up twice.

#include <gtest/gtest.h>

#include <algorithm>

#include "features/camera/classic/JVSelectBellTypeView.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/uikit/core/alert/AlertFixture.h"
#include "uikit/core/JXIconToastView.h"
#include "uikit/core/JXProgressUtils.h"

namespace {

// Fails every write at once, as a camera that refuses the chime.
struct RefusingWriter : JVCameraDPWriting {
    int writes { 0 };
    bool supportsDP(const std::string&) const override { return true; }
    Value currentValue(const std::string&) const override { return Value(0); }
    void write(const Value&, const std::string&, std::function<void()>, std::function<void(const NSError&)> failed) override
    {
        ++writes;
        failed(NSError("JarvoSmartErrorDomain", 1, "refused"));
    }
};

struct ClassicBellDoneOnce : alert_test::AlertTest {
    void SetUp() override
    {
        AlertTest::SetUp();
        cache = JVHomeCacheService::sharedInstance();
        cache->reset();
        cache->drain();
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 9 }, { "name", "Home" } })) });
        cache->updateDeviceList({ camera("cam-bell-online", true), camera("cam-bell-offline", false) }, 9);
        cache->drain();
        settle();
    }
    void TearDown() override
    {
        JXProgressUtils::hideHUDForView(nullptr, false);
        cache->reset();
        cache->drain();
        AlertTest::TearDown();
    }
    static std::shared_ptr<JarvoSmartDeviceModel> camera(const std::string& devId, bool online)
    {
        return JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", devId }, { "name", "Porch bell" },
            { "productId", "classic.product" }, { "uiName", "commonCamera" }, { "isOnline", online } }));
    }
    // Every toast seen on the window so far, each once.
    void noteToasts()
    {
        for (auto& toast : JXIconToastView::toastsForView(*window))
            if (std::find(toasts.begin(), toasts.end(), toast) == toasts.end())
                toasts.push_back(toast);
    }

    std::shared_ptr<JVHomeCacheService> cache;
    std::vector<std::shared_ptr<JXIconToastView>> toasts;
};

TEST_F(ClassicBellDoneOnce, ASecondTapOnDoneWhileItsToastShowsDoesNothing)
{
    struct Case {
        const char* devId;
        const char* toastKey;
        int writes; // of the digital chime: its ring time, then its type
    };
    const Case cases[] = {
        { "cam-bell-offline", "title_device_offline", 0 },
        { "cam-bell-online", "fail", 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.devId);
        toasts.clear();
        auto writer = std::make_shared<RefusingWriter>();
        auto bell = std::make_shared<JVSelectBellTypeView>(CGRect { 0, 0, 375, 667 });
        bell->setWriter(writer);
        bell->setDevice(JarvoSmartDevice::deviceWithDeviceId(c.devId));
        window->addSubview(bell);
        bell->show();
        settle();
        bell->selectRow(1);
        settle();
        ASSERT_TRUE(UITestDriver::tapView(*bell->doneButton()));
        NSRunLoop::runUntilIdle();
        noteToasts();
        ASSERT_EQ(toasts.size(), 1u) << UITestDriver::viewDump();
        EXPECT_EQ(toasts[0]->label()->text(), jv_localized(c.toastKey));
        EXPECT_EQ(writer->writes, c.writes);

        // The toast lets the tap through to the button below it.
        ASSERT_TRUE(UITestDriver::tapView(*bell->doneButton()));
        NSRunLoop::runUntilIdle();
        noteToasts();
        EXPECT_EQ(writer->writes, c.writes) << "no second write";
        EXPECT_EQ(toasts.size(), 1u) << "no second toast";
        EXPECT_TRUE(toasts[0]->superview()) << "the first toast keeps its time";
        EXPECT_TRUE(bell->isShown()) << "nothing closes before the toast has shown";

        settle(1.5);
        noteToasts();
        EXPECT_FALSE(bell->isShown());
        EXPECT_EQ(toasts.size(), 1u);
        EXPECT_TRUE(JXIconToastView::toastsForView(*window).empty());

        // Shown again, the pop-up takes its done button once more.
        window->addSubview(bell);
        bell->show();
        settle();
        ASSERT_TRUE(UITestDriver::tapView(*bell->doneButton()));
        NSRunLoop::runUntilIdle();
        noteToasts();
        EXPECT_EQ(toasts.size(), 2u);
        EXPECT_EQ(writer->writes, 2 * c.writes);
        settle(1.5);
        bell->removeFromSuperview();
    }
}

} // namespace
