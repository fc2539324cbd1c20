#include "features/home/tiles/JVHomeIndexDeivceStatusView.h"

#include <algorithm>

#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/text/NSAttributedString.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVHomeIndexDeivceStatusView);

namespace {

UIFontPtr statusIconFont(double size)
{
    auto font = UIFont::fontWithName("iconfont", size);
    return font ? font : UIFont::systemFontOfSize(size);
}

} // namespace

JVHomeIndexDeivceStatusView::JVHomeIndexDeivceStatusView(const CGRect& frame)
    : UIView(frame)
    , m_gradeView(std::make_shared<UIView>())
    , m_gradeLayer(std::make_shared<CAGradientLayer>())
    , m_contentView(std::make_shared<UIView>())
    , m_textLabel1(std::make_shared<UILabel>())
    , m_textLabel2(std::make_shared<UILabel>())
{
    setClipsToBounds(true);
    m_textLabel1->setFont(statusIconFont(14));
    m_textLabel2->setLineBreakMode(NSLineBreakMode::ByClipping);
    m_textLabel2->setNumberOfLines(1);
    m_contentView->addSubview(m_textLabel1);
    m_contentView->addSubview(m_textLabel2);
    addSubview(m_contentView);
    m_gradeLayer->setStartPoint(CGPoint { 0, 0 });
    m_gradeLayer->setEndPoint(CGPoint { 1, 0 });
    m_gradeLayer->setLocations({ 0, 1 });
    m_gradeView->layer()->addSublayer(m_gradeLayer);
    addSubview(m_gradeView);
}

void JVHomeIndexDeivceStatusView::refreshWithCellData(const std::shared_ptr<JVJXHomeDataEntity>& data)
{
    m_cellData = data;
    if (!data)
        return;
    auto background = jv_colorWithHexString(data->statusBackgroundColor);
    if (background)
        m_gradeLayer->setColors({ background->colorWithAlphaComponent(0), background->colorWithAlphaComponent(1) });
    else
        m_gradeLayer->setColors({});
    // Three or more items: neither layout (the badge keeps its background).
    if (data->statusData.size() == 1)
        singleLayout(data->statusData.front());
    else if (data->statusData.size() == 2)
        twoLineLayout(data->statusData);
    setNeedsLayout();
}

void JVHomeIndexDeivceStatusView::singleLayout(const JVSHDeviceStatusItemEntity& item)
{
    auto colour = jv_colorWithHexString(m_cellData->statusColor);
    std::string icon = item.statusIcon.value_or("");
    m_centred = icon.empty();
    m_textLabel1->setHidden(icon.empty());
    m_textLabel1->setTextColor(colour);
    m_textLabel1->setText(icon);
    m_textLabel2->setText("");
    m_textLabel2->setTextColor(colour);
    if (item.isWarning) {
        m_textLabel2->setFont(UIFont::systemFontOfSize_weight(10, UIFontWeight::Semibold));
        m_textLabel2->setNumberOfLines(2);
        m_textLabel2->setText(item.statusTitle + "\n" + item.subTitle);
    } else {
        m_textLabel2->setFont(UIFont::systemFontOfSize_weight(12, UIFontWeight::Semibold));
        m_textLabel2->setNumberOfLines(1);
        m_textLabel2->setText(item.statusTitle);
    }
}

void JVHomeIndexDeivceStatusView::twoLineLayout(const std::vector<JVSHDeviceStatusItemEntity>& items)
{
    m_centred = true;
    m_textLabel1->setHidden(true);
    auto colour = jv_colorWithHexString(m_cellData->statusColor);
    m_textLabel2->setTextColor(colour);
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += "\n";
        text += items[i].statusIcon.value_or("") + items[i].statusTitle + " ";
    }
    auto style = std::make_shared<NSParagraphStyle>();
    style->setLineSpacing(4);
    NSTextAttributes attributes;
    attributes.font = statusIconFont(10);
    attributes.foregroundColor = colour;
    attributes.paragraphStyle = style;
    NSAttributedString attributed(text, attributes);
    m_textLabel2->setNumberOfLines(2);
    m_textLabel2->setAttributedText(attributed);
}

void JVHomeIndexDeivceStatusView::layoutSubviews()
{
    CGFloat width = bounds().size.width;
    m_contentView->setFrame(CGRectMake(0, (bounds().size.height - kHeight) / 2, width, kHeight));
    CGSize icon = m_textLabel1->isHidden() ? CGSize {} : m_textLabel1->sizeThatFits(CGSize { width, kHeight });
    m_textLabel1->setFrame(CGRectMake(0, (kHeight - icon.height) / 2, icon.width, icon.height));
    CGFloat left = m_textLabel1->isHidden() ? 0 : icon.width + 6;
    CGSize text = m_textLabel2->sizeThatFits(CGSize { 10000, kHeight });
    CGFloat textWidth = std::min(text.width, std::max<CGFloat>(width - left, 0));
    if (m_centred && m_textLabel1->isHidden())
        left = std::max<CGFloat>((width - textWidth) / 2, 0);
    m_textLabel2->setFrame(CGRectMake(left, (kHeight - text.height) / 2, textWidth, text.height));
    m_gradeLayer->setFrame(CGRectMake(0, 0, kFadeWidth, kHeight));
    m_gradeView->setFrame(CGRectMake(width - kFadeWidth, 0, kFadeWidth, kHeight));
    bool reaches = icon.width + text.width >= width - 6 || left + text.width >= width;
    m_gradeView->setHidden(!reaches);
}
