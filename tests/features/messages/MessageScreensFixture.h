#pragma once
// MessagesCloudFixture with the message screens' set-up: the app's texts
// and pictures, Berlin's time zone, a window, five messages (three alarms,
// one each side of midnight, a home message and a notice), and the
// helpers that show a page, wait for it and take its picture.

#include "tests/support/ClockWaits.h"
#include <functional>
#include <memory>

#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/pickers/UIDatePicker.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "features/messages/cells/JVMessageTextView.h"
#include "sdk/base/api/JarvoApi.h"
#include "tests/features/messages/MessagesCloudFixture.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudMessageCalls.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/core/alert/JVAlertViewWindow.h"
#include "uikit/webimage/JVWebImageAppSession.h"

inline constexpr const char* kScreenReferences = "tests/features/messages/reference";

class MessageCenterScreens : public MessagesCloudFixture {
protected:
    void SetUp() override
    {
        MessagesCloudFixture::SetUp();
        JVWebImageAppSession::install();
        JVSLKVOperator::createKVInstance();
        UIApplication::setSharedApplication(nullptr);
        UIScreen::mainScreen()->reset();
        NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("Europe/Berlin"));
        useAppStrings();
        UIImage::addResourcePath(testsupport::sourceDir() / "app/bundle");
        openWindow();

        // 2023-11-14 22:13:20 UTC is 23:13 in Berlin; one alarm each side of midnight.
        addMessage("a1", 1, "dev-door", "Door opened", "Door: contact", 1'700'000'000 - 1'800, true);
        addMessage("a2", 1, "dev-window", "Window opened", "Window: contact", 1'700'000'000 - 90'000, false);
        addMessage("a3", 1, "", "Smoke alarm", "Hall: smoke", 1'700'000'000 - 3'600, true);
        addMessage("h1", 2, "", "Ann joined Flat", "A new member", 1'700'000'000 - 7'200, true);
        addMessage("n1", 3, "", "Version 2.0", "A new version is out", 1'700'000'000 - 600, true);
    }

    void TearDown() override
    {
        // A call still in flight (a read the test failed on purpose) answers
        // first: the error alert it raises goes with this test, not over the
        // next one's bar.
        NSRunLoop::runUntil([] { return JarvoApi::callsInFlight() == 0; }, 3.0);
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle(1);
        window->setRootViewController(nullptr);
        NSRunLoop::runUntilIdle();
        NSTimeZone::setDefaultTimeZone(std::nullopt);
        NSLocale::setCurrentLocaleIdentifier(std::nullopt);
        UIImage::setResourcePaths({});
        MessagesCloudFixture::TearDown();
    }

    void addMessage(const std::string& id, int kind, const std::string& source, const std::string& title,
        const std::string& text, std::int64_t time, bool unread)
    {
        cloud->messages().addMessage(kUid, Value::dict({ { "id", id }, { "msgType", kind }, { "msgSrcId", source },
            { "msgTypeContent", title }, { "msgContent", text }, { "time", time }, { "hasNotRead", unread } }));
    }

    void settle(double seconds = 1)
    {
        testsupport::advanceAfterLoads(*clock, seconds);
        window->layoutIfNeeded();
        NSRunLoop::runUntilIdle();
    }

    bool until(const std::function<bool()>& done)
    {
        bool ok = NSRunLoop::runUntil([&] {
            window->layoutIfNeeded();
            return done();
        }, 20.0);
        settle(0.5);
        return ok;
    }

    template<class Page> std::shared_ptr<Page> show(std::shared_ptr<Page> page)
    {
        window->setRootViewController(JVNavigationController::initWithRootViewController(page));
        settle();
        return page;
    }

    UIImagePtr snapshot()
    {
        NSRunLoop::runUntilIdle();
        window->layoutIfNeeded();
        return ViewRenderer::snapshot(*window, 2);
    }

    bool shows(const char* text) { return UITestDriver::findViewWithText(text) != nullptr; }

    // Closes the alerts showing with their confirm button, one by one, the
    // newest first (a covered alert comes back as the newer one goes), and
    // gives their titles in that order.
    std::vector<std::string> closeAlerts()
    {
        std::vector<std::string> titles;
        for (int left = 10; left > 0; --left) {
            std::shared_ptr<JVAlertView> front;
            for (const auto& w : UIWindow::windows())
                if (auto alertWindow = std::dynamic_pointer_cast<JVAlertViewWindow>(w))
                    if (auto owner = std::dynamic_pointer_cast<JVAlertViewController>(alertWindow->rootViewController()))
                        if (auto alert = owner->alertView(); alert && alert->isShowing())
                            front = alert;
            if (!front)
                break;
            titles.push_back(front->title());
            if (!UITestDriver::tapViewWithText(jv_localized("jv_alert_confirm")))
                break;
            settle(1);
        }
        return titles;
    }

    // Where, in the window, each visible message text shows its detail
    // link (the first point of its marker text), in view order.
    std::vector<CGPoint> detailLinks()
    {
        std::vector<CGPoint> out;
        std::function<void(const std::shared_ptr<UIView>&)> look = [&](const std::shared_ptr<UIView>& view) {
            if (view->isHidden())
                return;
            if (auto text = std::dynamic_pointer_cast<JVMessageTextView>(view)) {
                CGRect b = text->bounds();
                for (double y = 1; y < b.size.height; y += 2)
                    for (double x = 1; x < b.size.width; x += 2)
                        if (text->linkAtPoint({ x, y }) == std::optional<std::string>(kJVMessageActionURL)) {
                            out.push_back(text->convertPoint_toView({ x + 2, y + 2 }, nullptr));
                            return;
                        }
            }
            for (const auto& sub : view->subviews())
                look(sub);
        };
        look(window);
        return out;
    }

    // A tap on the centre's tab icon; the pages slide on the test clock.
    bool tapTab(int tab)
    {
        bool tapped = UITestDriver::tapViewWithAccessibilityIdentifier("message_tab_" + std::to_string(tab)).has_value();
        settle();
        return tapped;
    }

    // Turns the shown time wheel of that identifier to "HH:mm", as a finger
    // would: the wheel's date, then its value-changed actions.
    bool turnWheel(const std::string& identifier, const std::string& hhmm)
    {
        auto wheel = std::dynamic_pointer_cast<UIDatePicker>(UITestDriver::findViewWithAccessibilityIdentifier(identifier));
        NSDateFormatter formatter;
        formatter.setDateFormat("HH:mm");
        auto date = formatter.dateFromString(hhmm);
        if (!wheel || !date)
            return false;
        wheel->setDate(*date);
        wheel->sendActionsForControlEvents(UIControlEventValueChanged);
        return true;
    }

    bool tapDetailLink(std::size_t index = 0)
    {
        auto links = detailLinks();
        return index < links.size() && UITestDriver::tapAtPoint(links[index]).has_value();
    }

};

