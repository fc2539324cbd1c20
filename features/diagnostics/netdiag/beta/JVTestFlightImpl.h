#pragma once
// JVTestFlightImpl: invites the user to the app's public beta when the
// cloud says one is open for this app and version, and a local rule says
// now is the moment: the third check of a calendar day, and not within
// four days of the user declining. The counters live in the key-value
// store. The join address opens only when it is https.
//
//   auto beta = JVModule::serviceOfProtocol<JVTestFlightProtocol>();
//   beta->checkIfShowTestFlightDialog();
//
// Every cloud call ends in exactly one of its blocks.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "modulekit/services/JVTestFlightProtocol.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSObject.h"

class JarvoSmartRequest;

class JVTestFlightImpl : public NSObject,
                         public JVTestFlightProtocol,
                         public JVModuleServiceRegisterProtocol {
    JV_CLASS(JVTestFlightImpl, NSObject)
public:
    static constexpr const char* kCountKey = "kJVTestflightKey";
    static constexpr const char* kTimeKey = "kJVTestflightTimeKey";
    static constexpr const char* kCancelKey = "kJVTestflightCancel";
    static constexpr double kPauseSeconds = 345'600; // four days

    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;

    void checkIfShowTestFlightDialog() override;
    bool canShowTestFlightDialog() override;
    void showTestFlightDialog() override;
    bool cacheCanShowTestFlight() const override { return m_cacheCanShowTestFlight; }
    void setCacheCanShowTestFlight(bool value) override { m_cacheCanShowTestFlight = value; }

    void requestNeedShowTestFlightWithCallback(std::function<void(bool isFlight, const std::string& address)> callback,
        std::function<void(const NSError&)> failure);
    const std::string& address() const { return m_address; }

    static bool isTodayWithDate(double secondsSince1970);
    // More than four days away, either way.
    static bool isTenDayWithDate(double secondsSince1970);

private:
    std::shared_ptr<JarvoSmartRequest> m_request;
    std::string m_address;
    bool m_cacheCanShowTestFlight { false };
};
