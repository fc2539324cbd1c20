/*
 * Draws one dashboard reading as a white rounded card on a clear cell. initView() creates the
 * views without frames, cellWillAppear() fills them from the row's raw model, and layoutSubviews()
 * places them around the measured texts. m_show links the last two: it decides both whether the
 * arrow is visible and how much room the value gets.
 */
#include "features/home/dashboard/JVHomeDashboardCell.h"

#include "features/home/dashboard/JVHomeDashboardModels.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVHomeDashboardCell);

void JVHomeDashboardCell::initView()
{
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_containerView = std::make_shared<UIView>();
    m_containerView->setBackgroundColor(UIColor::whiteColor());
    m_containerView->layer()->setCornerRadius(6);
    // Keeps the card's content inside its rounded corners.
    m_containerView->setClipsToBounds(true);
    m_dashImageView = std::make_shared<UIImageView>();
    m_nameLabel = std::make_shared<UILabel>();
    m_nameLabel->setNumberOfLines(2);
    m_nameLabel->setFont(UIFont::systemFontOfSize(14));
    m_nameLabel->setTextColor(JV_HexColor(0x495054));
    m_valueLabel = std::make_shared<UILabel>();
    m_valueLabel->setNumberOfLines(2);
    m_valueLabel->setTextAlignment(NSTextAlignment::Right);
    m_valueLabel->setFont(UIFont::systemFontOfSize(14));
    m_valueLabel->setTextColor(JV_HexColor(0x666666));
    m_arrowImageView = std::make_shared<UIImageView>();
    m_arrowImageView->setImage(UIImage::imageNamed("JVSmartHouse.bundle/jv_home_dashboard"));
    contentView()->addSubview(m_containerView);
    for (const auto& v : std::initializer_list<std::shared_ptr<UIView>> { m_dashImageView, m_nameLabel, m_valueLabel, m_arrowImageView })
        m_containerView->addSubview(v);
}

void JVHomeDashboardCell::cellWillAppear()
{
    setAccessibilityIdentifier("dashboard_weather");
    contentView()->setAccessibilityIdentifier("dashboard_weather");
    // Without an item a default reading is used, so the views are still all set and nothing of an
    // earlier row remains.
    auto reading = item() ? item()->rawModelAs<JarvoSmartWeatherModel>() : JarvoSmartWeatherModel {};
    m_show = reading.show;
    m_arrowImageView->setHidden(!m_show);
    m_nameLabel->setText(reading.roomName + " " + reading.name);
    m_valueLabel->setText(reading.value + reading.unit);
    jv_setImageWithURL(m_dashImageView, reading.icon);
    // The new texts and the arrow change the widths, so the frames must be worked out again.
    setNeedsLayout();
}

void JVHomeDashboardCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    CGRect b = contentView()->bounds();
    double w = b.size.width - 32;
    // The card is 74 high and centred: in the 84 point rows of the dashboard it leaves 5 points
    // above and below, so 10 between cards. The 37 in the lines below is half its height.
    m_containerView->setFrame(CGRect::make(16, b.size.height / 2 - 37, w, 74));
    m_dashImageView->setFrame(CGRect::make(14, 25, 24, 24));
    m_arrowImageView->setFrame(CGRect::make(w - 16 - 8, 37 - 2.5, 8, 5));
    // The value ends 6 points before the arrow, or at the card's margin when there is none. For a
    // cell 375 wide, w is 343 and the right edge is 313 with the arrow, 327 without.
    double valueRight = m_show ? m_arrowImageView->frame().origin.x - 6 : w - 16;
    // The value is measured first, against at most half the card, and the name gets what is left.
    // With w = 343, an arrow and a value 60 wide, the value starts at 253 and the name runs from
    // 50 to 237.
    CGSize value = m_valueLabel->sizeThatFits({ w / 2, 74 });
    m_valueLabel->setFrame(CGRect::make(valueRight - value.width, 37 - value.height / 2, value.width, value.height));
    double nameX = m_dashImageView->frame().maxX() + 12;
    double nameRight = m_valueLabel->frame().origin.x - 16;
    // On a very narrow card the remainder could be negative, so it is held at zero.
    CGSize name = m_nameLabel->sizeThatFits({ std::max(0.0, nameRight - nameX), 74 });
    m_nameLabel->setFrame(CGRect::make(nameX, 37 - name.height / 2, std::max(0.0, nameRight - nameX), name.height));
}
