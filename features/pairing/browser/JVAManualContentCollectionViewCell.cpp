#include "features/pairing/browser/JVAManualContentCollectionViewCell.h"

#include "features/pairing/model/JVPairingFormat.h"
#include "features/pairing/model/JVPairingText.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVAManualContentCollectionViewCell);

namespace {

double unit()
{
    return JV_ScreenWidth() / 375;
}

std::shared_ptr<UILabel> productLabel(double size, int lines)
{
    auto theme = JVTheme::theme();
    auto label = std::make_shared<UILabel>();
    label->setFont(UIFont::systemFontOfSize(size));
    label->setTextColor(theme ? theme->list_sub_color() : JV_HexColor(0x81828B));
    label->setTextAlignment(NSTextAlignment::Center);
    label->setNumberOfLines(lines);
    label->setUserInteractionEnabled(false);
    return label;
}

} // namespace

JVAManualContentCollectionViewCell::JVAManualContentCollectionViewCell(const CGRect& frame)
    : UICollectionViewCell(frame)
{
    setupUI();
}

void JVAManualContentCollectionViewCell::setupUI()
{
    setAccessibilityIdentifier("catalog_mode2_list");
    m_imageV = std::make_shared<UIImageView>();
    m_imageV->setBackgroundColor(UIColor::clearColor());
    m_imageV->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_imageV->setUserInteractionEnabled(false);
    m_titleLabel = productLabel(unit() * 10, 2);
    m_capabilityLabel = productLabel(unit() * 9, 1);
    m_imageSide = std::max(0.0, contentView()->bounds().size.width - unit() * 24);
    contentView()->addSubview(m_imageV);
    contentView()->addSubview(m_titleLabel);
    contentView()->addSubview(m_capabilityLabel);
}

void JVAManualContentCollectionViewCell::bindImage_title_capability(const std::string& iconUrl, const std::string& title,
    const std::string& capability)
{
    jv_setImageWithURL(m_imageV, iconUrl, UIImage::imageNamed("Activator.bundle/jv_add_device_placeholder"));
    m_titleLabel->setAttributedText(jv_pairingText(title, m_titleLabel->font(), 2));
    m_capabilityLabel->setHidden(capability.empty());
    m_capabilityLabel->setAttributedText(jv_pairingText(jv_pairingFormat("(%@)", capability), m_capabilityLabel->font(), 2));
    m_titleLabel->setTextAlignment(NSTextAlignment::Center);
    m_capabilityLabel->setTextAlignment(NSTextAlignment::Center);
    setNeedsLayout();
}

void JVAManualContentCollectionViewCell::layoutSubviews()
{
    UICollectionViewCell::layoutSubviews();
    double width = contentView()->bounds().size.width;
    double margin = unit() * 12;
    m_imageV->setFrame(CGRect::make(margin, 0, std::max(0.0, width - 2 * margin), m_imageSide));
    double titleHeight = m_titleLabel->sizeThatFits(CGSizeMake(width, 1e6)).height;
    m_titleLabel->setFrame(CGRect::make(0, m_imageSide, width, titleHeight));
    double capabilityHeight = m_capabilityLabel->isHidden() ? 0 : m_capabilityLabel->sizeThatFits(CGSizeMake(width, 1e6)).height;
    m_capabilityLabel->setFrame(CGRect::make(0, m_imageSide + titleHeight, width, capabilityHeight));
}
