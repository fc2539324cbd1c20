// The registration containers: the foreign screen's layouts by country and
// brand, its two tabs paged by tap and by drag with the line under the
// chosen one, and the account region shared by every page; the one-page
// (inland) and the swapping (weak text message) containers.

#include "tests/features/account/login/LoginFlowFixture.h"

#include <memory>
#include <utility>

#include "features/account/login/JVForeignRegisterViewController.h"
#include "features/account/login/JVAgreementAndPrivacyView.h"
#include "features/account/login/JVInlandRegisterViewController.h"
#include "features/account/login/JVLoginButton.h"
#include "features/account/login/JVLoginTextView.h"
#include "features/account/login/JVWeakSmsLoginRegisterViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVCustomConfig.h"
#include "platform/foundation/NSBundle.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "features/account/login/JVLoginModuleUIConfigBiz.h"
#include "features/diagnostics/netdiag/debug/JVDebugExecute.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/JVModuleServiceManager.h"
#include "platform/foundation/NSUserDefaults.h"
#include "tests/support/ReferenceImage.h"

// A brand that signs up by phone number only.
class PhoneOnlyLoginConfig : public NSObject, public JVLoginModuleConfigProtocol {
    JV_CLASS(PhoneOnlyLoginConfig, NSObject)
public:
    std::optional<long> loginAndRegisterType() override { return 0; }
};
JV_REGISTER_CLASS(PhoneOnlyLoginConfig);

namespace {

class LoginRegistration : public LoginFlowFixture {
protected:
    std::shared_ptr<JVForeignRegisterViewController> openRegistration(const Value& params)
    {
        EXPECT_TRUE(openRoute("registernew", params));
        settle();
        return topAs<JVForeignRegisterViewController>();
    }
    // Pushes a container the way a brand's own route would.
    template<class T> std::shared_ptr<T> push(const std::string& abb, const std::string& account)
    {
        auto screen = std::make_shared<T>();
        screen->setCountryAbb(abb);
        screen->setAccount(account);
        top()->navigationController()->pushViewController(screen, false);
        settle();
        return screen;
    }
    static bool tabSelected(const char* identifier)
    {
        auto label = std::dynamic_pointer_cast<UILabel>(UITestDriver::findViewWithAccessibilityIdentifier(identifier));
        return label && label->font()->isBold() && label->font()->pointSize() == 16;
    }
    static double centreOf(const char* identifier)
    {
        auto label = UITestDriver::findViewWithAccessibilityIdentifier(identifier);
        return label ? label->frame().midX() : -1;
    }
    std::string defaultRegion(const std::string& code) const
    {
        return JarvoSmartUser::sharedInstance()->getDefaultRegionWithCountryCode(code);
    }
};

TEST(RegistrationLayouts, ByCallingCodeLoginKindsAndTheDeveloperSwitch)
{
    // The brand's mobile-registration countries: 86, 1 and 49.
    auto previous = NSBundle::mainBundle();
    NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app/bundle").string()));
    JVCustomConfig::resetSharedInstance();
    using Layout = JVForeignRegisterViewController::Layout;
    struct Case {
        const char* code;
        long kinds;
        bool debug;
        Layout layout;
    } cases[] = {
        { "49", 2, false, Layout::Tabs }, { "44", 2, false, Layout::EmailOnly }, { "44", 0, true, Layout::EmailOnly },
        { "49", 0, false, Layout::Single }, { "1", 1, false, Layout::Single }, { "86", 0, false, Layout::Tabs },
        { "49", 0, true, Layout::Tabs },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVForeignRegisterViewController::layoutFor(c.code, c.kinds, c.debug), c.layout)
            << c.code << " kinds " << c.kinds << " debug " << c.debug;
    NSBundle::setMainBundle(previous);
    JVCustomConfig::resetSharedInstance();
}

TEST_F(LoginRegistration, TheDeveloperSwitchForcesTheTabsInDebugModeOnly)
{
    JVModuleManager::sharedInstance()->registService(PhoneOnlyLoginConfig::kClassName, JVLoginModuleConfigProtocol::kProtocolName);
    struct Restore {
        ~Restore()
        {
            JVDebugUtil::sharedInstance().setModesForTesting(false, false);
            NSUserDefaults::standardUserDefaults()->removeObjectForKey("DEBUG_FOREIGN_MODE");
            JVModuleServiceManager::oneInstance()->unregistServiceOfProtocol(JVLoginModuleConfigProtocol::kProtocolName);
        }
    } restore;
    using Layout = JVForeignRegisterViewController::Layout;
    struct Case {
        const char* what;
        bool debugMode;
        bool switchOn;
        Layout layout;
    } cases[] = {
        { "switch off", true, false, Layout::Single },
        { "switch on", true, true, Layout::Tabs },
        { "a shipped app", false, true, Layout::Single },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JVDebugUtil::sharedInstance().setModesForTesting(c.debugMode, false);
        NSUserDefaults::standardUserDefaults()->setObject(Value(c.switchOn ? 1 : 0), "DEBUG_FOREIGN_MODE");
        auto registration = openRegistration(Value::dict({ { "countryAbb", "DE" } }));
        ASSERT_TRUE(registration);
        EXPECT_EQ(registration->layout(), c.layout);
        EXPECT_EQ(visible("register_tab_phone"), c.layout == Layout::Tabs);
        registration->navigationController()->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(LoginRegistration, TheTabsPageByTapAndByDragAndTheLineFollows)
{
    auto registration = openRegistration(Value::dict({ { "countryAbb", "DE" } }));
    ASSERT_TRUE(registration);
    ASSERT_EQ(registration->layout(), JVForeignRegisterViewController::Layout::Tabs);
    EXPECT_TRUE(tabSelected("register_tab_email"));
    EXPECT_FALSE(tabSelected("register_tab_phone"));
    EXPECT_DOUBLE_EQ(registration->redLine()->frame().midX(), centreOf("register_tab_email"));

    ASSERT_TRUE(tap("register_tab_phone"));
    double width = registration->view()->bounds().size.width;
    EXPECT_EQ(registration->visiblePage(), registration->phoneVC());
    EXPECT_DOUBLE_EQ(registration->scrollView()->contentOffset().x, width);
    EXPECT_TRUE(tabSelected("register_tab_phone"));
    EXPECT_FALSE(tabSelected("register_tab_email"));
    EXPECT_DOUBLE_EQ(registration->redLine()->frame().midX(), centreOf("register_tab_phone"));

    // A drag to the right brings the e-mail page back, one to the left the phone page.
    struct Drag {
        CGPoint from, to;
        int page;
        const char* selected;
    } drags[] = { { { 60, 700 }, { 340, 700 }, 0, "register_tab_email" }, { { 340, 700 }, { 60, 700 }, 1, "register_tab_phone" } };
    for (const auto& d : drags) {
        SCOPED_TRACE(d.selected);
        ASSERT_TRUE(UITestDriver::drag(d.from, d.to));
        settle(2);
        EXPECT_EQ(registration->shownPage(), d.page);
        EXPECT_DOUBLE_EQ(registration->scrollView()->contentOffset().x, width * d.page);
        EXPECT_TRUE(tabSelected(d.selected));
        EXPECT_DOUBLE_EQ(registration->redLine()->frame().midX(), centreOf(d.selected));
    }
    // The page in sight is the one typed into.
    ASSERT_TRUE(type("register_account", "15112345678"));
    EXPECT_EQ(registration->phoneVC()->account(), "15112345678");
    EXPECT_EQ(registration->emailVC()->account(), "");
}

TEST_F(LoginRegistration, APhoneAccountFromTheRouteOpensThePhoneTabAndACountryChangeReachesEveryPage)
{
    auto registration = openRegistration(Value::dict({ { "countryAbb", "DE" }, { "account", "15112345678" } }));
    ASSERT_TRUE(registration);
    EXPECT_EQ(registration->shownPage(), 1);
    EXPECT_TRUE(tabSelected("register_tab_phone"));
    EXPECT_FALSE(tabSelected("register_tab_email"));
    EXPECT_EQ(registration->phoneVC()->account(), "15112345678");
    EXPECT_EQ(registration->registerVC()->account(), "15112345678");
    EXPECT_EQ(registration->emailVC()->account(), "");
    EXPECT_EQ(registration->registerRegion(), defaultRegion("49"));

    // A region picked on the region screen holds until the country changes.
    JVRegionModel picked;
    picked.region = "picked-region";
    registration->regionDidChanged(picked);
    for (const auto& page : { registration->emailVC(), registration->phoneVC(), registration->registerVC() })
        EXPECT_EQ(page->registerRegion(), "picked-region");

    // The e-mail page's selector reports a new country, as a pick does.
    registration->emailVC()->countryAbbDidChanged("US");
    registration->emailVC()->countryAbbDidChanged_countryCode("US", "1");
    settle();
    for (const auto& page : { registration->emailVC(), registration->phoneVC(), registration->registerVC() }) {
        EXPECT_EQ(page->countryAbb(), "US");
        EXPECT_EQ(page->registerRegion(), defaultRegion("1"));
    }
    EXPECT_EQ(registration->currentCountryCode(), "1");
    EXPECT_EQ(registration->phoneVC()->account(), "15112345678") << "the account stays with its page";
}

TEST_F(LoginRegistration, TheCodeButtonNeedsAnAccountOfThePagesKindAndTheTick)
{
    auto registration = openRegistration(Value::dict({ { "countryAbb", "DE" } }));
    ASSERT_TRUE(registration);
    struct Case {
        const char* account;
        bool email, phone, either;
    } cases[] = {
        { "ann@example.com", true, false, true },
        { "15112345678", false, true, true },
        { "ann", false, false, false },
        { "", false, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account);
        for (auto [page, enabled] : { std::pair { registration->emailVC(), c.email },
                 std::pair { registration->phoneVC(), c.phone }, std::pair { registration->registerVC(), c.either } }) {
            page->setAccount(c.account);
            EXPECT_EQ(page->checkGetAuthCodeButtonEnable(), enabled) << page->type();
            EXPECT_EQ(page->getAuthCodeButton()->isEnabled(), enabled) << page->type();
        }
    }

    // The tick, tapped off and on, decides for a good account, and clears
    // the account's error line.
    auto page = registration->emailVC();
    ASSERT_TRUE(type("register_account", "ann@example.com"));
    EXPECT_TRUE(page->getAuthCodeButton()->isEnabled());
    page->accountView()->setErrorMessage("taken");
    ASSERT_TRUE(tap("login_agree"));
    EXPECT_FALSE(page->apView()->agree());
    EXPECT_FALSE(page->getAuthCodeButton()->isEnabled());
    EXPECT_EQ(page->accountView()->errorMessage(), "");
    ASSERT_TRUE(tap("login_agree"));
    EXPECT_TRUE(page->getAuthCodeButton()->isEnabled());
}

TEST_F(LoginRegistration, TheInlandContainerHoldsOnePageOfTheBrandsKind)
{
    ASSERT_TRUE(tap("start_login"));
    auto inland = push<JVInlandRegisterViewController>("DE", "ann@example.com");
    auto page = inland->registerVC();
    EXPECT_EQ(page->type(), JVRegisterTypeAll);
    EXPECT_EQ(page->account(), "ann@example.com");
    EXPECT_EQ(page->countryAbb(), "DE");
    EXPECT_EQ(inland->registerRegion(), defaultRegion("49"));
    EXPECT_EQ(page->registerRegion(), defaultRegion("49"));
    EXPECT_TRUE(visible("register_account"));
    EXPECT_TRUE(page->checkGetAuthCodeButtonEnable()) << "the preset account and the tick";

    page->countryAbbDidChanged("US");
    EXPECT_EQ(inland->currentCountryCode(), "1");
    EXPECT_EQ(page->registerRegion(), defaultRegion("1"));
}

TEST_F(LoginRegistration, TheWeakSmsContainerSwapsItsPagesWithTheButton)
{
    ASSERT_TRUE(tap("start_login"));
    auto weak = push<JVWeakSmsLoginRegisterViewController>("DE", "15112345678");
    EXPECT_EQ(weak->frontPage(), weak->emailVC()) << "the e-mail page lies on top";
    EXPECT_EQ(weak->phoneVC()->account(), "15112345678");
    EXPECT_EQ(weak->emailVC()->account(), "");
    settle(2);
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), "tests/features/account/login/reference",
        "registration_weak_sms"));
    auto button = weak->changeButton();
    EXPECT_EQ(button->titleForState(UIControlStateNormal), "Register with phone number");
    EXPECT_EQ(button->titleForState(UIControlStateSelected), "Register with e-mail");

    struct Step {
        bool selected;
        std::shared_ptr<JVRegisterViewController> front;
    } steps[] = { { true, weak->phoneVC() }, { false, weak->emailVC() } };
    for (const auto& s : steps) {
        ASSERT_TRUE(tap("register_change"));
        EXPECT_EQ(button->isSelected(), s.selected);
        EXPECT_EQ(weak->frontPage(), s.front);
        // The page in front is the one typed into.
        auto field = UITestDriver::findViewWithAccessibilityIdentifier("register_account");
        ASSERT_TRUE(field);
        EXPECT_TRUE(field->isDescendantOfView(s.front->view().get()));
    }

    weak->phoneVC()->countryAbbDidChanged("US");
    EXPECT_EQ(weak->emailVC()->countryAbb(), "US");
    EXPECT_EQ(weak->phoneVC()->countryAbb(), "US");
    EXPECT_EQ(weak->emailVC()->registerRegion(), defaultRegion("1"));
}

} // namespace
