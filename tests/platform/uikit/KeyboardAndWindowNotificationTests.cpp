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

// The three lists grow together, one entry per notification, so the same index in names, infos and
// objects describes the same post.
struct NotificationRecorder : NSObject {
    std::vector<std::string> names;
    std::vector<Value> infos;
    std::vector<std::shared_ptr<NSObject>> objects;
    // Empties all three lists at once, so index 0 afterwards is the next notification in each of
    // them.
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
        // The manual clock goes in before any window or field exists, so the tests decide through
        // advance() when timed steps finish.
        clock = ManualClock::install();
        UIScreen::mainScreen()->reset();
        UIKeyboard::reset();
        // The keyboard's state is static and outlives a test, hence the reset and then a known
        // height. The expected end frame below is built from this 216.
        UIKeyboard::setHeight(216);
        recorder = std::make_shared<NotificationRecorder>();
        auto& center = NSNotificationCenter::defaultCenter();
        for (const char* name : { UIKeyboardWillShowNotification, UIKeyboardDidShowNotification,
                 UIKeyboardWillHideNotification, UIKeyboardDidHideNotification, UIWindowDidBecomeVisibleNotification,
                 UIWindowDidBecomeHiddenNotification })
            center.addObserver(recorder, name, [r = recorder.get()](const NSNotification& n) {
                // The block holds the recorder by plain pointer, so it may run only while the
                // fixture's recorder is alive.
                r->names.push_back(n.name);
                r->infos.push_back(n.userInfo);
                r->objects.push_back(n.object);
            });
    }
    void TearDown() override
    {
        // Work still queued runs here, while the clock and recorder members exist; the keyboard
        // reset follows, so the next test starts without this one's state.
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
    // The second call finds the window already visible. The exact list below holds a single
    // visible notification, so a repeated show must not post again.
    window->makeKeyAndVisible();
    window->setHidden(true);
    ASSERT_EQ(recorder->names, (std::vector<std::string> { UIWindowDidBecomeVisibleNotification, UIWindowDidBecomeHiddenNotification }));
    EXPECT_EQ(recorder->objects[0], window);
}

TEST_F(KeyboardTest, TheKeyboardRisesForTextAndStaysUpBetweenFields)
{
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    // Showing the window has already posted, so that entry is dropped to make infos[0] below the
    // keyboard's own.
    recorder->clear();
    auto first = std::make_shared<UITextField>(CGRect::make(0, 0, 200, 40));
    auto second = std::make_shared<UITextField>(CGRect::make(0, 50, 200, 40));
    window->addSubview(first);
    window->addSubview(second);

    ASSERT_TRUE(first->becomeFirstResponder());
    // Checked before the clock moves: only the "will" notification may be out, since the "did" one
    // waits for the 0.25 second animation.
    ASSERT_EQ(recorder->names, (std::vector<std::string> { UIKeyboardWillShowNotification }));
    CGRect end = UIKeyboard::frameFromUserInfo(recorder->infos[0], UIKeyboardFrameEndUserInfoKey);
    CGRect screen = UIScreen::mainScreen()->bounds();
    // The end frame sits on the screen's bottom edge at full width. On a screen 800 high, for
    // example, it would start at y = 800 - 216 = 584.
    EXPECT_EQ(end, CGRect::make(0, screen.maxY() - 216, screen.width(), 216));
    EXPECT_DOUBLE_EQ(recorder->infos[0][UIKeyboardAnimationDurationUserInfoKey].doubleValue(), 0.25);
    clock->advance(0.25);
    EXPECT_EQ(recorder->names.back(), UIKeyboardDidShowNotification);

    recorder->clear();
    // The first field is not told to resign beforehand. Draining the run loop afterwards gives a
    // hide queued by the handover the chance to run and be recorded.
    ASSERT_TRUE(second->becomeFirstResponder());
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(recorder->names.empty()) << "moving to the next field keeps the keyboard up";
    EXPECT_TRUE(UIKeyboard::isVisible());

    ASSERT_TRUE(second->resignFirstResponder());
    NSRunLoop::runUntilIdle();
    // Read only after the run loop has drained, unlike the show above, so this leaves room for a
    // hide that is decided a turn later.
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
    // One second is well past the 0.25 second animation, so a late "did show" would be caught as
    // well as an early "will show".
    clock->advance(1);
    EXPECT_TRUE(recorder->names.empty());
}

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIKeyboardManager.h"

// With the manager's resign-on-touch-outside, a touch that begins beside
// the field closes the keyboard; a touch in the field, in a view inside it,
// on a control (which still gets the tap) or on another field keeps the
// typing.
TEST_F(KeyboardTest, ATouchOutsideTheFieldClosesTheKeyboardWhenTheManagerSaysSo)
{
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    auto screen = std::make_shared<UIViewController>();
    window->setRootViewController(screen);
    window->layoutIfNeeded();
    auto field = std::make_shared<UITextField>(CGRect::make(10, 10, 200, 40));
    // The frame is in the field's coordinates: its centre (182, 17) is (192, 27) in the screen's
    // view, inside the field's 10 to 210 by 10 to 50.
    auto inField = std::make_shared<UIView>(CGRect::make(170, 5, 24, 24));
    field->addSubview(inField);
    auto other = std::make_shared<UITextField>(CGRect::make(10, 60, 200, 40));
    auto beside = std::make_shared<UIView>(CGRect::make(10, 200, 200, 60));
    auto button = std::make_shared<UIButton>(CGRect::make(10, 300, 100, 44));
    int pressed = 0;
    button->addTarget([&pressed](UIControl&) { ++pressed; }, UIControlEventTouchUpInside);
    for (const auto& v : std::initializer_list<std::shared_ptr<UIView>> { field, other, beside, button })
        screen->view()->addSubview(v);
    // A failing ASSERT returns from the test at once. The destructor still runs then, so the
    // shared manager's settings do not reach other tests.
    struct Reset {
        ~Reset() { UIKeyboardManager::sharedManager()->reset(); }
    } reset;
    auto manager = UIKeyboardManager::sharedManager();

    struct Case {
        const char* name;
        bool enabled, resignOutside;
        std::shared_ptr<UIView> touched;
        // Speaks of the first field only: on another field it is false although typing goes on
        // there.
        bool fieldKeepsTyping;
    } cases[] = {
        { "beside the field", true, true, beside, false },
        { "on a button", true, true, button, true },
        { "in the field", true, true, field, true },
        { "on a view in the field", true, true, inField, true },
        { "on another field", true, true, other, false },
        { "manager off", false, true, beside, true },
        { "resign off", true, false, beside, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager->setEnable(c.enabled);
        manager->setShouldResignOnTouchOutside(c.resignOutside);
        ASSERT_TRUE(field->becomeFirstResponder());
        // The count runs on through the cases, so the button's tap is judged by the difference
        // from here.
        int before = pressed;
        ASSERT_TRUE(UITestDriver::tapView(*c.touched));
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(field->isFirstResponder(), c.fieldKeepsTyping);
        // When the other field takes over, the keyboard has no reason to go down, so its
        // visibility is checked only in the branch below.
        if (c.touched == other) {
            EXPECT_TRUE(other->isFirstResponder()) << "the other field took the typing";
        } else if (!c.fieldKeepsTyping) {
            EXPECT_FALSE(UIKeyboard::isVisible());
        }
        if (c.touched == button) {
            EXPECT_EQ(pressed, before + 1) << "the button got the tap";
        }
        field->resignFirstResponder();
        other->resignFirstResponder();
        // Both fields have resigned, and 0.3 seconds outlasts the 0.25 second animation, so the
        // next case does not start with the keyboard halfway down.
        clock->advance(0.3);
    }

    // A dialog: tapping its title keeps the typing.
    manager->setEnable(true);
    // The last case left this switched off; without it the title would keep the typing whatever
    // the dialog's registration did.
    manager->setShouldResignOnTouchOutside(true);
    auto dialog = std::make_shared<UIView>(CGRect::make(20, 400, 300, 160));
    dialog->setBackgroundColor(UIColor::whiteColor());
    auto title = std::make_shared<UILabel>(CGRect::make(10, 10, 280, 30));
    title->setText("Name");
    auto dialogField = std::make_shared<UITextField>(CGRect::make(10, 60, 280, 40));
    dialog->addSubview(title);
    dialog->addSubview(dialogField);
    screen->view()->addSubview(dialog);
    // The title is a plain label outside the field, which by the first case above would end the
    // typing. Registering the dialog makes the difference, and it covers views inside the dialog
    // too.
    manager->keepTypingOnTouchesIn(dialog);
    ASSERT_TRUE(dialogField->becomeFirstResponder());
    ASSERT_TRUE(UITestDriver::tapView(*title));
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(dialogField->isFirstResponder());
    dialogField->resignFirstResponder();
    clock->advance(0.3);
}
