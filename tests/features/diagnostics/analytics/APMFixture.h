#pragma once
// The APM on a sandbox of its own and the manual clock: the store opens in
// a temporary data root under its installation key, the core is reset
// between tests, and uploads go to a stub that records what it is given
// and answers as the test says.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/diagnostics/analytics/JVAPM.h"
#include "features/diagnostics/analytics/JVAPMLocalService.h"
#include "features/diagnostics/analytics/JVAPMRemoteService.h"
#include "features/diagnostics/analytics/JVAPMStore.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/ProcessInfo.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/TestSupport.h"

// Stops the APM and forgets its state, its upload and its open store.
inline void resetAnalytics()
{
    JVAPM::resetForTesting();
    // Work a test left under way (an HTTP-DNS query that answers late
    // reports itself as an event) lands now, while nobody records events,
    // instead of in the next test's store.
    testsupport::settleWork(3.0);
    JVAPMLocalService::defaultService().discardUnfinishedModels();
    JVAPMRemoteService::resetForTesting();
    JVAPMStore::resetShared();
}

class APMFixture : public ::testing::Test {
protected:
    using Table = JVAPMStore::Table;

    struct Upload {
        std::vector<JVAPMModel> models;
        JVAPMHook::UploadCompletion completion;
    };

    void SetUp() override
    {
        clock = ManualClock::install(1'700'000'000.0);
        previousRoot = ProcessInfo::processInfo()->dataRoot();
        ProcessInfo::processInfo()->setDataRoot((dir / "root").string());
        resetAPM();
    }

    void TearDown() override
    {
        resetAPM();
        ProcessInfo::processInfo()->setDataRoot(previousRoot);
    }

    static void resetAPM() { resetAnalytics(); }

    // Starts the APM with the stub upload; `answer` decides each upload's
    // outcome at once, or holds it when it returns nullopt.
    void startWithStub()
    {
        auto uploads = this->uploads;
        auto answer = this->answer;
        JVAPM::hook().setUpload([uploads, answer](const std::vector<JVAPMModel>& models, JVAPMHook::UploadCompletion done) {
            uploads->push_back(Upload { models, done });
            if (auto outcome = (*answer)(); outcome)
                done(Value(true), outcome->ok ? std::nullopt : std::optional<NSError>(NSError("test", 1, "refused")));
        });
        JVAPM::start();
        settle();
    }

    struct Outcome {
        bool ok;
    };

    static void settle() { JVAPM::waitUntilIdle(); }

    static std::shared_ptr<JVAPMStore> store() { return JVAPMStore::shared(); }

    std::vector<std::string> stored(Table table)
    {
        std::vector<std::string> names;
        for (const auto& m : store()->all(table))
            names.push_back(m.eventTag.empty() ? m.event : m.event + "/" + m.eventTag);
        return names;
    }

    testsupport::TempDir dir;
    std::string previousRoot;
    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<std::vector<Upload>> uploads { std::make_shared<std::vector<Upload>>() };
    std::shared_ptr<std::function<std::optional<Outcome>()>> answer {
        std::make_shared<std::function<std::optional<Outcome>()>>([] { return std::optional<Outcome>(Outcome { true }); })
    };
};
