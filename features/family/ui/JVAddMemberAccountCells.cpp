/*
 * Builds two rows that the add-member and link screens put in their table: one for the country and
 * account, one with links for sharing the app. On the first row a typed character or a picked
 * country lands in the row's own members, and then the full set goes to the screen as one action,
 * so the screen can overwrite its values without merging. The country comes back as custom data,
 * which cellWillAppear draws again when the row is rebuilt. initView has to run first, because the
 * other methods use the views it makes.
 */
#include "features/family/ui/JVAddMemberAccountCells.h"

#include "features/family/ui/JVFamilyCellParts.h"
#include "foundation/localization/NSLocaleJVLanguage.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVCustomConfig.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/base/session/JarvoUser.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/country/JXCountryService.h"
#include "uikit/country/JXSelectCountryViewController.h"

// The screen's table setup names its cell classes as strings, so a renamed class must be renamed
// there too.
JV_REGISTER_CLASS(JVAddMemberAccountTableViewCell);
JV_REGISTER_CLASS(JVAddMemberTipsTableViewCell);

// Lays the row out as two bands of 56 points, country above and account below, which together fill
// the 112 points loadData gives the row. Offsets count from the top of the content view, so a new
// band height also means new offsets below it and a new row height.
void JVAddMemberAccountTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto content = contentView();
    m_countryLabel = jvfamily::cellLabel(16, 0xA2A3AA);
    m_countryLabel->setText(jv_localized("login_choose_country"));
    m_countryDetailLabel = jvfamily::cellLabel(16, 0x22242C);
    m_countryDetailLabel->setTextAlignment(NSTextAlignment::Right);
    m_accountLabel = jvfamily::cellLabel(16, 0xA2A3AA);
    m_accountLabel->setText(jv_localized("account"));
    m_textField = std::make_shared<UITextField>();
    m_textField->setFont(UIFont::systemFontOfSize(16));
    m_textField->setTextColor(JV_HexColor(0x22242C));
    m_textField->setPlaceholder(jv_localized("account_not_empty"));
    m_textField->setAccessibilityIdentifier("addmember_account");
    m_line = std::make_shared<UIView>();
    m_line->setBackgroundColor(JV_HexColor(0xE5E5E5));
    m_arrowImageView = std::make_shared<UIImageView>(UIImage::imageNamed("cell_view_arrow"));
    m_arrowImageView->setContentMode(UIViewContentMode::Center);
    m_countryButton = std::make_shared<UIButton>();
    m_countryButton->setAccessibilityIdentifier("addmember_country");
    // The button goes in last so that it lies over the prompt, the country and the arrow and takes
    // a tap anywhere in the upper band. The views must be in the content view before the
    // constraints below can relate them to it.
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>> { m_countryLabel, m_countryDetailLabel,
             m_arrowImageView, m_accountLabel, m_textField, m_line, m_countryButton })
        content->addSubview(view);
    m_countryLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(16);
        make.top().equalTo(content);
        make.height().equalTo(56);
        make.width().greaterThanOrEqualTo(0);
    });
    m_arrowImageView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(content).offset(-16);
        make.top().equalTo(content).offset(16);
        make.width().equalTo(8);
        make.height().equalTo(24);
    });
    m_countryButton->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content);
        make.right().equalTo(content);
        make.top().equalTo(content);
        make.height().equalTo(56);
    });
    // The country shown keeps its width; the prompt gives way first.
    m_countryLabel->setContentHuggingPriority(251, UILayoutConstraintAxis::Horizontal);
    // At 50 against 999 for the country, a long country name squeezes the prompt, down to nothing
    // if need be, since its width is only required to be at least 0.
    m_countryLabel->setContentCompressionResistancePriority(50, UILayoutConstraintAxis::Horizontal);
    m_countryDetailLabel->setContentHuggingPriority(UILayoutPriorityDefaultLow, UILayoutConstraintAxis::Horizontal);
    m_countryDetailLabel->setContentCompressionResistancePriority(999, UILayoutConstraintAxis::Horizontal);
    m_countryDetailLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        // The arrow covers the strip from 24 to 16 points before the right edge, so an inset of 32
        // leaves 8 points between the text and the arrow.
        make.right().equalTo(content).offset(-32);
        make.top().equalTo(content);
        make.height().equalTo(56);
        make.left().equalTo(m_countryLabel->mas_right()).offset(20);
    });
    m_accountLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(16);
        make.top().equalTo(content).offset(56);
        make.height().equalTo(56);
        make.width().equalTo(80);
    });
    m_textField->mas_makeConstraints([&](ConstraintMaker& make) {
        // 116 is the account label's left margin of 16, its width of 80 and a gap of 20. The
        // dividing line starts at the same x.
        make.left().equalTo(content).offset(116);
        make.right().equalTo(content).offset(-8);
        make.top().equalTo(content).offset(56);
        make.height().equalTo(56);
    });
    m_line->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(116);
        make.right().equalTo(content);
        make.top().equalTo(content).offset(56);
        make.height().equalTo(0.5);
    });
    // The cell owns both controls and they hold these handlers, so a strong pointer here would
    // keep the cell alive in a cycle.
    std::weak_ptr<JVAddMemberAccountTableViewCell> weak = weakFromThis<JVAddMemberAccountTableViewCell>();
    m_countryButton->addTarget(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->countryClick();
        },
        UIControlEventTouchUpInside);
    m_textField->addTarget([weak](UIControl& sender) {
        if (auto self = weak.lock()) {
            // The cast holds because this handler is added to the text field alone. The text is
            // stored before the action is sent, since handleAction reads the member and not the
            // field.
            self->m_userAccount = static_cast<UITextField&>(sender).text();
            self->handleAction();
        }
    }, UIControlEventEditingChanged);
}

// Picks the country from the first source that has one: the screen's data, the current country
// model, then the signed-in user's phone code if the row has no code yet. This only fills the row
// and sends nothing, so a default country reaches the screen together with the first edit of the
// account.
void JVAddMemberAccountTableViewCell::cellWillAppear()
{
    // The screen's choice first: a rebuilt row shows what will be sent.
    const Value& data = item() ? item()->customData() : Value::nil();
    // The code alone decides here; a country that came from the phone code has an empty name and
    // is still accepted.
    if (!data["countryCode"].stringValue().empty()) {
        showCountry(data["countryName"].stringValue(), data["countryCode"].stringValue());
    } else if (auto country = JXCountryService::getCurrentCountryModel()) {
        showCountry(country->countryName, country->countryCode);
    } else if (auto user = JarvoUser::sharedInstance(); user && m_countryCode.empty()) {
        // A region the list lacks: the signed-in account's own country.
        showCountry("", user->phoneCode());
    }
}

// Sets the shown text and the values to be sent in one place so they can't drift apart. "Sweden"
// and "46" show as "Sweden+46"; with an empty name the label reads "+46".
void JVAddMemberAccountTableViewCell::showCountry(const std::string& name, const std::string& code)
{
    m_countryName = name;
    m_countryCode = code;
    m_countryDetailLabel->setText(name + "+" + code);
}

// The biz object is shared, so the row names itself as delegate on each tap; the choice comes back
// through didSelectCountry_model.
void JVAddMemberAccountTableViewCell::countryClick()
{
    auto biz = JVSmartFamilyBiz::sharedInstance();
    biz->gotoSeletContryViewController();
    biz->setSelectCountryDelegate(weakFromThis<JVAddMemberAccountTableViewCell>());
}

// The choice is stored and sent before the picker is popped, along with the account typed so far.
// A picker without a navigation controller is not popped, but the choice still counts.
void JVAddMemberAccountTableViewCell::didSelectCountry_model(JXSelectCountryViewController& picker, const JXCountryModel& model)
{
    showCountry(model.countryName, model.countryCode);
    handleAction();
    if (auto nav = picker.navigationController())
        nav->popViewControllerAnimated(true);
}

// The account is sent even when empty, because the screen reacts to a cleared field by putting the
// role back to ordinary member.
void JVAddMemberAccountTableViewCell::handleAction()
{
    Value param = Value::dict({ { "userAccount", m_userAccount } });
    if (!m_countryCode.empty())
        param.set("countryCode", m_countryCode);
    if (!m_countryName.empty())
        param.set("countryName", m_countryName);
    sendActionWithName(kAction, param);
}

// Makes both labels whatever the brand or language; cellWillAppear decides which are visible.
void JVAddMemberTipsTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    std::weak_ptr<JVAddMemberTipsTableViewCell> weak = weakFromThis<JVAddMemberTipsTableViewCell>();
    double top = 16;
    // The first label spans 16 to 34 points from the top and the second 44 to 62, which fits the
    // 88 points loadData gives the row.
    for (int tag : { kIOSTag, kAndroidTag }) {
        auto label = jvfamily::cellLabel(13, 0x3388EE);
        label->setTag(tag);
        // A label ignores touches by default, so without this the tap recognizer would get none.
        label->setUserInteractionEnabled(true);
        auto tap = std::make_shared<UITapGestureRecognizer>();
        tap->addTarget([weak, tag](UIGestureRecognizer& g) {
            auto self = weak.lock();
            if (self && g.state() == UIGestureRecognizerState::Ended)
                self->copyLink(tag);
        });
        label->addGestureRecognizer(tap);
        contentView()->addSubview(label);
        label->mas_makeConstraints([&](ConstraintMaker& make) {
            make.left().equalTo(contentView()).offset(16);
            make.top().equalTo(contentView()).offset(top);
            make.height().equalTo(18);
        });
        top += 28;
        (tag == kIOSTag ? m_iOSLabel : m_androidLabel) = label;
    }
}

// In Chinese the first label carries a general copy text but keeps its tag, so a tap on it still
// asks for the "iOS" link.
void JVAddMemberTipsTableViewCell::cellWillAppear()
{
    bool maker = JVCustomConfig::sharedInstance() && JVCustomConfig::sharedInstance()->isJarvoApp();
    bool chinese = JV_IsChineseLanguage();
    m_iOSLabel->setHidden(!maker);
    m_androidLabel->setHidden(!maker || chinese);
    m_iOSLabel->setText(jv_localized(chinese ? "jv_copy_share" : "jv_iOS_app_share"));
    m_androidLabel->setText(jv_localized("jv_android_app_share"));
    // Both labels get the same identifier, chosen by the screen, so only the tag tells them apart.
    std::string identifier = item() ? item()->customData()["access-share"].stringValue() : "";
    m_iOSLabel->setAccessibilityIdentifier(identifier);
    m_androidLabel->setAccessibilityIdentifier(identifier);
}

// A tag other than kIOSTag is taken as Android.
void JVAddMemberTipsTableViewCell::copyLink(int tag)
{
    JVSmartFamilyBiz::copyTheAppDownloadLink(tag == kIOSTag ? "iOS" : "android");
    auto alert = JVAlertView::initSimpleAlertWithTitle(jv_localized("jv_copied"), "", JVAlertViewStyle::Alert);
    auto ok = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("jv_alert_confirm"), UIColor::blackColor(),
        UIFont::systemFontOfSize(16), nullptr);
    ok->setIsCancel(true);
    alert->addAlertAction(ok);
    alert->show();
}
