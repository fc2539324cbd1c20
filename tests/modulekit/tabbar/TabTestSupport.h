#pragma once
// A fresh module framework per tab test: a temporary main bundle with the
// module list (and any other files) under test, a data root for the user
// defaults, the platform clock held still, and a key window to show the
// tab bar in.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/foundation/Dispatch.h"
#include "tests/support/TestSupport.h"

class UIWindow;

namespace tabtest {

class TabFrameworkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the main bundle with config_modules.json (none when null), the
    // other files by name, and an Info.plist.
    void makeBundle(const char* modules, const std::map<std::string, std::string>& files = {}, bool enableException = false);
    std::filesystem::path bundlePath() const { return m_bundle; }

    testsupport::TempDir m_dir;
    std::shared_ptr<ManualClock> m_clock;
    std::shared_ptr<UIWindow> m_window;
    std::filesystem::path m_bundle;
};

} // namespace tabtest
