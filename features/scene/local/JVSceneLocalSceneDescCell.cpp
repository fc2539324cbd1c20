/*
 * Draws a one-line note, a text button with a small icon button beside it, and opens an alert with
 * the longer explanation when either is tapped. The row's item feeds one flag through
 * cellWillAppear into setIsLocalScene, and that flag picks both the note's wording and the
 * alert's. Layout then measures the title to place the icon right after it. Both buttons are built
 * on demand by their accessors, so layout and the setter can run in either order.
 */
#include "features/scene/local/JVSceneLocalSceneDescCell.h"

#include <algorithm>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/controls/JVButton.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/table/JVTableViewCellItem.h"

JV_REGISTER_CLASS(JVSceneLocalSceneDescCell);

namespace {

constexpr double kDescIconSide = 14;
constexpr double kDescLeft = 16;
constexpr double kDescGap = 4;

} // namespace

const std::shared_ptr<JVButton>& JVSceneLocalSceneDescCell::localSceneButton()
{
    if (!m_text) {
        m_text = std::make_shared<JVButton>();
        m_text->setTitleColor(JV_HexColor(0x495054), UIControlStateNormal);
        m_text->titleLabel()->setFont(UIFont::systemFontOfSize(14));
        m_text->setAccessibilityIdentifier("scene_local_desc_text");
        // The cell owns the button and the button holds this handler, so a strong capture would
        // form a cycle and keep the cell alive.
        std::weak_ptr<JVSceneLocalSceneDescCell> weak = weakFromThis<JVSceneLocalSceneDescCell>();
        m_text->addTarget([weak](UIControl&) { if (auto self = weak.lock()) self->showDesc(); }, UIControlEventTouchUpInside);
        contentView()->addSubview(m_text);
    }
    return m_text;
}

const std::shared_ptr<JVButton>& JVSceneLocalSceneDescCell::descButtonImage()
{
    if (!m_icon) {
        m_icon = std::make_shared<JVButton>();
        m_icon->setImage(UIImage::imageNamed(kIndicator), UIControlStateNormal);
        m_icon->setAccessibilityIdentifier("scene_local_desc_icon");
        m_icon->setAccessibilityLabel(jv_localized("scene_local_desc_more"));
        std::weak_ptr<JVSceneLocalSceneDescCell> weak = weakFromThis<JVSceneLocalSceneDescCell>();
        m_icon->addTarget([weak](UIControl&) { if (auto self = weak.lock()) self->showDesc(); }, UIControlEventTouchUpInside);
        contentView()->addSubview(m_icon);
    }
    return m_icon;
}

void JVSceneLocalSceneDescCell::cellWillAppear()
{
    // A row without an item falls back to false, which also resets a cell that showed another row
    // before.
    setIsLocalScene(item() ? item()->customData()["isLocalScene"].boolValue() : false);
}

void JVSceneLocalSceneDescCell::setIsLocalScene(bool local)
{
    m_isLocalScene = local;
    localSceneButton()->setTitle(sceneInfoIndicatorString(), UIControlStateNormal);
    // Called for its side effect: it builds the icon and adds it to the content view.
    descButtonImage();
    setNeedsLayout();
}

std::string JVSceneLocalSceneDescCell::sceneInfoIndicatorString() const
{
    return jv_localized(m_isLocalScene ? "scene_local_manual" : "scene_local_smart");
}

std::string JVSceneLocalSceneDescCell::sceneInfoDetailString() const
{
    return jv_localized(m_isLocalScene ? "scene_local_manual_info" : "scene_local_smart_info");
}

void JVSceneLocalSceneDescCell::showDesc()
{
    JVAlertView::showSimpleAlertViewWithTitle(sceneInfoDetailString(), "", JVAlertViewStyle::Alert, jv_localized("jv_alert_confirm"));
}

void JVSceneLocalSceneDescCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    auto& text = localSceneButton();
    auto& icon = descButtonImage();
    // On a 320-wide row the limit is 320 - 32 - 4 - 14 = 270; a title 120 wide then spans 16 to
    // 136 and the icon starts at 140. A row with no width yet would give -50, which is raised to
    // 0.
    const double limit = std::max(0.0, b.size.width - kDescLeft * 2 - kDescGap - kDescIconSide);
    const double width = std::min(limit, text->titleLabel()->sizeThatFits({ limit, b.size.height }).width);
    text->setFrame({ kDescLeft, 0, width, b.size.height });
    icon->setFrame({ kDescLeft + width + kDescGap, (b.size.height - kDescIconSide) / 2, kDescIconSide, kDescIconSide });
}

std::shared_ptr<UIView> JVSceneLocalSceneDescCell::hitTest(CGPoint point, const UIEvent* event)
{
    auto hit = JVTableViewCell::hitTest(point, event);
    // A null result lets the touch pass on to whatever lies behind the cell.
    if (hit.get() == this || hit == contentView())
        return nullptr;
    return hit;
}
