#pragma once
// The login feature running as the app runs it: the local cloud and the SDK
// (AccountCloudFixture), the default brand's bundle with its texts (English)
// and pictures, the
// module framework with the login modules, a key window, and a small
// application service that shows the login screens when signed out and a
// plain "home_root" screen when signed in. Helpers tap and type through
// UITestDriver and wait for the cloud's answers.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/view/UIWindow.h"
#include "tests/sdk/base/account/AccountCloudFixture.h"
#include "tests/support/TestSupport.h"

class UIViewController;

class LoginFlowFixture : public AccountCloudFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the main queue and the clock in small steps until `done`
    // (network answers arrive in real time, and the clock stands while one
    // is on its way); false after 20 s.
    bool waitFor(const std::function<bool()>& done);
    // Lets animations and delayed work of `seconds` of the clock run.
    void settle(double seconds = 1.0);
    bool tap(const std::string& identifier);
    bool tapText(const std::string& text);
    bool type(const std::string& identifier, const std::string& text);
    bool openRoute(const std::string& route, const Value& params = Value::dict(), bool outside = false);
    std::shared_ptr<UIViewController> top() const;
    template<class T> std::shared_ptr<T> topAs() const { return std::dynamic_pointer_cast<T>(top()); }
    bool isHome() const;
    bool visible(const std::string& identifier) const;
    // The window-wide cover of a running request is on the key window.
    bool coverShown() const;
    // Signs in through the SDK (not the screens) and shows the signed-in root.
    void signInDirectly();
    void reloadRoot();

    testsupport::TempDir tmp;
    CloudAccount account;
    std::shared_ptr<UIWindow> window;

private:
    std::vector<std::filesystem::path> m_savedPicturePaths;
};
