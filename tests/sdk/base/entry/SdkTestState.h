#pragma once
// A clean SDK for one test: its own data root (user defaults, app group),
// default settings, no session, no SIM, a locale without a country, and the
// main bundle the test program started with. Everything comes back when
// the object goes away.
//
//   SdkTestState state;
//   state.setSimCountry("cn");
//   EXPECT_EQ(JVEnvConfig::regionCode(), "AY");
//
// Header-only, so each test program of sdk/base can use it.

#include <memory>
#include <string>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/ManualReachabilitySource.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/Reachability.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/base/settings/JVSDKStorageKeys.h"
#include "tests/support/TestSupport.h"

class SdkTestState {
public:
    SdkTestState()
        : m_previousRoot(ProcessInfo::processInfo()->dataRoot())
        , m_previousSource(Reachability::source())
        , m_previousBundle(NSBundle::mainBundle())
    {
        ProcessInfo::processInfo()->setDataRoot(m_root.path().string());
        NSUserDefaults::resetStandardUserDefaults();
        NSLocale::setCurrentLocaleIdentifier("en");
        Reachability::setSource(m_network);
        JVEnvConfig::sharedInstance()->reset();
        JarvoSmartSDK::sharedInstance()->reset();
        JVSDKStorageKeys::reset();
        JarvoUser::resetInstance();
        NSRunLoop::runUntilIdle();
    }

    ~SdkTestState()
    {
        NSRunLoop::runUntilIdle();
        NSBundle::setMainBundle(m_previousBundle);
        JVEnvConfig::sharedInstance()->reset();
        JarvoSmartSDK::sharedInstance()->reset();
        JVSDKStorageKeys::reset();
        Reachability::setSource(m_previousSource);
        NSLocale::setCurrentLocaleIdentifier(std::nullopt);
        NSUserDefaults::resetStandardUserDefaults();
        ProcessInfo::processInfo()->setDataRoot(m_previousRoot);
    }

    SdkTestState(const SdkTestState&) = delete;
    SdkTestState& operator=(const SdkTestState&) = delete;

    const testsupport::TempDir& root() const { return m_root; }

    // The SIM carrier's country, lower-case as the radio reports it.
    void setSimCountry(std::string iso)
    {
        NetworkState state = NetworkState::viaWWAN();
        state.carrierISOCountryCode = std::move(iso);
        m_network->setState(state);
    }

    // Makes the main bundle a fresh folder with this Info.plist content
    // (XML dictionary body) and switches the standard defaults to it.
    void useMainBundle(const std::string& name, const std::string& infoPlistBody)
    {
        auto folder = m_root / ("bundles/" + name);
        testsupport::writeFile(folder / "Info.plist",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + infoPlistBody
                + "</dict></plist>\n");
        NSBundle::setMainBundle(NSBundle::bundleWithPath(folder.string()));
        NSUserDefaults::resetStandardUserDefaults();
    }

private:
    testsupport::TempDir m_root;
    std::string m_previousRoot;
    std::shared_ptr<ReachabilitySource> m_previousSource;
    std::shared_ptr<NSBundle> m_previousBundle;
    std::shared_ptr<ManualReachabilitySource> m_network { std::make_shared<ManualReachabilitySource>() };
};
