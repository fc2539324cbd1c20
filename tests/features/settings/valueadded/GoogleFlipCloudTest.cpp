// The app flip end to end: the local cloud plays Google and makes the
// link the Google app opens; the route opens the consent page for a
// signed-in user; consent fetches a code from the cloud and hands it back
// to the redirect with the link's state, and Google's exchange of that
// code links the account that consented. Refusal and back send errors.
// Forged client ids and foreign redirects open nothing; signed out,
// nothing opens either.

#include "tests/features/settings/SettingsScreenFixture.h"

#include "features/settings/valueadded/JVGoogleFlipViewController.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/text/NSParagraphStyle.h"
#include "platform/uikit/text/NSAttributedString.h"
#include "features/settings/valueadded/JVValueAddedServiceModuleImpl.h"
#include "foundation/date/NSURLJVHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "tools/cloud/CloudVoiceLinkCalls.h"

namespace {

constexpr const char* kClient = "kalvor-google-client";
constexpr const char* kRedirect = "https://oauth-redirect.googleusercontent.com/r/kalvor-home";

class GoogleFlip : public SettingsScreenFixture {
protected:
    void SetUp() override
    {
        SettingsScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The brand's client id is a setting of the bundle.
        auto folder = dir / "flip-bundle";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "custom.json") << "{\"appId\": 20260, \"packageName\": \"com.kalvor.smart\", "
                                                 "\"google_flip_client_id\": \"" << kClient << "\"}";
        std::filesystem::copy_file(std::filesystem::path(ProcessInfo::processInfo()->bundleDirectory()) / "Info.plist",
            folder / "Info.plist");
        ProcessInfo::processInfo()->setBundleDirectory(folder.string());
        JVCustomConfig::resetSharedInstance();
        module = std::make_shared<JVValueAddedServiceModuleImpl>();
        JVModuleManager::sharedInstance()->registRouteForImpl(module);
        UIApplication::sharedApplication()->setURLOpener([this](const std::string& url) {
            answers.push_back(url);
            return true;
        });
    }

    // The universal-link handler's parameters for a link.
    bool flip(const std::string& link)
    {
        return open("jv_google_binding", Value::dict({ { "activityType", "NSUserActivityTypeBrowsingWeb" }, { "webUrl", link } }),
            JVRouteOrigin::External);
    }

    std::string query(const std::string& url, const std::string& key)
    {
        return jv_valueForQueryKey(url, key).value_or("<none>");
    }

    std::shared_ptr<JVValueAddedServiceModuleImpl> module;
    std::vector<std::string> answers;
};

} // namespace

TEST_F(GoogleFlip, ConsentHandsBackACodeThatLinksTheAccountWithTheLinksState)
{
    ASSERT_TRUE(flip(CloudVoiceLinkCalls::flipLink(*cloud, kClient, kRedirect, "st-8&x")));
    auto page = top<JVGoogleFlipViewController>();
    ASSERT_TRUE(page);
    EXPECT_TRUE(shows("Agree and link"));
    // The permissions' lines stand 8 points apart, in the label's own look.
    auto permissions = page->startContentLabel();
    ASSERT_TRUE(permissions);
    auto look = permissions->attributedText().attributesAtIndex(0);
    ASSERT_TRUE(look.paragraphStyle);
    EXPECT_EQ(look.paragraphStyle->lineSpacing(), 8);
    EXPECT_EQ(permissions->attributedText().string(), jv_localized("google_flip_permission"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "google_flip_consent"));
    ASSERT_TRUE(tapSending("google_flip_confirm", "jarvo.proxy.authorization.code.generate"));
    ASSERT_TRUE(until([&] { return !answers.empty(); }));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].starts_with(std::string(kRedirect) + "?state=st-8%26x&code="));
    EXPECT_EQ(query(answers[0], "state"), "st-8&x");
    settle();
    EXPECT_FALSE(top<JVGoogleFlipViewController>());

    // Google exchanges the code once; it names the account that consented.
    auto uid = CloudVoiceLinkCalls::exchangeGoogleCode(*cloud, query(answers[0], "code"));
    ASSERT_TRUE(uid);
    EXPECT_EQ(*uid, session.uid);
    EXPECT_FALSE(CloudVoiceLinkCalls::exchangeGoogleCode(*cloud, query(answers[0], "code")));
}

TEST_F(GoogleFlip, RefusalAndBackSendErrorsAndClose)
{
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* error;
        const char* description;
    };
    const Case cases[] = {
        { "refuse", [&] { ASSERT_TRUE(tapId("google_flip_refuse_auth")); }, "CONSENT_DENIED", "Request cancel" },
        { "back", [&] { top<JVGoogleFlipViewController>()->jv_naviBackItemAction(nullptr); settle(); }, "cancelled",
            "AUTHENTICATION_DENIED_BY_USER" },
    };
    std::size_t codes = cloud->receivedCount("jarvo.proxy.authorization.code.generate");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        ASSERT_TRUE(flip(CloudVoiceLinkCalls::flipLink(*cloud, kClient, kRedirect, "s")));
        ASSERT_TRUE(top<JVGoogleFlipViewController>());
        c.act();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(query(answers[0], "error"), c.error);
        EXPECT_EQ(query(answers[0], "error_description"), c.description);
        EXPECT_EQ(query(answers[0], "state"), "<none>");
        EXPECT_FALSE(top<JVGoogleFlipViewController>());
    }
    EXPECT_EQ(cloud->receivedCount("jarvo.proxy.authorization.code.generate"), codes);
}

TEST_F(GoogleFlip, ForgedClientsForeignRedirectsAndSignedOutUsersOpenNothing)
{
    struct Case {
        const char* name;
        std::string link;
    };
    const Case cases[] = {
        { "another client", CloudVoiceLinkCalls::flipLink(*cloud, "someone-else", kRedirect, "s") },
        { "no client", CloudVoiceLinkCalls::flipLink(*cloud, "", kRedirect, "s") },
        { "a foreign redirect", CloudVoiceLinkCalls::flipLink(*cloud, kClient, "https://evil.test/steal", "s") },
        { "an http redirect", CloudVoiceLinkCalls::flipLink(*cloud, kClient, "http://oauth-redirect.googleusercontent.com/r", "s") },
        { "not a link", "garbage" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(JVGoogleFlipViewController::canHandleClientIdWightURL(c.link));
        EXPECT_FALSE(flip(c.link));
        EXPECT_FALSE(top<JVGoogleFlipViewController>());
    }
    EXPECT_TRUE(answers.empty());

    // The brand's client with Google's redirect, and no link at all, are handled.
    EXPECT_TRUE(JVGoogleFlipViewController::canHandleClientIdWightURL(CloudVoiceLinkCalls::flipLink(*cloud, kClient, kRedirect, "s")));
    EXPECT_TRUE(JVGoogleFlipViewController::canHandleClientIdWightURL(""));

    // Without a link: the account is linked already; back closes, opens nothing.
    ASSERT_TRUE(flip(""));
    ASSERT_TRUE(top<JVGoogleFlipViewController>());
    EXPECT_TRUE(shows("Linked"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "google_flip_linked"));
    ASSERT_TRUE(tapId("google_flip_back"));
    EXPECT_FALSE(top<JVGoogleFlipViewController>());
    EXPECT_TRUE(answers.empty());

    JarvoUser::clearUserInfo();
    settle();
    EXPECT_TRUE(flip(CloudVoiceLinkCalls::flipLink(*cloud, kClient, kRedirect, "s")));
    EXPECT_FALSE(top<JVGoogleFlipViewController>());
}
