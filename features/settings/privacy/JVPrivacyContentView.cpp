#include "features/settings/privacy/JVPrivacyContentView.h"

#include <algorithm>

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/services/JVPrivacyAndServiceModuleProtocol.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVLabel.h"

JV_REGISTER_CLASS(JVPrivacyContentView);
JV_INSTANCE_VARIABLES(JVPrivacyContentView, m_label, m_button)

std::shared_ptr<JVLabel> JVPrivacyContentView::label()
{
    if (!m_label) {
        m_label = std::make_shared<JVLabel>();
        m_label->setText(jv_localized("login_privacy_content"));
        m_label->setTextColor(UIColor::colorWithHex(0x666666));
        m_label->setFont(UIFont::systemFontOfSize(13));
        m_label->setNumberOfLines(0);
        m_label->setJv_lineSpace(3);
    }
    return m_label;
}

std::shared_ptr<UIButton> JVPrivacyContentView::button()
{
    if (!m_button) {
        m_button = UIButton::buttonWithType(UIButtonType::Custom);
        m_button->setTitle(jv_localized("login_privacy_link"), UIControlStateNormal);
        m_button->setTitleColor(UIColor::colorWithHex(0x2374CC), UIControlStateNormal);
        m_button->titleLabel()->setFont(UIFont::systemFontOfSize(13));
        m_button->setAccessibilityIdentifier("privacy_info");
        std::weak_ptr<JVPrivacyContentView> weak = weakFromThis<JVPrivacyContentView>();
        m_button->addTarget(
            [weak](UIControl&) {
                if (auto self = weak.lock())
                    self->gotoPrivacyWebView();
            },
            UIControlEventTouchUpInside);
    }
    return m_button;
}

void JVPrivacyContentView::layoutWithAlertWidth(double width)
{
    m_alertWidth = width;
    addSubview(label());
    addSubview(button());
    double textWidth = std::max(0.0, width - 30);
    CGSize text = label()->sizeThatFits({ textWidth, 1000 });
    label()->setFrame({ 20, 0, textWidth - 10, text.height });
    CGSize link = button()->sizeThatFits({ textWidth, 40 });
    button()->setFrame({ 20, text.height + 5, link.width, std::max(link.height, 24.0) });
    setFrame({ 0, 0, width, text.height + 5 + std::max(link.height, 24.0) });
}

void JVPrivacyContentView::gotoPrivacyWebView()
{
    if (auto privacy = JVModule::serviceOfProtocol<JVPrivacyAndServiceModuleProtocol>())
        privacy->pushPrivacyVC();
}
