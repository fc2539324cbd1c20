/*
 * Places three icons at fixed spots on one strip and sends a tap on each to its own block. The
 * constructor stores the blocks and builds the icons; wire adds the recognisers afterwards, when a
 * weak reference to the view can be had. Two setters then decide which icons show and where the
 * camera stands.
 */
#include "features/home/skin/JVSHDefaultTopNaviBarRightItemView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"

JV_REGISTER_CLASS(JVSHDefaultTopNaviBarRightItemView);

namespace {

std::shared_ptr<JVSHTouchableImageView> icon(CGFloat x, const char* identifier, UIImagePtr image)
{
    auto view = std::make_shared<JVSHTouchableImageView>(CGRectMake(x, 0, 24, 24));
    view->setAccessibilityIdentifier(identifier);
    view->setImage(std::move(image));
    return view;
}

} // namespace

JVSHDefaultTopNaviBarRightItemView::JVSHDefaultTopNaviBarRightItemView(std::function<void()> leftBlock,
    std::function<void()> rightBlock, std::function<void()> ipcBlock)
    : UIView(CGRectMake(0, 0, 112, 24))
    , m_leftBlock(std::move(leftBlock))
    , m_rightBlock(std::move(rightBlock))
    , m_ipcBlock(std::move(ipcBlock))
{
    // Each icon is 24 wide with 20 between neighbours, so they start at 0, 44 and 88 and the last
    // ends at 112, the width of the strip.
    m_ipcView = icon(0, "homepage_ipc", UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_home_camera"));
    m_leftView = icon(44, "homepage_speech", UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_home_bar_voice"));
    auto add = UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_scene_add_action");
    // Template mode draws the picture in the view's tint colour, which the theme supplies below;
    // without it the tint would not show.
    m_rightView = icon(88, "homepage_adddevice", add ? add->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate) : nullptr);
    // A picture alone: its name is what a person (or a screen reader) goes by.
    m_rightView->setAccessibilityLabel(jv_localized("home_add_device"));
    if (auto theme = JVTheme::theme())
        m_rightView->setTintColor(theme->primary_button_bg_color());
    addSubview(m_leftView);
    addSubview(m_rightView);
    addSubview(m_ipcView);
    m_ipcView->setHidden(true);
    m_leftView->setHidden(!m_hasVoice);
}

void JVSHDefaultTopNaviBarRightItemView::wire()
{
    std::weak_ptr<JVSHDefaultTopNaviBarRightItemView> weak = weakFromThis<JVSHDefaultTopNaviBarRightItemView>();
    // Takes a pointer to the member, so the block is looked up at the moment of the tap. An empty
    // one is skipped, because calling an empty std::function throws.
    auto onTap = [weak](std::function<void()> JVSHDefaultTopNaviBarRightItemView::*block) {
        return std::make_shared<UITapGestureRecognizer>([weak, block](UIGestureRecognizer&) {
            auto self = weak.lock();
            if (self && (*self.*block))
                (*self.*block)();
        });
    };
    m_leftView->addGestureRecognizer(onTap(&JVSHDefaultTopNaviBarRightItemView::m_leftBlock));
    m_rightView->addGestureRecognizer(onTap(&JVSHDefaultTopNaviBarRightItemView::m_rightBlock));
    m_ipcView->addGestureRecognizer(onTap(&JVSHDefaultTopNaviBarRightItemView::m_ipcBlock));
}

void JVSHDefaultTopNaviBarRightItemView::setHasVoice(bool hasVoice)
{
    m_hasVoice = hasVoice;
    m_leftView->setHidden(!hasVoice);
    // This is the only place that moves the camera; setIsShowIpc just hides or shows it. A caller
    // that changes both settings needs both calls, in either order.
    m_ipcView->setFrame(CGRectMake(hasVoice ? 0 : 44, 0, 24, 24));
}

void JVSHDefaultTopNaviBarRightItemView::setIsShowIpc(bool show)
{
    m_isShowIpc = show;
    m_ipcView->setHidden(!show);
}

bool JVSHDefaultTopNaviBarRightItemView::pointInside(CGPoint point, const UIEvent*) const
{
    // Negative insets grow the bounds, here to 132 x 44: a touch at x = -8 counts, one at x = -12
    // does not. UIKit asks this view before its subviews, so a touch refused here never reaches an
    // icon.
    return bounds().insetBy(-kTouchMargin, -kTouchMargin).contains(point);
}
