#include "features/home/tiles/JVHomeIndexDeviceNormalCellView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "features/home/skin/JVSmartHouseSkinImage.h"
#include "features/home/tiles/JVSHDeviceNormalCellCallback.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/transition/UIViewJVAnimation.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVHomeIndexDeviceNormalCellView);

namespace {

constexpr CGFloat kIconSize = 48, kSwitchSize = 44;
constexpr const char* kPlaceholder = "DURezadIviverirArovudeVir.bundle/jv_device_empty";

std::shared_ptr<JVSHDeviceNormalCellCallback> normalCellCallback(const std::weak_ptr<JVTSViewCallbackProtocol>& delegate)
{
    return JVTSCallbackAs<JVSHDeviceNormalCellCallback>(delegate);
}

bool hasQuickItems(const JVJXHomeDataEntity& data)
{
    return data.quickDatas && !data.quickDatas->empty();
}

} // namespace

std::shared_ptr<UIView> JVHomeIndexDeviceNormalCellView::getComponentView()
{
    auto view = std::make_shared<JVHomeIndexDeviceNormalCellView>();
    view->setBackgroundColor(UIColor::clearColor());
    view->wireActions();
    return view;
}

CGSize JVHomeIndexDeviceNormalCellView::getViewSizeWithEntity(const JVTSViewDataPtr& data, CGSize)
{
    CGSize size { JV_ScreenWidth(), kFoldedHeight };
    auto tile = std::dynamic_pointer_cast<JVJXHomeDataEntity>(data);
    if (tile && tile->showQuickControlView && hasQuickItems(*tile) && !tile->showIconMask)
        size.height = 80 * CGFloat(quickRows(tile->quickDatas->size())) + 124;
    return size;
}

JVHomeIndexDeviceNormalCellView::JVHomeIndexDeviceNormalCellView()
    : UIView(CGRectMake(0, 0, JV_ScreenWidth(), 184))
    , m_nameLabel(std::make_shared<UILabel>())
    , m_roomLabel(std::make_shared<UILabel>())
    , m_moreControlButton(std::make_shared<UILabel>())
    , m_containerView(std::make_shared<UIView>())
    , m_stackView(std::make_shared<UIView>())
    , m_quickStackView(std::make_shared<UIView>())
    , m_arrowView(std::make_shared<UIImageView>(jvsh_skin_imageNamed("jv_home_more_arrow")))
    , m_iconImageView(std::make_shared<UIImageView>(UIImage::imageNamed(kPlaceholder)))
    , m_groupTipImageView(std::make_shared<UIImageView>(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_home_group")))
    , m_bluetoothIconView(std::make_shared<UIImageView>())
    , m_quickSwitchButton(UIButton::buttonWithType(UIButtonType::Custom))
    , m_moreControlView(std::make_shared<JVHomeDeviceQuickControlView>())
    , m_statusContiner(std::make_shared<JVHomeIndexDeivceStatusView>())
{
    setAccessibilityIdentifier("homepage_device_few_list");
    auto card = m_containerView;
    card->setBackgroundColor(UIColor::whiteColor());
    card->layer()->setCornerRadius(6);
    card->layer()->setShadowColor(jv_colorWithHexString_alpha("#2B2B2B", 0.1));
    card->layer()->setShadowOffset(CGSize { 0, 0 });
    card->layer()->setShadowOpacity(1);
    card->layer()->setShadowRadius(15);
    card->layer()->setBorderColor(jv_colorWithHexString("#E5E5E5"));
    addSubview(card);

    m_iconImageView->layer()->setCornerRadius(8);
    m_iconImageView->setClipsToBounds(true);
    m_iconImageView->setFrame(CGRectMake(16, 22, kIconSize, kIconSize));
    card->addSubview(m_iconImageView);

    m_quickSwitchButton->setImage(jvsh_skin_imageNamed("jv_home_switch_close"), UIControlStateNormal);
    m_quickSwitchButton->setImage(jvsh_skin_imageNamed("jv_home_switch_open"), UIControlStateSelected);
    m_quickSwitchButton->setAdjustsImageWhenHighlighted(false);
    m_quickSwitchButton->setAccessibilityIdentifier("homepage_switch");
    m_quickSwitchButton->setAccessibilityLabel(jv_localized("jv_accessibility_power"));
    card->addSubview(m_quickSwitchButton);

    m_nameLabel->setFont(UIFont::systemFontOfSize_weight(16, UIFontWeight::Medium));
    m_nameLabel->setTextColor(jv_colorWithHexString("#495054"));
    m_nameLabel->setNumberOfLines(1);
    m_roomLabel->setFont(UIFont::systemFontOfSize(11));
    m_roomLabel->setTextColor(jv_colorWithHexString("#A2A3AA"));
    m_roomLabel->setNumberOfLines(1);
    m_moreControlButton->setFont(UIFont::systemFontOfSize(12));
    m_moreControlButton->setTextColor(jv_colorWithHexString("#00CC99"));
    m_moreControlButton->setAccessibilityIdentifier("homepage_fold");
    m_stackView->setClipsToBounds(true);
    m_stackView->addSubview(m_nameLabel);
    m_stackView->addSubview(m_groupTipImageView);
    m_stackView->addSubview(m_roomLabel);
    m_quickStackView->addSubview(m_moreControlButton);
    m_quickStackView->addSubview(m_arrowView);
    m_stackView->addSubview(m_quickStackView);
    card->addSubview(m_stackView);

    m_statusContiner->layer()->setCornerRadius(4);
    card->addSubview(m_statusContiner);
    m_moreControlView->setAlpha(0);
    card->addSubview(m_moreControlView);
    m_bluetoothIconView->setFrame(CGRectMake(0, 0, 24, 24));
    m_bluetoothIconView->setHidden(true);
    card->addSubview(m_bluetoothIconView);
}

void JVHomeIndexDeviceNormalCellView::wireActions()
{
    if (m_wired)
        return;
    m_wired = true;
    std::weak_ptr<JVHomeIndexDeviceNormalCellView> weak = weakFromThis<JVHomeIndexDeviceNormalCellView>();
    m_quickSwitchButton->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->quickSwitchButtonAction();
    }, UIControlEventTouchUpInside);
    m_quickStackView->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->moreControlButtonAction();
    }));
    addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->cellTapAction();
    }));
    m_moreControlView->setDelegate(weak);
}

void JVHomeIndexDeviceNormalCellView::refreshWithData(const JVTSViewDataPtr& data)
{
    auto tile = std::dynamic_pointer_cast<JVJXHomeDataEntity>(data);
    if (!tile)
        return;
    wireActions();
    m_cellData = tile;
    const CGFloat width = JV_ScreenWidth();
    const CGFloat cardWidth = width - 32;
    fitCardToData();
    m_quickSwitchButton->setFrame(CGRectMake(cardWidth - 20 - kSwitchSize, 24, kSwitchSize, kSwitchSize));
    m_statusContiner->setFrame(CGRectMake(cardWidth / 2 + 64, 30, cardWidth / 2 - 84, JVHomeIndexDeivceStatusView::kHeight));

    bool quick = hasQuickItems(*tile);
    bool masked = tile->showIconMask;
    CGFloat panelHeight = quick ? 80 * CGFloat(quickRows(tile->quickDatas->size())) + 32 : 0;
    m_moreControlView->setFrame(CGRectMake(0, 92, cardWidth, panelHeight));
    m_moreControlView->setAlpha(quick && tile->showQuickControlView && !masked ? 1 : 0);

    if (tile->isBluetooth) {
        m_bluetoothIconView->setImage(jvsh_skin_imageNamed(tile->isOnline ? "jv_home_bluetooth_on" : "jv_home_bluetooth_off"));
        m_bluetoothIconView->setHidden(false);
        m_containerView->setAlpha(1);
        m_containerView->layer()->setBorderWidth(1);
    } else {
        m_bluetoothIconView->setHidden(true);
        m_containerView->setAlpha(masked ? 0.5 : 1);
        m_containerView->layer()->setBorderWidth(masked ? 1 : 0);
    }
    jv_setImageWithURL(m_iconImageView, tile->iconUrl, UIImage::imageNamed(kPlaceholder));
    m_roomLabel->setText(tile->room);
    m_roomLabel->setHidden(tile->room.empty());
    m_groupTipImageView->setHidden(!tile->isGroup);
    m_quickSwitchButton->setHidden(!(tile->isQuickToggle && !masked));
    m_quickSwitchButton->setSelected(tile->isOpen);
    m_nameLabel->setText(tile->name);
    m_nameLabel->setAccessibilityIdentifier("jv_home_device_name");
    m_moreControlButton->setText(jv_localized("device_functions_off"));
    m_quickStackView->setHidden(!(quick && !masked));

    configureStatusAndSwitch();
    layoutCenterNameViews();
    refreshMoreControlView(false);
}

void JVHomeIndexDeviceNormalCellView::configureStatusAndSwitch()
{
    const auto& tile = *m_cellData;
    if (!tile.statusData.empty()) {
        m_statusContiner->setHidden(false);
        m_quickSwitchButton->setHidden(true);
        m_statusContiner->refreshWithCellData(m_cellData);
        m_statusContiner->setBackgroundColor(jv_colorWithHexString(tile.statusBackgroundColor));
        m_statusContiner->layer()->setBorderColor(jv_colorWithHexString(tile.statusBorderColor));
    } else {
        m_quickSwitchButton->setHidden(!(tile.isQuickToggle && !tile.showIconMask));
        m_quickSwitchButton->setSelected(tile.isOpen);
        m_statusContiner->setBackgroundColor(UIColor::clearColor());
        m_statusContiner->layer()->setBorderColor(UIColor::clearColor());
        m_statusContiner->setHidden(true);
    }
}

void JVHomeIndexDeviceNormalCellView::layoutCenterNameViews()
{
    const CGFloat cardWidth = JV_ScreenWidth() - 32;
    CGFloat c;
    if (!m_statusContiner->isHidden())
        c = cardWidth / 2 - 16;
    else if (m_quickSwitchButton->isHidden())
        c = cardWidth - 80;
    else
        c = cardWidth - 136;
    m_columnWidth = c;
    CGFloat g = m_groupTipImageView->isHidden() ? 0 : 16;
    CGSize name = m_nameLabel->sizeThatFits(CGSize { 10000, 30 });
    CGFloat nameWidth = name.width + g > c ? c - g : name.width;
    m_nameLabel->setFrame(CGRectMake(0, 0, nameWidth, name.height));
    m_groupTipImageView->setFrame(CGRectMake(nameWidth + 4, (name.height - 15) / 2, 15, 15));
    CGFloat y = name.height + 4;
    if (!m_roomLabel->isHidden()) {
        CGSize room = m_roomLabel->sizeThatFits(CGSize { c, 30 });
        m_roomLabel->setFrame(CGRectMake(0, y, c, room.height));
        y += room.height + 4;
    }
    if (!m_quickStackView->isHidden()) {
        CGSize fold = m_moreControlButton->sizeThatFits(CGSize { c, 30 });
        m_moreControlButton->setFrame(CGRectMake(0, 0, fold.width, fold.height));
        m_arrowView->setFrame(CGRectMake(fold.width + 2, (fold.height - 3) / 2, 6, 3));
        m_quickStackView->setFrame(CGRectMake(0, y, fold.width + 8, fold.height));
        y += fold.height + 4;
    }
    CGFloat columnHeight = std::max<CGFloat>(y - 4, 0);
    CGFloat iconCentre = 22 + kIconSize / 2;
    m_stackView->setFrame(CGRectMake(16 + kIconSize + 16, iconCentre - columnHeight / 2, c, columnHeight));
}

void JVHomeIndexDeviceNormalCellView::refreshMoreControlView(bool animated)
{
    if (!m_cellData || !hasQuickItems(*m_cellData) || m_cellData->showIconMask)
        return;
    bool open = m_cellData->showQuickControlView;
    auto apply = [panel = m_moreControlView, arrow = m_arrowView, open] {
        panel->setAlpha(open ? 1 : 0);
        arrow->setTransform(open ? CGAffineTransform::makeRotation(std::numbers::pi) : CGAffineTransform::identity());
    };
    if (animated)
        UIView::animateWithDuration_animations(0.3, apply);
    else
        apply();
    m_moreControlView->setUserInteractionEnabled(open);
    m_moreControlView->refreshWithData(*m_cellData->quickDatas);
}

void JVHomeIndexDeviceNormalCellView::fitCardToData()
{
    CGFloat height = getViewSizeWithEntity(m_cellData, {}).height;
    m_containerView->setFrame(CGRectMake(16, 6, JV_ScreenWidth() - 32, height - 12));
}

void JVHomeIndexDeviceNormalCellView::moreControlButtonAction()
{
    if (!m_cellData)
        return;
    m_cellData->showQuickControlView = !m_cellData->showQuickControlView;
    refreshMoreControlView(true);
    // The card takes its new height now; the table moves the rows under it.
    fitCardToData();
    if (auto delegate = m_eventDelegate.lock())
        delegate->viewComponentNeedsUpdateSize(*this);
    if (auto delegate = normalCellCallback(m_eventDelegate))
        delegate->deviceCell_quickFoldAction(m_cellData, !m_cellData->showQuickControlView);
}

void JVHomeIndexDeviceNormalCellView::quickSwitchButtonAction()
{
    if (!m_cellData)
        return;
    auto button = m_quickSwitchButton;
    button->setTransform(CGAffineTransform::makeScale(0.9, 0.9));
    button->setUserInteractionEnabled(false);
    std::weak_ptr<UIButton> weakButton = button;
    UIView::animateWithDuration_delay_usingSpringWithDamping_initialSpringVelocity_options_animations_completion(
        m_cellData->showQuickControlView ? 0.3 : 0.23, 0, 0.8, 1, 0,
        [weakButton] {
            if (auto b = weakButton.lock())
                b->setTransform(CGAffineTransform::identity());
        },
        [weakButton](bool) {
            if (auto b = weakButton.lock())
                b->setUserInteractionEnabled(true);
        });
    if (auto delegate = normalCellCallback(m_eventDelegate))
        delegate->deviceCell_quickSwitchAction(m_cellData, !button->isSelected());
}

void JVHomeIndexDeviceNormalCellView::cellTapAction()
{
    auto self = std::static_pointer_cast<JVHomeIndexDeviceNormalCellView>(shared_from_this());
    jv_cardClickedAnimatedWithStart(*this, [self](UIView&) {
        if (auto delegate = normalCellCallback(self->m_eventDelegate))
            delegate->deviceCellTapAction(self->m_cellData);
    }, nullptr);
}

void JVHomeIndexDeviceNormalCellView::moreControlView_didClickedItem_atIndex(JVHomeDeviceQuickControlView&,
    const JVJXHomeQuickDataEntity& item, std::int64_t)
{
    if (auto delegate = normalCellCallback(m_eventDelegate))
        delegate->deviceCell_quickItemAction(m_cellData, item);
}

void JVHomeIndexDeviceNormalCellView::moreControlView_didLongPressItem_atIndex(JVHomeDeviceQuickControlView&,
    const JVJXHomeQuickDataEntity& item, std::int64_t)
{
    if (auto delegate = normalCellCallback(m_eventDelegate))
        delegate->deviceCell_quickItemLongPressAction(m_cellData, item);
}

std::shared_ptr<UIView> JVHomeIndexDeviceNormalCellView::hitTest(CGPoint point, const UIEvent* event)
{
    if (!m_quickStackView->isHidden() && !isHidden() && m_quickStackView->superview()) {
        CGRect fold = m_stackView->convertRect_toView(m_quickStackView->frame(), m_containerView.get());
        CGRect widened = CGRectMake(fold.origin.x - 4, fold.origin.y, fold.size.width + 10, fold.size.height + 30);
        CGRect inSelf = m_containerView->convertRect_toView(widened, this);
        if (inSelf.contains(point))
            return m_quickStackView;
    }
    return UIView::hitTest(point, event);
}
