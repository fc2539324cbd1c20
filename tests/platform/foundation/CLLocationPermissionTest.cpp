// Asking to use the location while in use: only an undetermined status
// moves, to the machine's answer for the prompt it does not have, and the
// delegates hear the change. Asking for it at all times moves an
// undetermined status likewise, and "when in use" only to "always".
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/CLLocationManager.h"
#include "platform/foundation/Dispatch.h"
#include "tests/support/TestSupport.h"

namespace {

// Keeps each status in the order heard, so a repeated or surplus call shows up as well as a wrong
// one.
struct StatusRecorder : CLLocationManagerDelegate {
    std::vector<CLAuthorizationStatus> heard;
    void locationManager_didChangeAuthorizationStatus(CLLocationManager&, CLAuthorizationStatus status) override
    {
        heard.push_back(status);
    }
};

} // namespace

namespace {

using S = CLAuthorizationStatus;

// One request with its surroundings. An empty answer means the machine has none to give, and the
// status then stays as it was.
struct PromptCase {
    const char* name;
    S before;
    std::optional<S> answer;
    S after;
};

// Plays each case: the status before, the machine's answer, one request;
// the status after and what a delegate heard.
void playRequests(const std::vector<PromptCase>& cases, void (CLLocationManager::*request)(), int (*count)())
{
    auto clock = ManualClock::install();
    // The status and the prompt answer are static, so they are put back however the function is
    // left. Declared after the clock, this object is destroyed before it, and its last drain of
    // the run loop still runs on the manual clock.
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
        // A new delegate is first told the status it starts from. That news is drained and cleared
        // here, so what is heard later comes from the request alone.
        NSRunLoop::runUntilIdle();
        recorder->heard.clear();
        // The counter is static and runs on from case to case, so only its growth can be checked.
        int requests = count();
        ((*manager).*request)();
        NSRunLoop::runUntilIdle();
        // A request counts even when it moves nothing, as in the "already refused" row.
        EXPECT_EQ(count(), requests + 1);
        EXPECT_EQ(CLLocationManager::authorizationStatus(), c.after);
        // One call for a change and none otherwise: NotDetermined to Denied expects { Denied },
        // Denied to Denied expects an empty list.
        std::vector<S> expected;
        if (c.after != c.before)
            expected.push_back(c.after);
        EXPECT_EQ(recorder->heard, expected);
    }
}

} // namespace

TEST(CLLocationPermission, AWhenInUseRequestMovesOnlyAnUndeterminedStatusToTheMachinesAnswer)
{
    // A request for use only while in use gets no more than that: an answer of AuthorizedAlways
    // still ends as AuthorizedWhenInUse. A status already decided ignores the answer. The request
    // and its counter are passed as a pair, since playRequests expects that counter to grow by
    // one.
    playRequests({
                     { "answered when in use", S::NotDetermined, S::AuthorizedWhenInUse, S::AuthorizedWhenInUse },
                     { "would allow always", S::NotDetermined, S::AuthorizedAlways, S::AuthorizedWhenInUse },
                     { "answered no", S::NotDetermined, S::Denied, S::Denied },
                     { "no prompt, no answer", S::NotDetermined, std::nullopt, S::NotDetermined },
                     { "already always", S::AuthorizedAlways, S::AuthorizedWhenInUse, S::AuthorizedAlways },
                     { "already refused", S::Denied, S::AuthorizedWhenInUse, S::Denied },
                 },
        &CLLocationManager::requestWhenInUseAuthorization, &CLLocationManager::whenInUseRequestCount);
}

TEST(CLLocationPermission, AnAlwaysRequestMovesAnUndeterminedStatusAndRaisesWhenInUseOnlyToAlways)
{
    // From AuthorizedWhenInUse only the answer AuthorizedAlways has an effect; Denied does not
    // take away what was granted. Denied and Restricted stay put even when the answer would allow
    // everything.
    playRequests({
                     { "answered always", S::NotDetermined, S::AuthorizedAlways, S::AuthorizedAlways },
                     { "answered when in use", S::NotDetermined, S::AuthorizedWhenInUse, S::AuthorizedWhenInUse },
                     { "answered no", S::NotDetermined, S::Denied, S::Denied },
                     { "no prompt, no answer", S::NotDetermined, std::nullopt, S::NotDetermined },
                     { "when in use, raised", S::AuthorizedWhenInUse, S::AuthorizedAlways, S::AuthorizedAlways },
                     { "when in use, kept", S::AuthorizedWhenInUse, S::AuthorizedWhenInUse, S::AuthorizedWhenInUse },
                     { "when in use, not taken back", S::AuthorizedWhenInUse, S::Denied, S::AuthorizedWhenInUse },
                     { "already refused", S::Denied, S::AuthorizedAlways, S::Denied },
                     { "restricted", S::Restricted, S::AuthorizedAlways, S::Restricted },
                 },
        &CLLocationManager::requestAlwaysAuthorization, &CLLocationManager::alwaysRequestCount);
}
