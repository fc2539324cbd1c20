/*
 * Draws one device tile from its entity and reports switch and fold taps to a weakly held
 * delegate. The constructor builds every subview and sets the frames that never change, while
 * refreshWithData sets whatever depends on the entity: visibility, texts, and the frames of name,
 * room and group badge. Tiles are refreshed repeatedly with different entities, so each branch
 * there has to undo what the other may have left. The buttons do nothing until setDelegate has
 * been called once.
 */
#include "features/home/tiles/JVHomeIndexDeviceSimpleCellView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include <algorithm>

#include "features/home/skin/JVSmartHouseSkinImage.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVHomeIndexDeviceSimpleCellView);

namespace {

constexpr const char* kGridPlaceholder = "DURezadIviverirArovudeVir.bundle/jv_device_empty";

} // namespace

JVHomeIndexDeviceSimpleCellView::JVHomeIndexDeviceSimpleCellView()
    : UIView(CGRectMake(0, 0, (JV_ScreenWidth() - 32 - 10) / 2, kHeight))
    , m_nameLabel(std::make_shared<UILabel>())
    , m_roomLabel(std::make_shared<UILabel>())
    , m_quickSwitchButton(UIButton::buttonWithType(UIButtonType::Custom))
    , m_moreControlButton(UIButton::buttonWithType(UIButtonType::Custom))
    , m_groupTipImageView(std::make_shared<UIImageView>(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_home_group")))
    , m_iconImageView(std::make_shared<UIImageView>(UIImage::imageNamed(kGridPlaceholder)))
    , m_bluetoothIconView(std::make_shared<UIImageView>())
    , m_statusContiner(std::make_shared<JVHomeIndexDeivceStatusView>())
{
    const CGFloat w = frame().size.width, h = frame().size.height;
    setBackgroundColor(UIColor::whiteColor());
    layer()->setCornerRadius(6);
    layer()->setShadowColor(jv_colorWithHexString_alpha("#2B2B2B", 0.1));
    layer()->setShadowOffset(CGSize { 0, 8 });
    layer()->setShadowOpacity(1);
    layer()->setShadowRadius(8);
    // Only the colour is set here; refreshWithData switches the border on and off through its
    // width.
    layer()->setBorderColor(jv_colorWithHexString("#E5E5E5"));

    m_iconImageView->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_iconImageView->layer()->setCornerRadius(8);
    m_iconImageView->setClipsToBounds(true);
    m_iconImageView->setFrame(CGRectMake(10, 10, 48, 48));
    addSubview(m_iconImageView);
    // Starts 14 right of the icon and stops 14 short of the tile's edge: on a 166.5 wide tile it
    // runs from 72 to 152.5.
    m_statusContiner->setFrame(CGRectMake(72, 16, w - 86, JVHomeIndexDeivceStatusView::kHeight));
    m_statusContiner->layer()->setCornerRadius(4);
    m_statusContiner->layer()->setBorderWidth(0.5);
    addSubview(m_statusContiner);
    m_nameLabel->setFont(UIFont::systemFontOfSize_weight(14, UIFontWeight::Semibold));
    m_nameLabel->setTextColor(jv_colorWithHexString("#495054"));
    m_nameLabel->setNumberOfLines(1);
    addSubview(m_nameLabel);
    // The top of 11 puts the centre of the 46 high button at 34, level with the icon's centre (10
    // + 24).
    m_quickSwitchButton->setFrame(CGRectMake(w - 5 - 46, 34 - 23, 46, 46));
    m_quickSwitchButton->setImage(jvsh_skin_imageNamed("jv_home_mul_switch_close"), UIControlStateNormal);
    m_quickSwitchButton->setImage(jvsh_skin_imageNamed("jv_home_mul_switch_open"), UIControlStateSelected);
    m_quickSwitchButton->setAdjustsImageWhenHighlighted(false);
    m_quickSwitchButton->setAccessibilityIdentifier("homepage_switch");
    m_quickSwitchButton->setAccessibilityLabel(jv_localized("jv_accessibility_power"));
    addSubview(m_quickSwitchButton);
    m_roomLabel->setFont(UIFont::systemFontOfSize(11));
    m_roomLabel->setTextColor(jv_colorWithHexString("#A2A3AA"));
    m_roomLabel->setNumberOfLines(1);
    addSubview(m_roomLabel);
    // Sits flush in the bottom right corner, so the touch area reaches the tile's edges.
    m_moreControlButton->setFrame(CGRectMake(w - 44, h - 30, 44, 30));
    m_moreControlButton->setImage(jvsh_skin_imageNamed("jv_home_container"), UIControlStateNormal);
    m_moreControlButton->setAdjustsImageWhenHighlighted(false);
    m_moreControlButton->setAccessibilityIdentifier("homepage_fold");
    // The three dots open the paged dialog of the tile's functions.
    m_moreControlButton->setAccessibilityLabel(jv_localized("device_functions_off"));
    addSubview(m_moreControlButton);
    m_groupTipImageView->setAlpha(0.5);
    addSubview(m_groupTipImageView);
    m_bluetoothIconView->setFrame(CGRectMake(0, 0, 24, 24));
    m_bluetoothIconView->setHidden(true);
    addSubview(m_bluetoothIconView);
}

void JVHomeIndexDeviceSimpleCellView::setDelegate(std::weak_ptr<JVHomeIndexDeviceSimpleCellViewDelegate> delegate)
{
    // The delegate may be replaced at any later call, but the button targets are added once. They
    // look up m_delegate when they fire, so they follow the replacement.
    m_delegate = std::move(delegate);
    if (m_wired)
        return;
    m_wired = true;
    // Needs a shared_ptr to own the tile already, which is why the targets aren't added in the
    // constructor.
    std::weak_ptr<JVHomeIndexDeviceSimpleCellView> weak = weakFromThis<JVHomeIndexDeviceSimpleCellView>();
    m_quickSwitchButton->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->quickSwitchButtonAction();
    }, UIControlEventTouchUpInside);
    m_moreControlButton->addTarget([weak](UIControl&) {
        auto self = weak.lock();
        auto delegate = self ? self->m_delegate.lock() : nullptr;
        if (delegate)
            delegate->simpleCellDidClickedMoreControlButton(*self);
    }, UIControlEventTouchUpInside);
}

void JVHomeIndexDeviceSimpleCellView::refreshWithData(const std::shared_ptr<JVJXHomeDataEntity>& data)
{
    // Stored before the null check, so cellData() answers null for an emptied tile even though its
    // last drawing stays on screen.
    m_cellData = data;
    if (!data)
        return;
    const CGFloat w = bounds().size.width, h = bounds().size.height;
    bool masked = data->showIconMask;
    // Bluetooth takes precedence over the mask here: such a tile stays opaque with a border even
    // when masked. The mask still hides its fold button and quick switch below.
    if (data->isBluetooth) {
        m_bluetoothIconView->setImage(jvsh_skin_imageNamed(data->isOnline ? "jv_home_bluetooth_on" : "jv_home_bluetooth_off"));
        m_bluetoothIconView->setHidden(false);
        setAlpha(1);
        layer()->setBorderWidth(1);
    } else {
        m_bluetoothIconView->setHidden(true);
        setAlpha(masked ? 0.3 : 1);
        layer()->setBorderWidth(masked ? 1 : 0);
    }
    jv_setImageWithURL(m_iconImageView, data->iconUrl, UIImage::imageNamed(kGridPlaceholder));
    // The fold button needs at least one quick item; a null list and an empty one count the same.
    bool fold = data->quickDatas && !data->quickDatas->empty() && !masked;
    m_moreControlButton->setHidden(!fold);

    m_nameLabel->setText(data->name);
    m_nameLabel->setAccessibilityIdentifier("jv_home_device_name");
    // With no fold button and no room line, the name moves down into the
    // room line's place.
    bool roomFree = !fold && data->room.empty();
    // Both limits make the line end 18 short of the right edge. A group gives up 24 more for the
    // badge (6 gap, 18 wide): on a 166.5 wide tile the name gets 114.5 instead of 138.5, and the
    // badge ends at 148.5, where a plain name would.
    CGFloat widest = data->isGroup ? w - 52 : w - 28;
    // Measured with ample width to get the natural length of the line; the limit is applied
    // afterwards, so a short name keeps the badge close to it.
    CGSize name = m_nameLabel->sizeThatFits(CGSize { 10000, 30 });
    // The icon ends at 58, so the name starts at 66, or at 76 when it takes the room's place.
    CGFloat nameTop = 58 + (roomFree ? 18 : 8);
    CGFloat nameWidth = std::min(name.width, widest);
    m_nameLabel->setFrame(CGRectMake(10, nameTop, nameWidth, name.height));

    m_roomLabel->setText(data->room);
    CGSize room = m_roomLabel->sizeThatFits(CGSize { w, 30 });
    // Anchored 11 above the bottom edge. With a fold button on a 166.5 wide tile the line ends at
    // 116.5, leaving 6 before the button at 122.5.
    m_roomLabel->setFrame(CGRectMake(10, h - 11 - room.height, fold ? w - 60 : w - 28, room.height));

    m_groupTipImageView->setHidden(!data->isGroup);
    // Follows the width the name really got and is centred on its height: a name 17 high at 66
    // puts the 15 high badge at 67.
    m_groupTipImageView->setFrame(CGRectMake(10 + nameWidth + 6, nameTop + (name.height - 15) / 2, 18, 15));

    // Badge and switch share the upper right area, so just one may show. Status data wins even for
    // a tile that could be toggled, and a masked tile still shows its badge.
    if (!data->statusData.empty()) {
        m_statusContiner->setHidden(false);
        m_quickSwitchButton->setHidden(true);
        m_statusContiner->refreshWithCellData(data);
        m_statusContiner->setBackgroundColor(jv_colorWithHexString(data->statusBackgroundColor));
        m_statusContiner->layer()->setBorderColor(jv_colorWithHexString(data->statusBorderColor));
    } else {
        m_quickSwitchButton->setHidden(!(data->isQuickToggle && !masked));
        // The picture follows the entity, not the tap: the button changes its look only when a
        // refresh brings a new isOpen.
        m_quickSwitchButton->setSelected(data->isOpen);
        m_statusContiner->setBackgroundColor(UIColor::clearColor());
        m_statusContiner->layer()->setBorderColor(UIColor::clearColor());
        m_statusContiner->setHidden(true);
    }
}

void JVHomeIndexDeviceSimpleCellView::quickSwitchButtonAction()
{
    auto button = m_quickSwitchButton;
    button->setTransform(CGAffineTransform::makeScale(0.9, 0.9));
    // Touches are off until the spring animation completes, so rapid tapping gives one report and
    // not several.
    button->setUserInteractionEnabled(false);
    std::weak_ptr<UIButton> weakButton = button;
    UIView::animateWithDuration_delay_usingSpringWithDamping_initialSpringVelocity_options_animations_completion(0.3, 0,
        0.8, 1, 0,
        [weakButton] {
            if (auto b = weakButton.lock())
                b->setTransform(CGAffineTransform::identity());
        },
        [weakButton](bool) {
            if (auto b = weakButton.lock())
                b->setUserInteractionEnabled(true);
        });
    // Reported at once, while the button is still springing back, so the delegate doesn't wait for
    // the animation.
    if (auto delegate = m_delegate.lock())
        delegate->simpleCellDidClickedQuickSwitch(*this);
}
