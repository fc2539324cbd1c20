/*
 * Lays out a card with two device strips on a grey gradient and a white bar with a title and a
 * button below. The model is pushed into the child views in one call, and nothing of it is kept in
 * the cell. Frames are worked out from the outside in: container, panel and bar, then their
 * contents. A button tap leaves through the touch block as a point in the cell's coordinates.
 */
#include "features/group/linkage/sync/JVDeviceSyncDetailCell.h"

#include <cmath>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVDeviceSyncDetailCell);

namespace {

// Scales a length by the screen width over 375 and rounds down: 76 stays 76 at 375 and becomes 83
// at 414 (83.9). Going through float first lifts a product a hair below a whole number up to it,
// so floor does not lose a point.
double scaled(double points) { return std::floor(float(JV_ScreenWidth() / 375 * points)); }

} // namespace

JVDeviceSyncDetailCell::JVDeviceSyncDetailCell()
    : UITableViewCell(UITableViewCellStyle::Default, kClassName)
    , m_containerView(std::make_shared<UIView>())
    , m_topGrayView(std::make_shared<UIView>())
    , m_grayGradient(std::make_shared<CAGradientLayer>())
    , m_bottomToolView(std::make_shared<UIView>())
    , m_wifiImageView(std::make_shared<UIImageView>())
    , m_leftSwitchView(std::make_shared<JVDeviceSyncDetailSwitchView>())
    , m_rightSwitchView(std::make_shared<JVDeviceSyncDetailSwitchView>())
    , m_titleLabel(std::make_shared<UILabel>())
    , m_syncButton(std::make_shared<JVDeviceSyncDetailButton>())
{
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    // The shadow sits on the cell's layer because the container clips to its bounds and would cut
    // off its own. Its strength comes from the colour's alpha of 0.1, with the layer's opacity
    // left at 1.
    layer()->setShadowColor(UIColor::colorWithWhite(0, 0.1));
    layer()->setShadowOpacity(1);
    layer()->setShadowRadius(12);
    layer()->setShadowOffset({ 0, 4 });
    m_containerView->setBackgroundColor(UIColor::whiteColor());
    m_containerView->layer()->setCornerRadius(8);
    m_containerView->setClipsToBounds(true);
    m_topGrayView->setBackgroundColor(UIColor::clearColor());
    m_grayGradient->setColors({ JV_HexColor(0x8A8A8A), JV_HexColor(0x616161) });
    m_grayGradient->setLocations({ 0, 1 });
    m_grayGradient->setStartPoint({ 0.42, 1 });
    m_grayGradient->setEndPoint({ 0.58, 0 });
    // The gradient goes in before the strips and the link sign are added, so it lies beneath them.
    m_topGrayView->layer()->addSublayer(m_grayGradient);
    m_bottomToolView->setBackgroundColor(UIColor::whiteColor());
    m_wifiImageView->setImage(UIImage::imageNamed("JVDeviceSyncModule.bundle/jv_device_sync_detail_wifi"));
    m_wifiImageView->setAccessibilityIdentifier("sync_link_icon");
    m_titleLabel->setFont(UIFont::systemFontOfSize(15));
    m_titleLabel->setTextColor(JV_HexColor(0x22242C));
    m_leftSwitchView->setAccessibilityIdentifier("sync_strip_linked");
    m_rightSwitchView->setAccessibilityIdentifier("sync_strip_main");
    contentView()->addSubview(m_containerView);
    m_containerView->addSubview(m_topGrayView);
    m_containerView->addSubview(m_bottomToolView);
    m_topGrayView->addSubview(m_leftSwitchView);
    m_topGrayView->addSubview(m_wifiImageView);
    m_topGrayView->addSubview(m_rightSwitchView);
    m_bottomToolView->addSubview(m_titleLabel);
    m_bottomToolView->addSubview(m_syncButton);
    // The button is the cell's own; its block goes with the cell.
    m_syncButton->setTapBlock([this] { syncButtonAction(); });
}

// Sets every part that depends on the model, including the hidden flags, so a reused cell keeps
// nothing from its last card.
void JVDeviceSyncDetailCell::setDetailModel(const JVDeviceSyncDetailModel& model)
{
    m_titleLabel->setText(jv_localized("link_main"));
    m_leftSwitchView->setSwitchModel(model.leftSwitchModel);
    const auto& right = model.rightSwitchModel;
    m_rightSwitchView->setHidden(false);
    m_rightSwitchView->setSwitchModel(right);
    m_wifiImageView->setHidden(!right.hasSync);
    // The button shows the partner's name, or its code when the name is empty. Without a link or a
    // partner model it shows the "not_link" text.
    std::string partner = right.hasSync && right.schemaModel
        ? (right.schemaModel->name.empty() ? right.schemaModel->code : right.schemaModel->name)
        : jv_localized("not_link");
    m_syncButton->setNameText(partner);
    setNeedsLayout();
}

void JVDeviceSyncDetailCell::syncButtonAction()
{
    CGRect f = m_syncButton->frame();
    // The button's frame is in the bar's coordinates, so the conversion has to start from the bar.
    CGPoint centre = m_bottomToolView->convertPoint_toView({ f.midX(), f.midY() }, this);
    if (m_touch)
        m_touch(centre);
}

void JVDeviceSyncDetailCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    CGRect content = contentView()->bounds();
    m_containerView->setFrame({ 16, 16, std::max(0.0, content.size.width - 32), std::max(0.0, content.size.height - 16) });
    CGRect container = m_containerView->bounds();
    // The panel takes what the bar leaves. A cell of 375 by 216 gives a container of 343 by 200, a
    // panel 130 high and the bar from 130 to 200.
    CGRect panel { 0, 0, container.size.width, std::max(0.0, container.size.height - kToolHeight) };
    m_topGrayView->setFrame(panel);
    // A sublayer does not follow its view's size, so the gradient is resized by hand at each
    // layout, after the panel.
    m_grayGradient->setFrame(m_topGrayView->bounds());
    m_bottomToolView->setFrame({ panel.origin.x, panel.maxY(), container.size.width, kToolHeight });
    m_wifiImageView->setFrame({ panel.size.width / 2 - 15, panel.size.height / 2 - 10, 30, 20 });
    const double strip = scaled(76);
    m_leftSwitchView->setFrame({ panel.size.width / 4 - strip / 2, panel.size.height / 2 - strip / 2, strip, strip });
    m_rightSwitchView->setFrame({ panel.size.width * 3 / 4 - strip / 2, panel.size.height / 2 - strip / 2, strip, strip });
    const double buttonWidth = scaled(91);
    // In a container 343 wide with a button of 91, the title runs from 16 to 236, exactly where
    // the button starts.
    m_titleLabel->setFrame({ 16, 25, std::max(0.0, container.size.width - 2 * 16 - buttonWidth), 21 });
    const double centreY = 25 + 21.0 / 2;
    m_syncButton->setFrame({ container.size.width - buttonWidth - 16, centreY - 15, buttonWidth, 30 });
}
