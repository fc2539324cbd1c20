#pragma once
// A fresh module framework per test: a temporary main bundle holding the
// module list under test, a temporary data root for the user defaults, and
// an event log that test modules write to, so a test can check the order in
// which the framework called them.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace moduletest {

struct BundleOptions {
    bool enableException { false };
    bool appExtension { false };
};

// Events in the order they were recorded, from any thread.
void record(std::string event);
std::vector<std::string> events();
void clearEvents();
// Index of `event` in the log, or -1.
long indexOf(const std::string& event);

std::string fixture(const std::string& name);

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the main bundle: config_modules.json with `config` (none when
    // nullptr) and an Info.plist with `options`.
    void makeBundle(const char* config, BundleOptions options = {});
    void makeBundleFromFixture(const std::string& name, BundleOptions options = {});

    testsupport::TempDir m_dir;
};

} // namespace moduletest
