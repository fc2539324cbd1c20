// The privacy consent, the user notices after sign-in and the four
// feedback screens against the local cloud: agree, refuse, read again,
// leave the app (defaults written first) and close the account; feedback
// sent from the type list and from the route, the cloud's reply drawn on
// the service's side, refusals of empty, long and keyless input and of
// outside routes, and a failed send that keeps the text.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include "features/settings/feedback/FeedbackGroupViewController.h"
#include "features/settings/feedback/FeedbackListViewController.h"
#include "platform/uikit/controls/UIImageView.h"
#include "features/settings/feedback/FeedbackViewController.h"
#include "features/settings/feedback/JVFeedbackNotifications.h"
#include "features/settings/JVSettingsStyle.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIViewJVEmptyView.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "features/settings/privacy/JVUserNoticeUtil.h"
#include "features/settings/privacy/JVUserNoticeView.h"
#include "foundation/domains/JVDomainPagePresenter.h"
#include "foundation/domains/JVDomainQueryProtocolImpl.h"
#include "modulekit/JVModuleLoginNotifyProtocol.h"
#include "modulekit/services/JVFeedBackProtocol.h"
#include "modulekit/services/JVPrivacyAndServiceModuleProtocol.h"
#include "tests/features/settings/SettingsScreenFixture.h"
#include "tests/support/SelfChild.h"
#include "tests/support/VirtualDisplay.h"
#include "tools/cloud/CloudFault.h"
#include "tools/cloud/CloudFeedbackCalls.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/webkit/WKWebView.h"
#include "platform/uikit/testing/UIJourneyTargets.h"
#include "uikit/controls/JVTextView.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"

namespace {

// Keeps the pages the domain service would open.
class RecordedPages : public JVDomainPagePresenter {
public:
    void showLoading() override { }
    void hideLoading() override { }
    void showError(const NSError&) override { }
    // Records the route instead of opening it, so a test can check the address and the parameters
    // with no page on the screen.
    void openRoute(const std::string& url, const Value& params) override { opened.push_back({ url, params }); }
    std::vector<std::pair<std::string, Value>> opened;
};

// Drives the consent and the notices. A test puts a notice on the cloud, signedIn makes the app
// fetch it, and the taps are judged by what the screen shows and by the confirmations the cloud
// has recorded.
class PrivacyScreens : public SettingsScreenFixture {
protected:
    void TearDown() override
    {
        // The notice is withdrawn while the cloud still exists, before the base class tears down.
        CloudSettingsCalls::setNotice(*cloud, "", Value());
        SettingsScreenFixture::TearDown();
    }

    // Type 1 asks for agreement and has an agree and a disagree button. Type 2 only informs and
    // has one button that confirms. The id is what the cloud gets back in the confirmation.
    void setNotice(int type, std::int64_t id = 7)
    {
        CloudSettingsCalls::setNotice(*cloud, "", Value::dict({ { "id", id }, { "type", type }, { "title", "Privacy notice" },
            { "content", cloud->url("/pages/notice") }, { "buttonText", "Got it" } }));
    }

    // The sign-in notify, as the login module sends it.
    void signedIn()
    {
        // The count is taken before the notification, so an earlier sign-in's request cannot end
        // the wait. After this the answer has come and the screen has settled, which lets a test
        // check that nothing is shown. A failed ASSERT in here leaves this helper but not the
        // calling test.
        std::size_t before = cloud->receivedCount("jarvo.m.notice.new.get");
        JVModule::notifyService()->triggerNotify_withUserInfo(JVModuleLoginNotifyProtocol::kUserDidLoginSuccess, Value());
        ASSERT_TRUE(arrived([&] { return cloud->receivedCount("jarvo.m.notice.new.get") > before; }));
        ASSERT_TRUE(callsAnswered());
        settle();
    }

    std::size_t confirmations() { return CloudSettingsCalls::confirmations(*cloud).size(); }

    // True when the tap sent the confirm call and the cloud then recorded one more confirmation
    // than before. The count is read before the tap, as the record may be there by the time the
    // call returns.
    bool confirmedAfterTap(const std::string& identifier)
    {
        std::size_t before = confirmations();
        return tapSending(identifier, "jarvo.m.notice.user.confirm")
            && arrived([&] { return confirmations() > before; });
    }
};

TEST_F(PrivacyScreens, ConsentAgreeRunsTheBlockDisagreeOnlyCloses)
{
    auto privacy = JVModule::serviceOfProtocol<JVPrivacyAndServiceModuleProtocol>();
    ASSERT_TRUE(privacy);
    int agreed = 0;
    // The block counts its runs, so the test tells "not run" (0) from "run once" (1) across both
    // presentations.
    privacy->presentPrivacyAgreementVC([&] { ++agreed; });
    settle();
    ASSERT_TRUE(showsId("privacy_agree"));
    EXPECT_TRUE(showsId("privacy_info"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "consent"));
    ASSERT_TRUE(tapId("privacy_disagree"));
    EXPECT_EQ(agreed, 0);
    EXPECT_FALSE(showsId("privacy_agree"));
    // Disagreeing closed the first consent, so it has to be presented again before agree can be
    // tapped.
    privacy->presentPrivacyAgreementVC([&] { ++agreed; });
    settle();
    ASSERT_TRUE(tapId("privacy_agree"));
    EXPECT_EQ(agreed, 1);
}

// The policy link inside the consent opens the privacy page; the consent
// stays for the answer.
TEST_F(PrivacyScreens, TheConsentsLinkOpensThePolicyAndTheConsentStays)
{
    auto before = JVDomainQueryProtocolImpl::presenter();
    auto pages = std::make_shared<RecordedPages>();
    JVDomainQueryProtocolImpl::setPresenter(pages);
    // Puts the former presenter back when the test ends, also when a failed ASSERT returns early.
    // Otherwise later tests would go on sending their pages to this recorder.
    struct Restore {
        std::shared_ptr<JVDomainPagePresenter> presenter;
        ~Restore() { JVDomainQueryProtocolImpl::setPresenter(presenter); }
    } restore { before };
    auto privacy = JVModule::serviceOfProtocol<JVPrivacyAndServiceModuleProtocol>();
    ASSERT_TRUE(privacy);
    int agreed = 0;
    privacy->presentPrivacyAgreementVC([&] { ++agreed; });
    settle();
    ASSERT_TRUE(tapId("privacy_info"));
    ASSERT_TRUE(until([&] { return !pages->opened.empty(); }));
    // Only the path is compared, which leaves the host in front of it open.
    EXPECT_NE(pages->opened[0].first.find("/pages/privacy"), std::string::npos) << pages->opened[0].first;
    EXPECT_EQ(pages->opened[0].second["jv_navTitle"], Value(jv_localized("login_privacy_title")));
    EXPECT_TRUE(showsId("privacy_agree")) << "the consent is still there";
    EXPECT_EQ(agreed, 0);
    // The consent is closed by hand, since the link left it on the screen.
    ASSERT_TRUE(tapId("privacy_disagree"));
}

TEST_F(PrivacyScreens, NoNoticeNothingShown)
{
    signedIn();
    EXPECT_FALSE(shows("Privacy notice"));
    // Checked besides the text, so a notice view that exists without its title showing would be
    // caught too.
    EXPECT_FALSE(JVUserNoticeUtil::sharedInstance()->noticeView());
}

TEST_F(PrivacyScreens, AgreeConfirmsOnce)
{
    setNotice(1);
    signedIn();
    ASSERT_TRUE(shows("Privacy notice"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "notice"));
    ASSERT_TRUE(confirmedAfterTap("notice_agree"));
    auto confirmed = CloudSettingsCalls::confirmations(*cloud);
    ASSERT_EQ(confirmed.size(), 1u);
    // The signed-in user and the id 7 that setNotice gives by default.
    EXPECT_EQ(confirmed[0], std::make_pair(std::string("uid-1"), std::int64_t(7)));
    EXPECT_FALSE(shows("Please note"));
    // A second sign-in asks the cloud again, so the notice's absence is the cloud's answer and not
    // a memory kept in the app.
    signedIn();
    EXPECT_FALSE(shows("Privacy notice")) << "the cloud holds it no longer";
}

TEST_F(PrivacyScreens, RefuseThenReadAgainThenAgree)
{
    setNotice(1);
    signedIn();
    ASSERT_TRUE(tapId("notice_disagree"));
    ASSERT_TRUE(shows("Please note"));
    // Refusing opens the second confirmation and tells the cloud nothing. The same holds until the
    // user agrees.
    EXPECT_EQ(confirmations(), 0u);
    ASSERT_TRUE(tapId("notice_again"));
    EXPECT_FALSE(shows("Please note"));
    ASSERT_TRUE(shows("Privacy notice"));
    ASSERT_TRUE(confirmedAfterTap("notice_agree"));
    // The detour through refusal and a second reading still ends in a single confirmation.
    EXPECT_EQ(confirmations(), 1u);
}

TEST_F(PrivacyScreens, LeavingTheAppWritesWhatItKeepsFirst)
{
    setNotice(1);
    signedIn();
    ASSERT_TRUE(tapId("notice_disagree"));
    bool ended = false;
    bool storedAtEnd = false;
    JVSLKVOperator::setStringValue_forKey(Value("kept"), "settings_exit_probe");
    // The terminator runs at the moment the app would end, and reads the probe value there. That
    // ties the check to the state at the exit rather than to a later one.
    JVUserNoticeUtil::sharedInstance()->setTerminatorForTesting([&] {
        ended = true;
        storedAtEnd = JVSLKVOperator::stringValueForKey("settings_exit_probe").stringValue() == "kept";
    });
    ASSERT_TRUE(tapId("notice_exit_app"));
    EXPECT_TRUE(ended);
    EXPECT_TRUE(storedAtEnd);
    // Leaving the app is not an agreement, so the cloud has recorded none.
    EXPECT_EQ(confirmations(), 0u);
    JVSLKVOperator::removeValueForKey("settings_exit_probe");
}

TEST_F(PrivacyScreens, TerminateLooksUpThePageAndTheSecondConfirmationStays)
{
    setNotice(1);
    signedIn();
    ASSERT_TRUE(tapId("notice_disagree"));
    settle();
    // Counted before the tap, so the wait below ends on the lookup that this tap causes.
    std::size_t before = cloud->receivedCount("jarvo.m.app.domain.query");
    ASSERT_TRUE(tapId("notice_terminate"));
    ASSERT_TRUE(arrived([&] { return cloud->receivedCount("jarvo.m.app.domain.query") > before; }));
    ASSERT_TRUE(callsAnswered());
    settle();
    EXPECT_TRUE(shows("Please note")) << "stays beneath whatever opens";
    EXPECT_FALSE(shows("Loading…"));

    // A log-out closes the second confirmation.
    JVModule::notifyService()->triggerNotify_withUserInfo(JVModuleLoginNotifyProtocol::kUserDidForcedLogOut, Value());
    // The forced log-out reaches the notice code by the same notification service that signedIn
    // uses.
    settle();
    EXPECT_FALSE(shows("Please note"));
    EXPECT_FALSE(JVUserNoticeUtil::sharedInstance()->tipsAlertView());
}

// Closing the account when its page cannot be looked up: the spinner goes
// and the second confirmation stays for another choice.
TEST_F(PrivacyScreens, TerminateWithoutItsPageKeepsTheSecondConfirmation)
{
    setNotice(1);
    signedIn();
    ASSERT_TRUE(tapId("notice_disagree"));
    settle();
    // The lookup itself reaches the cloud and is answered with an error, so the test covers a
    // refused lookup and not a lost connection.
    cloud->injectFault(CloudFault::serverError("jarvo.m.app.domain.query", "SYSTEM_ERROR", "no domains today"));
    std::size_t before = cloud->receivedCount("jarvo.m.app.domain.query");
    // Remembered before the tap, so the test can show that the same screen is still on top after
    // the failed lookup.
    auto shownBefore = JV_TopViewController();
    ASSERT_TRUE(tapId("notice_terminate"));
    ASSERT_TRUE(arrived([&] { return cloud->receivedCount("jarvo.m.app.domain.query") > before; }));
    ASSERT_TRUE(callsAnswered());
    settle();
    EXPECT_FALSE(JVProgressHUD::HUDForView(JXProgressUtils::getKeyWindow())) << "the spinner went";
    EXPECT_TRUE(JVUserNoticeUtil::sharedInstance()->tipsAlertView());
    EXPECT_TRUE(showsId("notice_terminate")) << "the second confirmation stays";
    EXPECT_EQ(JV_TopViewController(), shownBefore) << "no page was presented";
    cloud->clearFaults();
}

TEST_F(PrivacyScreens, AnInformingNoticeHasOneButtonThatConfirms)
{
    // Id 9 instead of the default 7, so the check at the end proves that the notice's own id was
    // sent.
    setNotice(2, 9);
    signedIn();
    ASSERT_TRUE(shows("Got it"));
    EXPECT_FALSE(showsId("notice_disagree"));
    ASSERT_TRUE(confirmedAfterTap("notice_confirm"));
    EXPECT_EQ(CloudSettingsCalls::confirmations(*cloud).back().second, 9);
}

// The notice's page shows a spinner while it loads; it goes when the page
// has come, or when it could not come.
// The page needs a display, so a child of this program on its own virtual
// display runs it: the other screens here stay without a web engine.
TEST_F(PrivacyScreens, DISABLED_NoticePageOnADisplay)
{
    ASSERT_TRUE(testsupport::startVirtualDisplay()) << "Xvfb is needed";
    // The cloud serves its pages with its own certificate authority, which the web engine has to
    // accept before it will load them over HTTPS.
    WKWebView::setTrustedAuthorityPEM(cloud->caCertificatePem());
    // Two ways for the page load to end. Hold keeps the request waiting, so the spinner can be
    // seen, and then lets the page come. DropConnection cuts the request, so the page cannot come
    // at all.
    struct Case {
        CloudFault::Kind page;
        bool release;
    } cases[] = { { CloudFault::Kind::Hold, true }, { CloudFault::Kind::DropConnection, false } };
    for (const auto& c : cases) {
        cloud->injectFault(CloudFault::make("/pages/notice", c.page));
        // The web engine reaches the cloud by a name of this machine's own.
        CloudSettingsCalls::setNotice(*cloud, "", Value::dict({ { "id", 11 }, { "type", 2 }, { "title", "Privacy notice" },
            { "content", cloud->url("/pages/notice", "localhost") }, { "buttonText", "Got it" } }));
        signedIn();
        auto view = JVUserNoticeUtil::sharedInstance()->noticeView();
        ASSERT_TRUE(view);
        auto page = std::dynamic_pointer_cast<WKWebView>(view->contentView());
        ASSERT_TRUE(page) << "the notice shows its page";
        if (c.release) {
            // One held request means that the engine has asked and is waiting, so the spinner is
            // looked for at a moment when the load cannot finish by itself.
            ASSERT_TRUE(until([&] { return cloud->heldCount() == 1; }));
            EXPECT_TRUE(JVProgressHUD::HUDForView(page)) << "spinning while the page is held";
            cloud->releaseHeld();
        }
        // Both ends matter: the load has stopped and the spinner has gone. The dropped case has no
        // check for the spinner itself, as the failure may come too quickly to see it.
        ASSERT_TRUE(until([&] { return !page->isLoading() && !JVProgressHUD::HUDForView(page); }));
        // The notice is closed so that the next round's sign-in starts without it.
        view->alert()->dismiss();
        settle();
        cloud->clearFaults();
    }
}

// Runs the disabled test above by its full name in a child process and judges it by the exit
// status.
TEST(PrivacyNoticePage, SpinsWhileItLoads)
{
    int status = testsupport::runSelf("PrivacyScreens.DISABLED_NoticePageOnADisplay");
    // A child ended by a signal has no exit code to read, so a normal exit is required first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(PrivacyScreens, ANoticeWithAPageThatIsNotHttpsShowsNoPage)
{
    // The content is a script address instead of an HTTPS one. The notice must still appear with
    // its title, and the address must not turn up as text in place of the page.
    CloudSettingsCalls::setNotice(*cloud, "", Value::dict({ { "id", 3 }, { "type", 2 }, { "title", "Odd notice" },
        { "content", "javascript:alert(1)" }, { "buttonText", "OK" } }));
    signedIn();
    ASSERT_TRUE(shows("Odd notice"));
    auto view = JVUserNoticeUtil::sharedInstance()->noticeView();
    ASSERT_TRUE(view);
    EXPECT_FALSE(shows("javascript:alert(1)"));
}

// Runs the feedback screens against the cloud's own feedback store. Each test starts with one
// thread, "app" with topic 1, that holds one message from the service.
class FeedbackScreens : public SettingsScreenFixture {
protected:
    void SetUp() override
    {
        SettingsScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Dated an hour back, so the welcome is older than whatever a test sends and comes first
        // in the talk list.
        cloud->feedback().addReply("uid-1", "app", 1, "Welcome! Write to us here.", clock->wallNow() - 3600);
    }

    // Types into the compose screen's description.
    void typeDescription(const std::string& text)
    {
        // The compose screen has to be on top already. Text goes in through the driver, as typed
        // keys, so the box needs the focus first.
        auto compose = top<FeedbackViewController>();
        ASSERT_TRUE(compose);
        compose->textView()->becomeFirstResponder();
        ASSERT_TRUE(UITestDriver::typeText(text));
        // Done typing: the keyboard goes down, as when the user taps Return.
        compose->textView()->resignFirstResponder();
        settle();
    }
};

TEST_F(FeedbackScreens, NewThreadFromTheTypeListEndsInItsTalkList)
{
    ASSERT_TRUE(open("helpAndFeedBack"));
    auto threads = top<FeedbackGroupViewController>();
    ASSERT_TRUE(threads);
    // The one thread is the welcome from SetUp.
    ASSERT_TRUE(until([&] { return threads->threads().size() == 1; }));
    settle();
    EXPECT_TRUE(shows("Welcome! Write to us here."));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "feedback_threads"));

    ASSERT_TRUE(tapId("feedback_add"));
    auto types = top<FeedbackTypeViewController>();
    ASSERT_TRUE(types);
    ASSERT_TRUE(until([&] { return !types->dataSource().empty(); }));
    settle();
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "feedback_types"));
    // The "App" section's title reads as its one row: a tap naming "App"
    // lands on the row, the title taking no touches.
    auto named = UIJourneyTargets::shown("App");
    ASSERT_TRUE(named);
    bool inRow = false;
    // Walks from the view found under the name "App" up through its parents until one is the row.
    // If the section's title had been found instead, no parent would carry the row's identifier.
    for (const UIView* v = named.get(); v && !inRow; v = v->superviewPointer())
        inRow = v->accessibilityIdentifier() == "feedback_type_app:1";
    EXPECT_TRUE(inRow) << "the title took the tap";
    ASSERT_TRUE(tapId("feedback_type_app:1"));
    auto compose = top<FeedbackViewController>();
    ASSERT_TRUE(compose);
    // Opened from the type list the flag is true; opened from the route, in a later test, it is
    // false. It goes with how the screen leaves after a send: here to the talk list, there back to
    // the screen below.
    EXPECT_TRUE(compose->withoutRefresh());
    typeDescription("The lamp blinks");
    // "The lamp blinks" is 3 + 1 + 4 + 1 + 6 = 15 characters.
    EXPECT_EQ(compose->textLimit()->text(), "15/300");
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "feedback_compose"));
    ASSERT_TRUE(tapSending("feedback_send", "s.m.feedback.dialog.add"));
    auto talk = top<FeedbackListViewController>();
    ASSERT_TRUE(talk);
    // The welcome and the new message, in that order.
    ASSERT_TRUE(until([&] { return talk->messages().size() == 2; }));
    settle();
    EXPECT_EQ(talk->messages()[0].type, 1u);
    EXPECT_EQ(talk->messages()[1].content, "The lamp blinks");
    EXPECT_TRUE(showsId("feedback_reply")) << "the service's reply on its side";
    EXPECT_TRUE(showsId("feedback_mine"));
    int bubbles = 0;
    // Cells that are not bubbles are passed over by the cast. The count after the loop makes sure
    // that both messages were really checked.
    for (const auto& cell : talk->tableView()->visibleCells())
        if (auto bubble = std::dynamic_pointer_cast<FeedbackBubbleCell>(cell)) {
            ++bubbles;
            EXPECT_TRUE(bubble->contentImageView()->image()) << "the bubble is the bundle's picture";
            EXPECT_TRUE(bubble->avatarImageView()->image());
            // The error mark exists and has its picture in both bubbles, but stays hidden, so the
            // check covers its being hidden and not its being absent.
            ASSERT_TRUE(bubble->errorImageView());
            EXPECT_TRUE(bubble->errorImageView()->image());
            EXPECT_TRUE(bubble->errorImageView()->isHidden()) << "nothing marks a message as not sent";
        }
    EXPECT_EQ(bubbles, 2);
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "feedback_talk"));
    EXPECT_EQ(cloud->receivedCalls("s.m.feedback.dialog.add").back().common["postData"].isNil(), false);

    // Back goes straight to the thread list, which reloaded after the send.
    talk->jv_naviBackItemAction(nullptr);
    settle();
    // The very same thread list as at the start, so the type list and the compose screen are no
    // longer in between.
    EXPECT_EQ(top<FeedbackGroupViewController>(), threads);
}

// No threads: the empty page; a later load
// with a thread hides it; a failed load keeps the rows and says nothing.
TEST_F(FeedbackScreens, TheThreadListsEmptyPageAndAFailedReload)
{
    // Answers the first load with no threads, although the cloud holds the welcome.
    cloud->injectFault(CloudFault::overrideResult("s.m.feedback.talklist", Value::array()));
    ASSERT_TRUE(open("helpAndFeedBack"));
    auto threads = top<FeedbackGroupViewController>();
    ASSERT_TRUE(threads);
    // Shown: in the screen and opaque; hidden it fades to nothing.
    auto emptyShown = [&] {
        auto empty = jv_emptyView(*threads->view());
        return empty && empty->superviewPointer() && !empty->isHidden() && empty->alpha() > 0;
    };
    ASSERT_TRUE(until(emptyShown));
    EXPECT_TRUE(shows(jv_localized("feed_back_no_content")));
    EXPECT_TRUE(threads->threads().empty());

    // The notification makes the open list load again. The override has served its one call by
    // now, so this load gets the cloud's own list with the welcome in it.
    NSNotificationCenter::defaultCenter().post(kNotificationShowFeedbackTip);
    ASSERT_TRUE(until([&] { return threads->threads().size() == 1; }));
    settle();
    EXPECT_FALSE(emptyShown());

    cloud->injectFault(CloudFault::serverError("s.m.feedback.talklist", "SYSTEM_ERROR", "threads are away"));
    std::size_t before = cloud->receivedCount("s.m.feedback.talklist");
    NSNotificationCenter::defaultCenter().post(kNotificationShowFeedbackTip);
    ASSERT_TRUE(arrived([&] { return cloud->receivedCount("s.m.feedback.talklist") > before; }));
    // A silent failure leaves no sign on the screen, so the test waits until the call is answered
    // before it checks that nothing has changed.
    ASSERT_TRUE(callsAnswered());
    settle();
    EXPECT_EQ(threads->threads().size(), 1u) << "the rows stay";
    EXPECT_TRUE(shows("Welcome! Write to us here."));
    EXPECT_TRUE(JXProgressUtils::shownErrorText().empty()) << "nothing is said";
    EXPECT_FALSE(emptyShown());
}

// A group's rows draw their lines by place, the first group's title row is
// lower than the others; a failed load leaves the list empty and silent.
TEST_F(FeedbackScreens, TypeRowsDrawTheirLinesByPlaceAndAFailedLoadIsSilent)
{
    // The id serves as the title as well, which keeps the rows easy to tell apart.
    auto item = [](const std::string& hdId) { return Value::dict({ { "hdId", hdId }, { "hdType", 2 }, { "title", hdId } }); };
    // One group of a single row and one of three, which covers a row that is alone, first, between
    // and last.
    cloud->injectFault(CloudFault::overrideResult("s.m.feedback.typelist",
        Value::array({ Value::dict({ { "type", "App" }, { "list", Value::array({ item("app") }) } }),
            Value::dict({ { "type", "Devices" }, { "list", Value::array({ item("d1"), item("d2"), item("d3") }) } }) })));
    ASSERT_TRUE(open("helpAndFeedBack"));
    ASSERT_TRUE(tapId("feedback_add"));
    auto types = top<FeedbackTypeViewController>();
    ASSERT_TRUE(types);
    ASSERT_TRUE(until([&] { return types->dataSource().size() == 2; }));
    settle();
    auto& table = *types->tableView();
    // Row 0 of each section is its title, so the items start at row 1. In the group of three, d1
    // draws top and middle, d2 the middle and d3 the bottom. The single row is first and last at
    // once, so it draws top and bottom and no middle.
    struct Row {
        long section, row;
        double height;
        bool top, middle, bottom;
    } rows[] = {
        { 0, 1, 44, true, false, true },
        { 1, 1, 44, true, true, false },
        { 1, 2, 44, false, true, false },
        { 1, 3, 44, false, false, true },
    };
    EXPECT_EQ(types->tableView_heightForRowAtIndexPath(table, { 0, 0 }), 40.0);
    EXPECT_EQ(types->tableView_heightForRowAtIndexPath(table, { 1, 0 }), 44.0);
    for (const auto& r : rows) {
        NSIndexPath at(r.section, r.row);
        EXPECT_EQ(types->tableView_heightForRowAtIndexPath(table, at), r.height);
        // The cell is asked from the table's data source directly, so rows beyond the visible part
        // would be checked as well.
        auto cell = std::dynamic_pointer_cast<FeedbackTypeViewCell>(types->tableView_cellForRowAtIndexPath(table, at));
        ASSERT_TRUE(cell);
        EXPECT_EQ(!cell->topLineView()->isHidden(), r.top) << r.section << "/" << r.row;
        EXPECT_EQ(!cell->middleLineView()->isHidden(), r.middle) << r.section << "/" << r.row;
        EXPECT_EQ(!cell->bottomLineView()->isHidden(), r.bottom) << r.section << "/" << r.row;
    }

    // The type list is left and opened anew, because the failed load has to meet a screen that has
    // no rows yet.
    nav->popViewControllerAnimated(false);
    settle();
    cloud->injectFault(CloudFault::serverError("s.m.feedback.typelist", "SYSTEM_ERROR", "types are away"));
    ASSERT_TRUE(tapId("feedback_add"));
    auto failed = top<FeedbackTypeViewController>();
    ASSERT_TRUE(failed);
    ASSERT_TRUE(callsAnswered());
    settle();
    EXPECT_TRUE(failed->dataSource().empty());
    // With no data the table must report no sections at all, not a title without rows.
    EXPECT_EQ(failed->numberOfSectionsInTableView(*failed->tableView()), 0);
    EXPECT_TRUE(JXProgressUtils::shownErrorText().empty());
}

// A message's row: its text's height plus 46, and 25 more for its time line.
TEST(FeedbackTalkRows, ATimedMessageIsOneTimeLineTaller)
{
    JarvoSmartFeedbackModel timed;
    timed.content = "The lamp blinks";
    // Any time other than zero gives the message its time line; zero, below, leaves it out.
    timed.ctime = 1557223872;
    JarvoSmartFeedbackModel untimed = timed;
    untimed.ctime = 0;
    // The text is measured as the bubble sets it: size 16, in the screen's width less 145. With a
    // text height of 20, the untimed row would be 66 high and the timed one 91.
    double line = JVSettingsStyle::textSize(timed.content, 16, JV_ScreenWidth() - 145).height;
    EXPECT_DOUBLE_EQ(FeedbackBubbleCell::rowHeight(untimed), line + 46);
    EXPECT_DOUBLE_EQ(FeedbackBubbleCell::rowHeight(timed), line + 46 + 25);
}

TEST_F(FeedbackScreens, NormalModeFromTheRouteReturnsBelowAndTheTalkListShowsItsTipOnce)
{
    // The part before the colon is the subject, "app", and the part after it is the topic, 1.
    auto key = *JVFeedbackKey::parse("app:1");
    auto talk = FeedbackListViewController::initWithKey(key);
    nav->pushViewController(talk, false);
    settle();
    ASSERT_TRUE(until([&] { return talk->messages().size() == 1; }));
    // The welcome is there already, so the talk list holds 1 + send messages: two after the first
    // round and three after the second. Two rounds show that a send works again from the same open
    // talk list.
    for (int send = 1; send <= 2; ++send) {
        ASSERT_TRUE(open("jv_feedback", Value::dict({ { "key", "app:1" } })));
        auto compose = top<FeedbackViewController>();
        ASSERT_TRUE(compose);
        EXPECT_FALSE(compose->withoutRefresh());
        typeDescription("Message " + std::to_string(send));
        ASSERT_TRUE(tapSending("feedback_send", "s.m.feedback.dialog.add"));
        // The talk list below is the same object as before, and it has to load the new message by
        // itself.
        EXPECT_EQ(top<FeedbackListViewController>(), talk) << "only the compose screen closes";
        ASSERT_TRUE(until([&] { return talk->messages().size() == std::size_t(1 + send); }));
        EXPECT_TRUE(talk->hasShow());
    }
}

// Typing past the box's foot: the box scrolls to the text's end, so the
// caret and the last lines stay in view; short text stays at the top.
TEST_F(FeedbackScreens, TypingPastTheBoxKeepsTheCaretInView)
{
    ASSERT_TRUE(open("jv_feedback", Value::dict({ { "key", "app:1" } })));
    auto compose = top<FeedbackViewController>();
    ASSERT_TRUE(compose);
    auto box = compose->textScrollView();
    ASSERT_TRUE(box);
    ASSERT_TRUE(tapId("feedback_text"));
    // Typed through the driver while the text is still short, to show that a box with room to
    // spare does not scroll.
    ASSERT_TRUE(UITestDriver::typeText("The lamp"));
    settle();
    EXPECT_EQ(box->contentOffset().y, 0) << "short text stays at the top";
    // Fourteen more lines go in at the caret, one insertion at a time, so the box has to follow
    // the text as it grows.
    for (int line = 0; line < 14; ++line) {
        compose->textView()->insertText("\nline " + std::to_string(line));
    }
    settle();
    const double content = box->contentSize().height;
    // Makes sure that the text really is taller than the box. Without that, the offset check below
    // would prove nothing.
    EXPECT_GT(content, FeedbackViewController::kTextBoxHeight) << "the text outgrew its box";
    // The text view is as tall as its content, so the scrolling is done by the box around it and
    // no line is cut off inside.
    EXPECT_GE(compose->textView()->frame().size.height, content);
    // The largest offset that still fills the box. With text 50 points taller than the box, the
    // offset would be 50.
    EXPECT_NEAR(box->contentOffset().y, content - FeedbackViewController::kTextBoxHeight, 1e-6) << "its end in view";
}

TEST_F(FeedbackScreens, RefusedInputKeepsTheScreenAndTheText)
{
    ASSERT_TRUE(open("jv_feedback", Value::dict({ { "key", "app:1" } })));
    auto compose = top<FeedbackViewController>();
    ASSERT_TRUE(compose);

    // The first text has characters but only spaces and marks, and is refused as empty. The second
    // is one over the limit of 300. The third is allowed: it is only counted, so it has no error,
    // and it stays in the box for the check after the loop.
    struct Case {
        std::string text;
        const char* error;
    } cases[] = {
        { " #! ", "Please describe the problem" },
        { std::string(301, 'a'), "At most 300 characters, please" },
        { std::string(150, 'a') + "\xF0\x9F\x98\x80", nullptr },
    };
    std::size_t sentBefore = cloud->receivedCount("s.m.feedback.dialog.add");
    for (const auto& c : cases) {
        compose->textView()->setText(c.text);
        // The text is set from code and not typed, so the counter is brought up to date by hand.
        compose->remainTextCount();
        if (!c.error)
            continue;
        ASSERT_TRUE(tapId("feedback_send"));
        EXPECT_TRUE(shows(c.error)) << c.error;
        // The refusal's alert is removed before the next case, so its text cannot be found in
        // place of the next one and it does not cover the send button.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
    }
    // 150 letters and one emoji of two UTF-16 units make 152, although the emoji is four bytes in
    // the string.
    EXPECT_EQ(compose->textLimit()->text(), "152/300") << "an emoji counts two";
    EXPECT_EQ(cloud->receivedCount("s.m.feedback.dialog.add"), sentBefore) << "nothing refused was sent";

    // Good input this time, so the call does go out and the refusal comes from the cloud. The
    // cloud's own words are shown, and the screen keeps the text for another try.
    compose->textView()->setText("It blinks");
    cloud->injectFault(CloudFault::serverError("s.m.feedback.dialog.add", "SYSTEM_ERROR", "feedback is closed"));
    ASSERT_TRUE(tapSending("feedback_send", "s.m.feedback.dialog.add"));
    ASSERT_TRUE(until([&] { return shows("feedback is closed"); }));
    EXPECT_EQ(top<FeedbackViewController>(), compose);
    EXPECT_EQ(compose->textView()->text(), "It blinks");
}

TEST_F(FeedbackScreens, RoutesAndTheServiceRefuseWhatNamesNoOwnThread)
{
    // The route is reported as handled whether or not it opens a screen, so the tests below tell
    // the two apart by the depth of the navigation stack.
    std::size_t depth = nav->viewControllers().size();
    struct Case {
        Value params;
        JVRouteOrigin origin;
        bool opens;
        const char* why;
    } cases[] = {
        { Value::dict(), JVRouteOrigin::App, false, "no key" },
        { Value::dict({ { "key", "" } }), JVRouteOrigin::App, false, "empty key" },
        { Value::dict({ { "key", "nocolon" } }), JVRouteOrigin::App, false, "a key without a colon" },
        { Value::dict({ { "key", "foreign-device:2" } }), JVRouteOrigin::External, false, "outside, about another's device" },
        { Value::dict({ { "key", "app:1" } }), JVRouteOrigin::External, true, "outside, the user's own app thread" },
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(open("jv_feedback", c.params, c.origin)) << c.why << ": handled either way";
        EXPECT_EQ(nav->viewControllers().size() > depth, c.opens) << c.why;
        // Takes away a screen that a case may have opened, so the next case starts from the same
        // depth.
        nav->popToRootViewControllerAnimated(false);
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
    }
    ASSERT_TRUE(open("jv_feedback", Value::dict({ { "key", "nocolon" } })));
    // A refused key is named to the user together with the form that a key must have.
    EXPECT_TRUE(UITestDriver::findViewWithText("\"nocolon\" names no feedback thread: a key is the subject, \":\" and the topic"));
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();

    // Signed out, an outside link opens nothing even for the app thread.
    JarvoUser::clearUserInfo();
    EXPECT_TRUE(open("jv_feedback", Value::dict({ { "key", "app:1" } }), JVRouteOrigin::External));
    // Compare the last case of the table: the same key and the same outside origin opened the
    // screen while the user was signed in.
    EXPECT_EQ(nav->viewControllers().size(), depth);

    auto service = JVModule::serviceOfProtocol<JVFeedBackProtocol>();
    ASSERT_TRUE(service);
    // Reached through the service and not by an outside route, the same key opens the compose
    // screen even with the user signed out. The second argument comes out as the screen's
    // withoutRefresh flag.
    service->gotoFeedBackViewControllerWithKey("app:1", true);
    settle();
    auto compose = top<FeedbackViewController>();
    ASSERT_TRUE(compose);
    EXPECT_TRUE(compose->withoutRefresh());
}

} // namespace
