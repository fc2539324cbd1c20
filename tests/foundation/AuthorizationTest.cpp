/*
 * Sets the simulated system's location and cellular permissions and checks what the authorization
 * helpers make of them. The settings are static and shared by the process, so the fixture puts
 * them back after each test. Location is judged in two ways: a yes-or-no answer that combines the
 * services switch with the app's status, and the raw status by itself.
 */
#include <gtest/gtest.h>

#include "foundation/helpers/JVAuthorizationManager.h"
#include "platform/foundation/CLLocationManager.h"
#include "platform/foundation/CTCellularData.h"

namespace {

class AuthorizationTest : public ::testing::Test {
protected:
    // Without this, a denied or restricted state would leak into whichever test runs next in the
    // same process.
    void TearDown() override
    {
        CLLocationManager::setLocationServicesEnabled(true);
        CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::NotDetermined);
        CTCellularData::setSystemRestrictedState(CTCellularDataRestrictedState::NotRestricted);
    }
};

TEST_F(AuthorizationTest, LocationAvailabilityFollowsServicesAndStatus)
{
    struct Case {
        bool servicesOn;
        CLAuthorizationStatus status;
        bool available;
    };
    // Undecided counts as available, since the user can still be asked. With services off even
    // AuthorizedAlways is unavailable.
    const Case cases[] = {
        { true, CLAuthorizationStatus::NotDetermined, true },
        { true, CLAuthorizationStatus::AuthorizedWhenInUse, true },
        { true, CLAuthorizationStatus::AuthorizedAlways, true },
        { true, CLAuthorizationStatus::Denied, false },
        { true, CLAuthorizationStatus::Restricted, false },
        { false, CLAuthorizationStatus::AuthorizedAlways, false },
        { false, CLAuthorizationStatus::NotDetermined, false },
    };
    for (const auto& c : cases) {
        CLLocationManager::setLocationServicesEnabled(c.servicesOn);
        CLLocationManager::setAuthorizationStatus(c.status);
        EXPECT_EQ(JV_AuthorizationLocationAvailable(), c.available)
            << "services " << c.servicesOn << " status " << static_cast<int>(c.status);
        // The raw status ignores the services switch: with services off and AuthorizedAlways set,
        // availability is false but the status still reads AuthorizedAlways.
        EXPECT_EQ(JVAuthorizationManager::locationAuthorizationStatus(), static_cast<int32_t>(c.status));
    }
}

TEST_F(AuthorizationTest, CellularStateAndSharedInstance)
{
    // Nothing has been set in this test, so this reads the unrestricted state, reported as 2;
    // restricted is reported as 1.
    EXPECT_EQ(JVAuthorizationManager::cellularDataAuthorizationStatus(), 2u);
    CTCellularData::setSystemRestrictedState(CTCellularDataRestrictedState::Restricted);
    EXPECT_EQ(JVAuthorizationManager::cellularDataAuthorizationStatus(), 1u);
    auto first = JVAuthorizationManager::shareInstance();
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(first, JVAuthorizationManager::shareInstance());
}

}
