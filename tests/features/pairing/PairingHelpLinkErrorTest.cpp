// A pairing help page whose address cannot be had: the business-domain
// service shows the error itself, so the page that asked shows nothing more.

#include <gtest/gtest.h>

#include "features/pairing/service/JVActivatorJumpH5Tool.h"
#include "foundation/domains/JVDomainPagePresenter.h"
#include "foundation/domains/JVDomainQueryProtocolImpl.h"
#include "foundation/domains/JVDomainQueryRequest.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "uikit/core/JXProgressUtils.h"
#include "tests/features/pairing/PairingScreenFixture.h"

namespace {

// Puts a recording presenter in place of the domain service's own one, asks for a pairing help
// page and counts how often the failure is reported. The fixture registers the service and hands
// it the recorder before the test, then takes the recorder out again afterwards. The cached
// address is dropped on both sides, so neither an earlier run nor this one can leave an answer
// behind.
class CountingPresenter : public JVDomainPagePresenter {
public:
    void showLoading() override {}
    void hideLoading() override {}
    void showError(const NSError& error) override { shown.push_back(error.localizedDescription()); }
    void openRoute(const std::string&, const Value&) override {}
    std::vector<std::string> shown;
};

class PairingHelpLinkErrorTest : public PairingScreenFixture {
protected:
    void SetUp() override
    {
        PairingScreenFixture::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so the result has to be
        // asked for before anything is built on it.
        if (HasFatalFailure())
            return;
        JVModuleManager::sharedInstance()->registService(
            JVDomainQueryProtocolImpl::kClassName, JVDomainQueryProtocol::kProtocolName);
        JVDomainQueryProtocolImpl::setPresenter(presenter);
        JVSLKVOperator::removeValueForKey(JVDomainQueryRequest::kURLCacheKey);
    }
    void TearDown() override
    {
        JVDomainQueryProtocolImpl::setPresenter(nullptr);
        JVSLKVOperator::removeValueForKey(JVDomainQueryRequest::kURLCacheKey);
        PairingScreenFixture::TearDown();
    }

    std::shared_ptr<CountingPresenter> presenter = std::make_shared<CountingPresenter>();
};

TEST_F(PairingHelpLinkErrorTest, ALinkThatCannotBeHadIsReportedOnce)
{
    // Nothing cached, and the link request reaches no cloud.
    JVActivatorJumpH5Tool::gotoH5(JVActivatorJumpH5Tool::Judge);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !presenter->shown.empty(); }, 20.0));
    // The wait above ends at the first report; settling gives a second one time to arrive before
    // the count.
    settle();
    EXPECT_EQ(presenter->shown.size(), 1u);
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "") << "shown a second time by the pairing page";
}

} // namespace
