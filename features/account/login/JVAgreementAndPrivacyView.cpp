#include "features/account/login/JVAgreementAndPrivacyView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/services/JVPrivacyAndServiceModuleProtocol.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVAgreementAndPrivacyView);

namespace {

constexpr const char* kSelected = "JVLoginModule.bundle/login/jv_reg_ privacy_selected";
constexpr const char* kUnselected = "JVLoginModule.bundle/login/jv_reg_ privacy_unselected";
constexpr double kTick = 18;
constexpr double kGap = 5;
constexpr double kHeight = 30;

std::shared_ptr<UILabel> textLabel(const std::string& text)
{
    auto label = std::make_shared<UILabel>();
    label->setText(text);
    label->setFont(UIFont::systemFontOfSize(13));
    label->setTextColor(JV_HexColor(0x666666));
    return label;
}

std::shared_ptr<UIButton> linkButton(const std::string& text)
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setTitle(text, UIControlStateNormal);
    button->setTitleColor(JV_HexColor(0x22242C), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(13));
    return button;
}

} // namespace

std::shared_ptr<JVAgreementAndPrivacyView> JVAgreementAndPrivacyView::make()
{
    auto view = std::make_shared<JVAgreementAndPrivacyView>();
    view->build();
    return view;
}

void JVAgreementAndPrivacyView::build()
{
    std::weak_ptr<JVAgreementAndPrivacyView> weak = sharedFromThis<JVAgreementAndPrivacyView>();
    m_selectImageView = std::make_shared<UIImageView>();
    m_selectImageView->setUserInteractionEnabled(true);
    m_selectImageView->setAccessibilityIdentifier("login_agree");
    m_selectImageView->setBackgroundColor(nullptr);
    m_selectImageView->layer()->setBorderWidth(1);
    m_selectImageView->layer()->setCornerRadius(kTick / 2);
    m_selectImageView->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->handleAgree();
    }));
    m_tipLabel = textLabel(jv_localized("jv_private_user_agree_tip"));
    m_serviceButton = linkButton(jv_localized("service_agreement"));
    m_andLabel = textLabel(jv_localized("login_and"));
    m_privacyButton = linkButton(jv_localized("privacy"));
    m_serviceButton->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->openLink(kServiceLink);
    }, UIControlEventTouchUpInside);
    m_privacyButton->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->openLink(kPrivacyLink);
    }, UIControlEventTouchUpInside);
    for (const std::shared_ptr<UIView>& part : std::initializer_list<std::shared_ptr<UIView>> { m_selectImageView,
             m_tipLabel, m_serviceButton, m_andLabel, m_privacyButton })
        addSubview(part);
    m_agree = false;
    m_selectImageView->setImage(UIImage::imageNamed(kUnselected));
    m_selectImageView->layer()->setBorderColor(JV_HexColor(0xA2A3AA));
}

void JVAgreementAndPrivacyView::setAgree(bool agree)
{
    m_agree = agree;
    m_selectImageView->setImage(UIImage::imageNamed(agree ? kSelected : kUnselected));
    m_selectImageView->setBackgroundColor(agree ? JV_HexColor(0x22242C) : nullptr);
    if (m_tappedBlock)
        m_tappedBlock();
}

void JVAgreementAndPrivacyView::openLink(const std::string& link)
{
    auto privacy = JVModule::serviceOfProtocol<JVPrivacyAndServiceModuleProtocol>();
    if (!privacy)
        return;
    if (link == kServiceLink)
        privacy->pushServiceVC();
    else if (link == kPrivacyLink)
        privacy->pushPrivacyVC();
}

CGSize JVAgreementAndPrivacyView::intrinsicContentSize() const
{
    double width = kTick + kGap;
    for (const std::shared_ptr<UIView>& part : { std::static_pointer_cast<UIView>(m_tipLabel),
             std::static_pointer_cast<UIView>(m_serviceButton), std::static_pointer_cast<UIView>(m_andLabel),
             std::static_pointer_cast<UIView>(m_privacyButton) })
        width += part->sizeThatFits(CGSize { 1000, kHeight }).width + 3;
    return CGSize { width, kHeight };
}

void JVAgreementAndPrivacyView::layoutSubviews()
{
    UIView::layoutSubviews();
    double h = bounds().height();
    m_selectImageView->setFrame(CGRect::make(0, (h - kTick) / 2, kTick, kTick));
    double x = kTick + kGap;
    for (const std::shared_ptr<UIView>& part : { std::static_pointer_cast<UIView>(m_tipLabel),
             std::static_pointer_cast<UIView>(m_serviceButton), std::static_pointer_cast<UIView>(m_andLabel),
             std::static_pointer_cast<UIView>(m_privacyButton) }) {
        double w = part->sizeThatFits(CGSize { 1000, h }).width;
        part->setFrame(CGRect::make(x, 0, w, h));
        x += w + 3;
    }
}
