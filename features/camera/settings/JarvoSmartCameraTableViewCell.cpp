/*
 * Shows one settings row: a title, a value and a small bottom text, placed by hand around a single
 * accessory at the right edge. Labels are created on first request and attached again when a
 * reused cell asks for them; having a superview is what marks a label as in use. The accessory
 * type must be set before setSwitchOn(), and the texts requested before setSwitchOn() and
 * setCopiable(), which work on what exists by then. prepareForReuse() detaches everything, and
 * layoutSubviews() places whatever is attached.
 */
#include "features/camera/settings/JarvoSmartCameraTableViewCell.h"

#include <algorithm>

#include "features/camera/settings/JarvoSmartCameraSettingImages.h"
#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "platform/uikit/controls/UIImageView.h"

JV_REGISTER_CLASS(JarvoSmartCameraTableViewCell);

namespace {
constexpr double kInset = 16;
constexpr double kBottomHeight = 14;
constexpr double kBottomGap = 8;
} // namespace

JarvoSmartCameraTableViewCell::JarvoSmartCameraTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
}

// Font and colour are applied only when the label is created, so a label that comes back after
// reuse keeps its earlier look. Attaching is checked separately because dropLabel() detaches a
// label without destroying it.
std::shared_ptr<JarvoSmartCopiableLabel> JarvoSmartCameraTableViewCell::makeLabel(
    std::shared_ptr<JarvoSmartCopiableLabel>& slot, UIFontPtr font, UIColorPtr colour)
{
    if (!slot) {
        slot = std::make_shared<JarvoSmartCopiableLabel>();
        // Copying only where the page asks for it (setCopiable).
        slot->setUserInteractionEnabled(false);
        slot->setFont(std::move(font));
        slot->setTextColor(std::move(colour));
    }
    if (!slot->superview()) {
        contentView()->addSubview(slot);
        setNeedsLayout();
    }
    return slot;
}

std::shared_ptr<JarvoSmartCopiableLabel> JarvoSmartCameraTableViewCell::leftTextLabel()
{
    auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
    return makeLabel(m_left, config->leftTextFont(), config->textColor());
}

std::shared_ptr<JarvoSmartCopiableLabel> JarvoSmartCameraTableViewCell::rightTextLabel()
{
    // True when the label already existed before this call; the alignment and the unlimited line
    // count are needed only once, on a new label.
    bool made = m_right != nullptr;
    auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
    auto label = makeLabel(m_right, config->rightTextFont(), config->subTextColor());
    if (!made) {
        label->setTextAlignment(NSTextAlignment::Right);
        label->setNumberOfLines(0);
    }
    return label;
}

std::shared_ptr<JarvoSmartCopiableLabel> JarvoSmartCameraTableViewCell::bottomTextLabel()
{
    auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
    return makeLabel(m_bottom, config->bottomTextFont(), config->subTextColor());
}

// A non-null pointer is not enough, since a dropped label stays in its slot for the next use.
bool JarvoSmartCameraTableViewCell::hasLabelInCell(const std::shared_ptr<UILabel>& label) const
{
    return label && label->superview();
}

UIImagePtr JarvoSmartCameraTableViewCell::accessoryImageWithAccessoryType(JarvoSmartCameraAccessoryType type)
{
    switch (type) {
    case JarvoSmartCameraAccessoryType::Arrow: return ipc_setting_imageNamed("ipc_cell_arrow");
    case JarvoSmartCameraAccessoryType::Selection: return ipc_setting_imageNamed("ipc_cell_selected");
    default: return nullptr;
    }
}

void JarvoSmartCameraTableViewCell::setJv_accessoryType(JarvoSmartCameraAccessoryType type)
{
    // Asking again for the type already shown keeps the existing view, so a switch is not replaced
    // and keeps its state and targets.
    if (type == m_accessoryType && (type == JarvoSmartCameraAccessoryType::None || m_accessoryView))
        return;
    switch (type) {
    case JarvoSmartCameraAccessoryType::Switch:
        if (m_accessoryView)
            m_accessoryView->removeFromSuperview();
        m_accessoryView = std::make_shared<UISwitch>();
        contentView()->addSubview(m_accessoryView);
        break;
    case JarvoSmartCameraAccessoryType::Arrow:
    case JarvoSmartCameraAccessoryType::Selection: {
        // Arrow and Selection share one image view, so changing between them only swaps the
        // picture. The cast gives null for a switch or for no view at all, and a new image view is
        // made.
        auto image = std::dynamic_pointer_cast<UIImageView>(m_accessoryView);
        if (!image) {
            if (m_accessoryView)
                m_accessoryView->removeFromSuperview();
            image = std::make_shared<UIImageView>();
            image->setContentCompressionResistancePriority(UILayoutPriorityRequired, UILayoutConstraintAxis::Horizontal);
            m_accessoryView = image;
        }
        image->setImage(accessoryImageWithAccessoryType(type));
        // A check mark starts out matching the cell's current selection; later changes arrive
        // through setSelected_animated().
        image->setHidden(type == JarvoSmartCameraAccessoryType::Selection && !isSelected());
        if (!image->superview())
            contentView()->addSubview(image);
        break;
    }
    default:
        // Dropping the targets releases the handler and whatever it captured, even if something
        // else still holds the switch.
        if (auto toggle = std::dynamic_pointer_cast<UISwitch>(m_accessoryView))
            toggle->removeAllTargets();
        if (m_accessoryView)
            m_accessoryView->removeFromSuperview();
        m_accessoryView = nullptr;
        break;
    }
    m_accessoryType = type;
    setNeedsLayout();
}

void JarvoSmartCameraTableViewCell::setSwitchOn(bool on, std::function<void(UISwitch&)> changed)
{
    auto toggle = std::dynamic_pointer_cast<UISwitch>(m_accessoryView);
    // Does nothing unless setJv_accessoryType() has already put a switch in place.
    if (m_accessoryType != JarvoSmartCameraAccessoryType::Switch || !toggle)
        return;
    // Old targets go first so that binding the cell again does not stack handlers, and the state
    // is set while none is attached, so it cannot reach one.
    toggle->removeAllTargets();
    toggle->setOn(on, false);
    // A screen reader names the switch as its row reads.
    toggle->setAccessibilityLabel(hasLabelInCell(m_left) ? m_left->text() : std::string());
    if (changed)
        toggle->addTarget([changed = std::move(changed)](UIControl& control) { changed(static_cast<UISwitch&>(control)); },
            UIControlEventValueChanged);
}

void JarvoSmartCameraTableViewCell::setCopiable(bool copiable)
{
    if (!copiable)
        return;
    // Reaches only the labels created so far; makeLabel() leaves a new one with interaction off.
    for (const auto& label : { m_left, m_right, m_bottom })
        if (label)
            JarvoSmartCopiableLabel::makeCopiable(*label);
}

void JarvoSmartCameraTableViewCell::setSelected_animated(bool selected, bool animated)
{
    if (m_accessoryType == JarvoSmartCameraAccessoryType::Selection) {
        // The mark is the selection; nothing else shows it.
        UITableViewCell::setSelected_animated(selected, false);
        if (m_accessoryView)
            m_accessoryView->setHidden(!selected);
        return;
    }
    UITableViewCell::setSelected_animated(selected, animated);
}

// Clears and detaches the label but keeps the object, so makeLabel() can attach it again instead
// of building another.
void JarvoSmartCameraTableViewCell::dropLabel(std::shared_ptr<JarvoSmartCopiableLabel>& label)
{
    if (!label)
        return;
    label->setText("");
    label->removeFromSuperview();
}

void JarvoSmartCameraTableViewCell::prepareForReuse()
{
    UITableViewCell::prepareForReuse();
    dropLabel(m_left);
    dropLabel(m_right);
    dropLabel(m_bottom);
    // Switching to None also detaches the row's handler, so a recycled cell cannot call back for
    // its previous row.
    setJv_accessoryType(JarvoSmartCameraAccessoryType::None);
}

// With an accessory this is the x of its last layout, so it is current only after layoutSubviews()
// has run; without one it is the right inset edge.
double JarvoSmartCameraTableViewCell::accessoryLeft() const
{
    if (!m_accessoryView || !m_accessoryView->superview())
        return bounds().size.width - kInset;
    return m_accessoryView->frame().origin.x;
}

// Order matters: the accessory is placed first because the texts are limited by its x, then the
// title, then the value, and the bottom text last because it ends where the value begins. For a
// cell 375 by 56 with an accessory 8 wide, the accessory sits at x 351, the title may reach 343
// and the value ends at 345.
void JarvoSmartCameraTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    double w = bounds().size.width, h = bounds().size.height;
    contentView()->setFrame(bounds());
    bool accessory = m_accessoryView && m_accessoryView->superview();
    if (accessory) {
        CGSize size = m_accessoryView->sizeThatFits({ w, h });
        m_accessoryView->setFrame({ w - kInset - size.width, (h - size.height) / 2, size.width, size.height });
    }
    double accessoryX = accessory ? m_accessoryView->frame().origin.x : w;
    bool left = hasLabelInCell(m_left), right = hasLabelInCell(m_right), bottom = hasLabelInCell(m_bottom);
    // The title keeps its width; the value wraps in what is left.
    double leftLimit = accessory ? accessoryX - 8 : w - kInset;
    double leftWidth = left ? std::clamp(m_left->sizeThatFits({ leftLimit - kInset, h }).width, 0.0, leftLimit - kInset) : 0;
    // Measured a second time at the final width, because limiting the width can change the height.
    double leftHeight = left ? std::min(h, m_left->sizeThatFits({ leftWidth, h }).height) : 0;
    double bottomTop = h - kBottomGap - kBottomHeight;
    // With a bottom text the title sits 1 point above it: in a 56-point row the bottom text starts
    // at 34, so a title 20 high starts at 13. Alone it is centred and starts at 18.
    if (left)
        m_left->setFrame({ kInset, bottom ? bottomTop - 1 - leftHeight : (h - leftHeight) / 2, leftWidth, leftHeight });
    double bottomFit = bottom ? m_bottom->sizeThatFits({ w, kBottomHeight }).width : 0;
    if (right) {
        double rightEdge = accessory ? accessoryX - 6 : w - kInset;
        // The value must clear the wider of title and bottom text by 8 points. A title 100 wide
        // puts the limit at 124, so with a right edge of 345 there is room for 221; when nothing
        // is left, the room is 0 rather than negative.
        double minLeft = kInset;
        if (left)
            minLeft = std::max(minLeft, kInset + leftWidth + 8);
        if (bottom)
            minLeft = std::max(minLeft, kInset + bottomFit + 8);
        double room = std::max(0.0, rightEdge - minLeft);
        CGSize fit = m_right->sizeThatFits({ room, h });
        double width = std::min(fit.width, room), height = std::min(fit.height, h);
        m_right->setFrame({ rightEdge - width, (h - height) / 2, width, height });
    }
    if (bottom) {
        // Stops 8 points short of the value if there is one, otherwise short of the accessory,
        // otherwise at the inset. A value starting at 285 gives a limit of 277 and at most 261
        // points of text.
        double limit = right ? m_right->frame().origin.x - 8 : accessory ? accessoryX - 8 : w - kInset;
        m_bottom->setFrame({ kInset, bottomTop, std::clamp(bottomFit, 0.0, std::max(0.0, limit - kInset)), kBottomHeight });
    }
}
