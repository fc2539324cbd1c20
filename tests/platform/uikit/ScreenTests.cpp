#include <gtest/gtest.h>

#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/constraints/UILayoutGuide.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/render/ViewTreeDump.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/platform/uikit/GeometryPrinters.h"
#include "tests/support/ReferenceImage.h"
#include "tests/platform/uikit/TestWindow.h"

namespace {

// A login page laid out the way the account screens describe theirs.
struct LoginPage {
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UILabel> title;
    std::shared_ptr<UITextField> account, password;
    std::shared_ptr<UIButton> login;
    std::shared_ptr<UILabel> forgot;
    int logins { 0 };
    int forgotTaps { 0 };

    void checkEnabled() { login->setEnabled(account->text().find('@') != std::string::npos && !password->text().empty()); }

    explicit LoginPage(double screenHeight)
    {
        UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 375, screenHeight));
        window = std::make_shared<UIWindow>();
        window->setBackgroundColor(UIColor::whiteColor());
        window->makeKeyAndVisible();
        auto root = std::static_pointer_cast<UIView>(window);

        auto header = CAGradientLayer::layer();
        header->setColors({ UIColor::colorWithHex(0x2374CC), UIColor::colorWithHex(0x7FB2E5) });
        header->setFrame(CGRectMake(0, 0, 375, 88));
        window->layer()->addSublayer(header);

        title = std::make_shared<UILabel>();
        title->setFont(UIFont::boldSystemFontOfSize(28));
        title->setText("Log in");
        root->addSubview(title);
        title->mas_makeConstraints([&](ConstraintMaker& make) {
            make.top().equalTo(window->safeAreaLayoutGuide()->mas_top()).offset(64);
            make.left().equalTo(24);
            make.right().lessThanOrEqualTo(-24);
        });

        auto field = [&](const char* placeholder, const char* id) {
            auto f = std::make_shared<UITextField>();
            f->setPlaceholder(placeholder);
            f->setAccessibilityIdentifier(id);
            f->setBorderStyle(UITextBorderStyle::RoundedRect);
            root->addSubview(f);
            f->addTarget([this](UIControl&) { checkEnabled(); }, UIControlEventEditingChanged);
            return f;
        };
        account = field("Phone number or e-mail", "login_account");
        password = field("Password", "login_pw");
        password->setSecureTextEntry(true);
        account->mas_makeConstraints([&](ConstraintMaker& make) {
            make.top().equalTo(title->mas_bottom()).offset(24);
            make.left().right().equalTo(root).inset(24);
            make.height().equalTo(48);
        });
        password->mas_makeConstraints([&](ConstraintMaker& make) {
            make.top().equalTo(account->mas_bottom()).offset(14);
            make.left().right().height().equalTo(account);
        });
        account->addTarget([this](UIControl&) { password->becomeFirstResponder(); }, UIControlEventEditingDidEndOnExit);

        login = UIButton::buttonWithType(UIButtonType::Custom);
        login->setAccessibilityIdentifier("login_login");
        login->setTitle("Log in", UIControlStateNormal);
        login->setBackgroundColor(UIColor::colorWithHex(0x2374CC));
        login->layer()->setCornerRadius(24);
        login->setEnabled(false);
        login->addTarget([this](UIControl&) { ++logins; }, UIControlEventTouchUpInside);
        root->addSubview(login);
        login->mas_makeConstraints([&](ConstraintMaker& make) {
            make.left().right().equalTo(root).inset(24);
            make.top().equalTo(password->mas_bottom()).offset(12);
            make.height().equalTo(48);
        });

        forgot = std::make_shared<UILabel>();
        forgot->setFont(UIFont::systemFontOfSize(13));
        forgot->setTextColor(UIColor::colorWithHex(0x2374CC));
        forgot->setNumberOfLines(0);
        forgot->setTextAlignment(NSTextAlignment::Right);
        forgot->setText("Forgot your password? Reset it here");
        forgot->setAccessibilityIdentifier("login_forget");
        forgot->setUserInteractionEnabled(true);
        forgot->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) { ++forgotTaps; }));
        root->addSubview(forgot);
        forgot->mas_makeConstraints([&](ConstraintMaker& make) {
            make.right().equalTo(-24);
            make.top().equalTo(login->mas_bottom()).offset(20);
            make.width().lessThanOrEqualTo((375 - 48 - 30) * 0.5);
        });
        window->layoutIfNeeded();
    }
    ~LoginPage() { UIScreen::mainScreen()->reset(); }
};

} // namespace

TEST(Screens, LoginPageLaysOutWrapsAndMatchesItsReference)
{
    LoginPage page(812);
    EXPECT_DOUBLE_EQ(page.title->frame().origin.y, 44 + 64) << "below the notch's safe area";
    EXPECT_EQ(page.account->frame().origin.y, page.title->frame().maxY() + 24);
    CGRect login = page.login->frame();
    EXPECT_NEAR(login.origin.y, page.password->frame().maxY() + 12, 1e-9);
    EXPECT_EQ(login.size, (CGSize { 327, 48 }));
    EXPECT_EQ(login.origin.x, 24);
    CGRect forgot = page.forgot->frame();
    EXPECT_DOUBLE_EQ(forgot.maxX(), 351);
    EXPECT_LE(forgot.size.width, 148.5);
    EXPECT_GT(forgot.size.height, page.forgot->font()->lineHeight() * 1.5) << "the link wraps onto two lines";
    EXPECT_TRUE(page.window->unsatisfiableConstraints().empty());

    std::string dump = ViewTreeDump::dump(*page.window);
    EXPECT_NE(dump.find("UIButton (24 " ), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"Log in\" #login_login"), std::string::npos) << dump;
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*page.window, 1), "tests/platform/uikit/reference", "login_page"));
}

TEST(Screens, LoginPageWorksByTouchAndKeyboard)
{
    LoginPage page(568);
    ASSERT_TRUE(UITestDriver::tapViewWithText("Log in"));
    EXPECT_EQ(page.logins, 0) << "disabled until the fields are filled";
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("login_account"));
    ASSERT_TRUE(UITestDriver::typeText("me@example.com\n"));
    EXPECT_TRUE(page.password->isFirstResponder());
    ASSERT_TRUE(UITestDriver::typeText("secret"));
    EXPECT_TRUE(page.login->isEnabled());
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("login_login"));
    EXPECT_EQ(page.logins, 1);
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("login_forget"));
    EXPECT_EQ(page.forgotTaps, 1);
}
