// The window shown/hidden notifications and the keyboard's notifications
// around text input, on the manual clock.

#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/view/UIKeyboard.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

struct NotificationRecorder : NSObject {
    std::vector<std::string> names;
    std::vector<Value> infos;
    std::vector<std::shared_ptr<NSObject>> objects;
    void clear()
    {
        names.clear();
        infos.clear();
        objects.clear();
    }
};

struct KeyboardTest : ::testing::Test {
    void SetUp() override
    {
        clock = ManualClock::install();
        UIScreen::mainScreen()->reset();
        UIKeyboard::reset();
        UIKeyboard::setHeight(216);
        recorder = std::make_shared<NotificationRecorder>();
        auto& center = NSNotificationCenter::defaultCenter();
        for (const char* name : { UIKeyboardWillShowNotification, UIKeyboardDidShowNotification,
                 UIKeyboardWillHideNotification, UIKeyboardDidHideNotification, UIWindowDidBecomeVisibleNotification,
                 UIWindowDidBecomeHiddenNotification })
            center.addObserver(recorder, name, [r = recorder.get()](const NSNotification& n) {
                r->names.push_back(n.name);
                r->infos.push_back(n.userInfo);
                r->objects.push_back(n.object);
            });
    }
    void TearDown() override
    {
        NSRunLoop::runUntilIdle();
        UIKeyboard::reset();
    }
    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<NotificationRecorder> recorder;
};

} // namespace

TEST_F(KeyboardTest, WindowsPostWhenTheyShowAndHide)
{
    auto window = std::make_shared<UIWindow>();
    EXPECT_TRUE(recorder->names.empty()) << "a new window is hidden and posts nothing";
    window->makeKeyAndVisible();
    window->makeKeyAndVisible();
    window->setHidden(true);
    ASSERT_EQ(recorder->names, (std::vector<std::string> { UIWindowDidBecomeVisibleNotification, UIWindowDidBecomeHiddenNotification }));
    EXPECT_EQ(recorder->objects[0], window);
}

TEST_F(KeyboardTest, TheKeyboardRisesForTextAndStaysUpBetweenFields)
{
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    recorder->clear();
    auto first = std::make_shared<UITextField>(CGRect::make(0, 0, 200, 40));
    auto second = std::make_shared<UITextField>(CGRect::make(0, 50, 200, 40));
    window->addSubview(first);
    window->addSubview(second);

    ASSERT_TRUE(first->becomeFirstResponder());
    ASSERT_EQ(recorder->names, (std::vector<std::string> { UIKeyboardWillShowNotification }));
    CGRect end = UIKeyboard::frameFromUserInfo(recorder->infos[0], UIKeyboardFrameEndUserInfoKey);
    CGRect screen = UIScreen::mainScreen()->bounds();
    EXPECT_EQ(end, CGRect::make(0, screen.maxY() - 216, screen.width(), 216));
    EXPECT_DOUBLE_EQ(recorder->infos[0][UIKeyboardAnimationDurationUserInfoKey].doubleValue(), 0.25);
    clock->advance(0.25);
    EXPECT_EQ(recorder->names.back(), UIKeyboardDidShowNotification);

    recorder->clear();
    ASSERT_TRUE(second->becomeFirstResponder());
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(recorder->names.empty()) << "moving to the next field keeps the keyboard up";
    EXPECT_TRUE(UIKeyboard::isVisible());

    ASSERT_TRUE(second->resignFirstResponder());
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(recorder->names, (std::vector<std::string> { UIKeyboardWillHideNotification }));
    clock->advance(0.25);
    EXPECT_EQ(recorder->names.back(), UIKeyboardDidHideNotification);
    EXPECT_FALSE(UIKeyboard::isVisible());
}

TEST_F(KeyboardTest, NoKeyboardHeightPostsNothing)
{
    UIKeyboard::setHeight(0);
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    recorder->clear();
    auto field = std::make_shared<UITextField>(CGRect::make(0, 0, 200, 40));
    window->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    clock->advance(1);
    EXPECT_TRUE(recorder->names.empty());
}
