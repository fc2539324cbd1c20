/*
 * Puts a recording host between the code under test and the local cloud: API calls are forwarded
 * to the SDK request object, while events are kept in a list that tests can query. Environment and
 * region are plain settings that a test changes midway, and the host reports the new value at its
 * next query. One mutex guards these settings and the event list. Set-up starts the base cloud
 * first, then switches the data root and installs the host; tear-down undoes this in reverse,
 * after draining the run loop.
 */
#pragma once
// A local cloud and the SDK set up for it (ApiCloudFixture), a request host
// that sends the foundation's cloud calls through JarvoSmartRequest as the
// app's host does, and a data root of the test's own.

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/log/JVLogLibraryHost.h"
#include "platform/foundation/ProcessInfo.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/support/TestSupport.h"

class CloudRequestHost : public JVLogLibraryHost {
public:
    void requestWithApiName(const std::string& apiName, const Value& postData, const std::string& version,
        Success success, Failure failure) override
    {
        m_request->requestWithApiName(apiName, postData, version, std::move(success), std::move(failure));
    }
    std::string appKey() const override { return {}; }
    std::string gitCommitHash() const override { return {}; }
    std::optional<std::string> userId() const override { return std::nullopt; }
    std::optional<std::string> userName() const override { return std::nullopt; }
    void sendEvent(const std::string& eventId, const Value& attributes) override
    {
        std::lock_guard guard(m_lock);
        m_events.emplace_back(eventId, attributes);
    }
    std::int64_t sdkEnvironment() const override
    {
        std::lock_guard guard(m_lock);
        return m_env;
    }
    std::optional<std::string> regionCode() const override
    {
        std::lock_guard guard(m_lock);
        return m_region;
    }

    void setEnvironment(std::int64_t env)
    {
        std::lock_guard guard(m_lock);
        m_env = env;
    }
    void setRegion(std::optional<std::string> region)
    {
        std::lock_guard guard(m_lock);
        m_region = std::move(region);
    }
    // Copies the attributes of the matching events in the order they were sent, so the caller can
    // inspect them after the lock is released.
    std::vector<Value> events(const std::string& eventId) const
    {
        std::lock_guard guard(m_lock);
        std::vector<Value> out;
        for (const auto& [id, attributes] : m_events)
            if (id == eventId)
                out.push_back(attributes);
        return out;
    }

private:
    std::shared_ptr<JarvoSmartRequest> m_request { std::make_shared<JarvoSmartRequest>() };
    mutable std::mutex m_lock;
    std::vector<std::pair<std::string, Value>> m_events;
    // The config hub tests find the store under JVConfigHub_release with 2 and under
    // JVConfigHub_daily with 0.
    std::int64_t m_env { 2 };
    std::optional<std::string> m_region;
};

class CloudHostFixture : public ApiCloudFixture {
protected:
    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        m_previousRoot = ProcessInfo::processInfo()->dataRoot();
        ProcessInfo::processInfo()->setDataRoot(m_root.path().string());
        JVLogLibraryHost::install(host);
    }

    void TearDown() override
    {
        // Work still queued on the main loop runs here, while the host and the temporary root are
        // still in place.
        NSRunLoop::runUntilIdle();
        JVLogLibraryHost::install(nullptr);
        ProcessInfo::processInfo()->setDataRoot(m_previousRoot);
        ApiCloudFixture::TearDown();
    }

    std::shared_ptr<CloudRequestHost> host { std::make_shared<CloudRequestHost>() };

private:
    testsupport::TempDir m_root;
    std::string m_previousRoot;
};
