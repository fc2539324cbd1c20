#include "features/pairing/flow/JVScanResultCell.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIImageJVHelpers.h"

JV_REGISTER_CLASS(JVScanResultCell);
JV_INSTANCE_VARIABLES(JVScanResultCell, m_iconImageView, m_titleLabel, m_subTitleLabel, m_activeButton)

JVScanResultCell::JVScanResultCell()
    : UITableViewCell(UITableViewCellStyle::Default, kClassName)
    , m_iconImageView(std::make_shared<UIImageView>(UIImage::imageNamed(kGatewayIcon)))
    , m_titleLabel(std::make_shared<UILabel>())
    , m_subTitleLabel(std::make_shared<UILabel>())
    , m_activeButton(UIButton::buttonWithType(UIButtonType::Custom))
{
    setBackgroundColor(UIColor::whiteColor());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_titleLabel->setFont(UIFont::systemFontOfSize(16));
    m_titleLabel->setTextColor(JV_HexColor(0x22242C));
    m_titleLabel->setText(jv_localized("smart_gateway"));
    m_subTitleLabel->setFont(UIFont::systemFontOfSize(13));
    m_subTitleLabel->setTextColor(JV_HexColor(0xA2A3AA));
    m_subTitleLabel->setText(jv_localized("can_connect"));
    m_activeButton->setTitle(jv_localized("activate"), UIControlStateNormal);
    m_activeButton->setTitleColor(JV_HexColor(0xFFFFFF), UIControlStateNormal);
    auto theme = JVTheme::theme();
    m_activeButton->setBackgroundImage(jv_imageWithColor(theme ? theme->primary_button_bg_color() : JV_HexColor(0x1E6FFF)),
        UIControlStateNormal);
    m_activeButton->titleLabel()->setFont(UIFont::systemFontOfSize(12));
    m_activeButton->layer()->setCornerRadius(5);
    m_activeButton->setClipsToBounds(true);
    m_activeButton->setAccessibilityIdentifier("zigbee_gateway_add");
    for (const auto& v : std::initializer_list<std::shared_ptr<UIView>> { m_iconImageView, m_titleLabel, m_subTitleLabel, m_activeButton })
        contentView()->addSubview(v);
}

std::string JVScanResultCell::title(const JVScanResultModel& model)
{
    return model.name.empty() ? jv_localized("smart_gateway") : model.name;
}

void JVScanResultCell::setCellModel(const JVScanResultModel& model)
{
    m_model = model;
    m_titleLabel->setText(title(model));
    if (model.iconUrl.empty())
        m_iconImageView->setImage(UIImage::imageNamed(kGatewayIcon));
    else
        jv_setImageWithURL(m_iconImageView, model.iconUrl, nullptr);
    // Several gateways may show: each button is told apart by its gateway.
    m_activeButton->setAccessibilityIdentifier("zigbee_gateway_add_" + model.gwId);
}

void JVScanResultCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const double screenW = JV_ScreenWidth();
    m_iconImageView->setFrame(CGRect::make(16, 25, 46, 46));
    m_titleLabel->setFrame(CGRect::make(70, 24, screenW - 182, 22));
    m_subTitleLabel->setFrame(CGRect::make(70, 48, screenW - 182, 20));
    m_activeButton->setFrame(CGRect::make(screenW - 112, 32, 66, 32));
}
