#include "features/pairing/browser/JVAManualMenuTableViewCell.h"

#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVAManualMenuTableViewCell);

namespace {

UIColorPtr primaryColour()
{
    auto theme = JVTheme::theme();
    return theme ? theme->primary_button_bg_color() : JV_HexColor(0x1E6FFF);
}

UIColorPtr listColour()
{
    auto theme = JVTheme::theme();
    return theme ? theme->list_primary_color() : JV_HexColor(0x22242C);
}

} // namespace

JVAManualMenuTableViewCell::JVAManualMenuTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
    setAccessibilityIdentifier("catalog_mode1_list");
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setFont(UIFont::systemFontOfSize(JV_ScreenWidth() * 13 / 375));
    m_titleLabel->setTextColor(listColour());
    m_titleLabel->setNumberOfLines(2);
    m_titleLabel->setUserInteractionEnabled(false);
    m_indicatorBar = std::make_shared<UIImageView>();
    if (auto bar = UIImage::imageNamed("Activator.bundle/indicator_bar"))
        m_indicatorBar->setImage(bar->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate));
    m_indicatorBar->setTintColor(primaryColour());
    m_indicatorBar->setHidden(true);
    contentView()->addSubview(m_titleLabel);
    contentView()->addSubview(m_indicatorBar);
}

void JVAManualMenuTableViewCell::bindTitle_selected(const std::string& title, bool selected)
{
    m_selectedRow = selected;
    m_titleLabel->setText(title);
    m_indicatorBar->setHidden(!selected);
    contentView()->setBackgroundColor(selected ? UIColor::whiteColor() : UIColor::clearColor());
    m_titleLabel->setTextColor(selected ? primaryColour() : listColour());
}

void JVAManualMenuTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    auto size = contentView()->bounds().size;
    m_titleLabel->setFrame(CGRect::make(18, 0, std::max(0.0, size.width - 18 - 5), size.height));
    auto image = m_indicatorBar->image();
    CGSize bar = image ? image->size() : CGSizeMake(3, 20);
    m_indicatorBar->setFrame(CGRect::make(0, (size.height - bar.height) / 2, bar.width, bar.height));
}
