/*
 * Builds a table row with one wrapped text and works out the row's height before a row exists. The
 * height is measured on a throwaway label from the same maker as the one shown, so font, line
 * count and text cannot differ between the two.
 */
#include "features/scene/condition/JVHumidityExplanationCell.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVHumidityExplanationCell);

namespace {

std::shared_ptr<UILabel> makeTipLabel()
{
    auto label = std::make_shared<UILabel>();
    label->setFont(UIFont::systemFontOfSize(12));
    label->setTextColor(JV_HexColor(0x81828B));
    label->setNumberOfLines(0);
    label->setText(jv_localized("scene_humidity_tip"));
    return label;
}

} // namespace

double JVHumidityExplanationCell::textHeight()
{
    // The 32 is the 16 of margin at each side that layoutSubviews leaves, so a 375 point screen
    // wraps at 343; the two must change together.
    const double width = JV_ScreenWidth() - 32;
    return makeTipLabel()->sizeThatFits(CGSize { width, 10000 }).height;
}

void JVHumidityExplanationCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto grey = UIColor::colorWithRed(248 / 255.0, 248 / 255.0, 248 / 255.0);
    setBackgroundColor(grey);
    contentView()->setBackgroundColor(grey);
    m_tipLabel = makeTipLabel();
    m_tipLabel->setBackgroundColor(grey);
    contentView()->addSubview(m_tipLabel);
}

void JVHumidityExplanationCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    const double width = contentView()->bounds().size.width - 32;
    const double height = m_tipLabel->sizeThatFits(CGSize { width, 10000 }).height;
    m_tipLabel->setFrame(CGRect::make(16, 8, width, height));
}
