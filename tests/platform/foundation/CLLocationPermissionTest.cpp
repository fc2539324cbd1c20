// Asking to use the location while in use: only an undetermined status
// moves, to the machine's answer for the prompt it does not have, and the
// delegates hear the change.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/CLLocationManager.h"
#include "platform/foundation/Dispatch.h"
#include "tests/support/TestSupport.h"

namespace {

struct StatusRecorder : CLLocationManagerDelegate {
    std::vector<CLAuthorizationStatus> heard;
    void locationManager_didChangeAuthorizationStatus(CLLocationManager&, CLAuthorizationStatus status) override
    {
        heard.push_back(status);
    }
};

} // namespace

TEST(CLLocationPermission, AWhenInUseRequestMovesOnlyAnUndeterminedStatusToTheMachinesAnswer)
{
    using S = CLAuthorizationStatus;
    struct Case {
        const char* name;
        S before;
        std::optional<S> answer;
        S after;
    } cases[] = {
        { "answered when in use", S::NotDetermined, S::AuthorizedWhenInUse, S::AuthorizedWhenInUse },
        { "answered no", S::NotDetermined, S::Denied, S::Denied },
        { "no prompt, no answer", S::NotDetermined, std::nullopt, S::NotDetermined },
        { "already always", S::AuthorizedAlways, S::AuthorizedWhenInUse, S::AuthorizedAlways },
        { "already refused", S::Denied, S::AuthorizedWhenInUse, S::Denied },
    };
    auto clock = ManualClock::install();
    struct Reset {
        ~Reset()
        {
            CLLocationManager::setPromptAnswer(std::nullopt);
            CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::NotDetermined);
            NSRunLoop::runUntilIdle();
        }
    } reset;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CLLocationManager::setAuthorizationStatus(c.before);
        CLLocationManager::setPromptAnswer(c.answer);
        auto manager = std::make_shared<CLLocationManager>();
        auto recorder = std::make_shared<StatusRecorder>();
        manager->setDelegate(recorder);
        NSRunLoop::runUntilIdle();
        recorder->heard.clear();
        int requests = CLLocationManager::whenInUseRequestCount();
        manager->requestWhenInUseAuthorization();
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(CLLocationManager::whenInUseRequestCount(), requests + 1);
        EXPECT_EQ(CLLocationManager::authorizationStatus(), c.after);
        std::vector<S> expected;
        if (c.after != c.before)
            expected.push_back(c.after);
        EXPECT_EQ(recorder->heard, expected);
    }
}
