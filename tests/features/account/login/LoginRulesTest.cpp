// The account rules as tables: input rules, trimming and classification,
// the Apple extra information, where a password change sends its code, and
// which registration pages a country gets.

#include <gtest/gtest.h>

#include "features/account/login/JVAppleIdAuthorizationModel.h"
#include "features/account/login/JVChangePwdGuideViewController.h"
#include "features/account/login/JVLoginModuleBiz.h"
#include "features/account/login/JVLoginModuleBizKitImpl.h"
#include "features/account/login/JVLoginModuleRequestBiz.h"
#include "features/account/login/JVLoginTextView.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/feedback/UIFeedbackGenerator.h"
#include "platform/uikit/graphics/UIImage.h"
#include "tests/support/TestSupport.h"

TEST(LoginInputRules, PasswordPhoneAndEMail)
{
    struct Case {
        const char* text;
        bool password, phone, email;
    } cases[] = {
        { "", false, false, false },
        { "abc123", true, false, false },
        { "abcdefghij1234567890", true, false, false },
        { "abcdefghij12345678901", false, false, false },
        { "ab123", false, false, false },
        { "abcdef", false, false, false },
        { "123456", false, true, false },
        { "abc12\n3", false, false, false },
        { "Pässwort1", true, false, false },
        { "15112345678", false, true, false },
        { "+4915112345678", false, false, false },
        { "151 1234", false, false, false },
        { "١٢٣", false, true, false },
        { "ann@example.com", false, false, true },
        { "ann1@example.com", true, false, true },
        { "ann.example@com", false, false, true },
        { "ann@example", false, false, false },
        { "ann.example.com", false, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(JVLoginModuleBiz::isPasswordFormat(c.text), c.password);
        EXPECT_EQ(JVLoginModuleBiz::isPhoneFormat(c.text), c.phone);
        EXPECT_EQ(JVLoginModuleBiz::isEmailFormat(c.text), c.email);
    }
}

TEST(LoginInputRules, TrimmingAndClassification)
{
    struct Case {
        const char* typed;
        bool isPassword;
        const char* trimmed;
        long kind;
    } cases[] = {
        { " \n\u200b\u200e ", false, "", JVLoginTextView::Invalid },
        { "ann@exa\u200bmple.com", false, "ann@example.com", JVLoginTextView::Email },
        { "  ann@example.com\n", false, "ann@example.com", JVLoginTextView::Email },
        { "\u200b  15112345678", false, "  15112345678", JVLoginTextView::Invalid },
        { "abc", false, "abc", JVLoginTextView::Invalid },
        { "abc123", true, "abc123", JVLoginTextView::Password },
        { "123456", true, "123456", JVLoginTextView::Phone },
        { "\u2066151\u2069", false, "151", JVLoginTextView::Phone },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto field = JVLoginTextView::initWithNeedErrorLabel(true, c.isPassword);
        std::string raw;
        field->textChanged([&](const std::string& text) { raw = text; });
        field->setText(c.typed);
        EXPECT_EQ(field->text(), c.trimmed);
        EXPECT_EQ(field->verifyContent(), c.kind);
        EXPECT_EQ(raw, c.typed) << "the owner hears the raw text";
    }
}

TEST(LoginInputRules, TheFieldsIconsFollowItsText)
{
    auto field = JVLoginTextView::initWithNeedErrorLabel(true, true);
    field->setErrorMessage("bad");
    field->setText("abc123");
    EXPECT_EQ(field->errorMessage(), "") << "a change clears the error";
    EXPECT_TRUE(field->clearView()->isHidden()) << "not editing";
    EXPECT_FALSE(field->showPswdView()->isHidden());
    field->handelShowPswd();
    field->handelShowPswd();
    EXPECT_TRUE(field->textField()->isSecureTextEntry());
    EXPECT_EQ(field->text(), "abc123");
    field->handelClear();
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(field->showPswdView()->isHidden());
}

TEST(LoginInputRules, AnEmptyLastFieldIgnoresItsReturnKey)
{
    struct Case {
        long returnType;
        const char* text;
        bool asked;
        bool returns;
    } cases[] = {
        { 0, "", false, false },
        { 0, "abc123", true, true },
        { 1, "", true, true },
        { 1, "abc123", true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.returnType) + " '" + c.text + "'");
        auto field = JVLoginTextView::initWithNeedErrorLabel(true, true);
        int asked = 0;
        field->returnType(c.returnType, [&](const std::string&) {
            ++asked;
            return true;
        });
        EXPECT_EQ(field->textField()->returnKeyType(), c.returnType ? UIReturnKeyType::Next : UIReturnKeyType::Done);
        field->setText(c.text);
        EXPECT_EQ(field->textFieldShouldReturn(*field->textField()).value_or(true), c.returns);
        EXPECT_EQ(asked, c.asked ? 1 : 0);
    }
}

TEST(LoginInputRules, OnlyAFieldWithTextShakesAndTheEyeShowsWhatTheFieldShows)
{
    struct Pictures {
        std::vector<std::filesystem::path> kept = UIImage::resourcePaths();
        Pictures() { UIImage::addResourcePath(testsupport::sourceDir() / "app/bundle"); }
        ~Pictures() { UIImage::setResourcePaths(kept); }
    } pictures;
    auto field = JVLoginTextView::initWithNeedErrorLabel(true, true);
    auto played = UIFeedbackGenerator::playedFeedback().size();
    field->shakeTextField();
    EXPECT_EQ(UIFeedbackGenerator::playedFeedback().size(), played) << "nothing to shake";
    field->setText("abc123");
    field->shakeTextField();
    EXPECT_EQ(UIFeedbackGenerator::playedFeedback().size(), played + 1);

    auto closed = UIImage::imageNamed("JVLoginModule.bundle/images/jv_signin_eye_close");
    auto open = UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_password_open");
    ASSERT_TRUE(closed && open);
    ASSERT_NE(closed, open);
    field->handelShowPswd();
    EXPECT_FALSE(field->textField()->isSecureTextEntry());
    EXPECT_EQ(field->showPswdView()->image(), open);
    field->handelShowPswd();
    EXPECT_TRUE(field->textField()->isSecureTextEntry());
    EXPECT_EQ(field->showPswdView()->image(), closed);
}

TEST(LoginAppleRecord, ExtraInformationLeavesMissingPartsOut)
{
    struct Case {
        std::optional<std::string> family, given, email;
        const char* expected;
    } cases[] = {
        { "Lee", "Ann", "ann@example.com", R"({"email":"ann@example.com","nickname":"Lee Ann","snsNickname":"Lee Ann","userIdentifier":"u1"})" },
        { std::nullopt, "Ann", std::nullopt, R"({"nickname":"Ann","snsNickname":"Ann","userIdentifier":"u1"})" },
        { "Lee", std::nullopt, std::nullopt, R"({"nickname":"Lee","snsNickname":"Lee","userIdentifier":"u1"})" },
        { std::nullopt, std::nullopt, std::nullopt, R"({"userIdentifier":"u1"})" },
    };
    for (const auto& c : cases) {
        JVAppleIdAuthorizationModel model;
        model.userIdentifier = "u1";
        model.identityToken = "secret-token";
        model.email = c.email;
        if (c.family || c.given)
            model.fullName = JVPersonNameComponents { std::nullopt, c.given, std::nullopt, c.family, std::nullopt, std::nullopt };
        Value extra = JVLoginModuleRequestBiz::appleExtraInfo(model);
        EXPECT_EQ(extra.toJSON(), c.expected);
        EXPECT_EQ(extra.toJSON().find("(null)"), std::string::npos);
        std::string logged = model.description();
        for (const char* secret : { "secret-token", "ann@example.com", "Lee", "Ann" })
            EXPECT_EQ(logged.find(secret), std::string::npos) << secret;
    }
}

TEST(LoginPasswordChange, TheCodeGoesToTheEMailElseTheStoredNumber)
{
    struct Case {
        const char* email;
        const char* phone;
        const char* account; // "" = nothing is sent
        long type;
    } cases[] = {
        { "ann@example.com", "49-15112345678", "ann@example.com", 4 },
        { "", "49-15112345678", "15112345678", 5 },
        { "", "86-1-3800", "3800", 5 },
        { "", "15112345678", "15112345678", 5 },
        { "", "", "", 0 },
        { "", "49-", "", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.email) + "|" + c.phone);
        auto target = JVChangePwdGuideViewController::targetFor(c.email, c.phone);
        if (!*c.account) {
            EXPECT_FALSE(target);
            continue;
        }
        ASSERT_TRUE(target);
        EXPECT_EQ(target->account, c.account);
        EXPECT_EQ(target->type, c.type);
    }
}

TEST(LoginForcedLogout, EachReasonHasItsText)
{
    EXPECT_EQ(JVLoginModuleBizKitImpl::reasonTextKey("modifyPwd"), "login_session_expired");
    EXPECT_EQ(JVLoginModuleBizKitImpl::reasonTextKey("applyLogout"), "initializer_apply_logout_tip");
    EXPECT_EQ(JVLoginModuleBizKitImpl::reasonTextKey("denyLoginWithMultipleDevice"), "initializer_multi_devices_apply_login_tip");
    EXPECT_EQ(JVLoginModuleBizKitImpl::reasonTextKey(""), std::nullopt);
    EXPECT_EQ(JVLoginModuleBizKitImpl::reasonTextKey("ModifyPwd"), std::nullopt);
}
