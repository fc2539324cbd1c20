// The screen's brightness: kept within 0...1, told once per real change,
// put back by reset().
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/view/UIScreen.h"

namespace {

struct Listener {
    std::vector<double> heard;
};

class ScreenBrightnessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        screen->reset();
        NSNotificationCenter::defaultCenter().addObserver(listener, UIScreenBrightnessDidChangeNotification,
            [this](const NSNotification& n) {
                EXPECT_EQ(n.object.get(), screen.get()) << "sent by the screen that changed";
                listener->heard.push_back(screen->brightness());
            });
    }
    void TearDown() override
    {
        NSNotificationCenter::defaultCenter().removeObserver(listener.get());
        screen->reset();
    }
    std::shared_ptr<UIScreen> screen = UIScreen::mainScreen();
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

} // namespace

TEST_F(ScreenBrightnessTest, SetValuesAreClampedAndEachRealChangeIsToldOnce)
{
    EXPECT_DOUBLE_EQ(screen->brightness(), UIScreen::kDefaultBrightness);
    struct Case {
        double set;
        double kept;
        bool told;
    } cases[] = {
        { 0.7, 0.7, true },
        { 0.7, 0.7, false },
        { 1.5, 1.0, true },
        { 2.0, 1.0, false },
        { -0.2, 0.0, true },
        { std::nan(""), 0.0, false },
        { 0.25, 0.25, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        std::size_t before = listener->heard.size();
        screen->setBrightness(c.set);
        EXPECT_DOUBLE_EQ(screen->brightness(), c.kept);
        ASSERT_EQ(listener->heard.size(), before + (c.told ? 1 : 0));
        if (c.told) {
            EXPECT_DOUBLE_EQ(listener->heard.back(), c.kept) << "observers read the new value";
        }
    }
}

TEST_F(ScreenBrightnessTest, ResetPutsTheDefaultBack)
{
    screen->setBrightness(0.9);
    screen->reset();
    EXPECT_DOUBLE_EQ(screen->brightness(), UIScreen::kDefaultBrightness);
}
