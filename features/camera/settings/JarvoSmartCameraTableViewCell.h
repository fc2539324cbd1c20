#pragma once
// JarvoSmartCameraTableViewCell: the standard row of the camera settings:
// a title at the left, a value at the right (any number of lines), a note
// under the title, and an accessory at the right edge: the arrow (1), a
// switch (2) or the check mark (3), drawn from the settings' pictures. A
// check-mark row shows its mark only while it is selected and never
// highlights. A label joins the cell on first use, and reuse takes every
// label and the accessory out again, so a reused cell shows only what its
// new row writes. The layout follows whatever is in the cell.
//
//   cell->leftTextLabel()->setText(title);
//   cell->setJv_accessoryType(JarvoSmartCameraAccessoryType::Switch);
//   cell->setSwitchOn(on, [](UISwitch& s) { ... });
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "features/camera/settings/JarvoSmartCameraSettingRowModel.h"
#include "features/camera/settings/JarvoSmartCopiableLabel.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/lists/UITableViewCell.h"

class JarvoSmartCameraTableViewCell : public UITableViewCell {
    JV_CLASS(JarvoSmartCameraTableViewCell, UITableViewCell)
public:
    explicit JarvoSmartCameraTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
        std::string reuseIdentifier = {});

    // Made on first read, and put into the cell when not in one.
    std::shared_ptr<JarvoSmartCopiableLabel> leftTextLabel();
    std::shared_ptr<JarvoSmartCopiableLabel> rightTextLabel();
    std::shared_ptr<JarvoSmartCopiableLabel> bottomTextLabel();
    // Whether a label is in the cell now (without making it).
    bool hasLabelInCell(const std::shared_ptr<UILabel>& label) const;
    const std::shared_ptr<JarvoSmartCopiableLabel>& leftTextLabelIfAny() const { return m_left; }
    const std::shared_ptr<JarvoSmartCopiableLabel>& rightTextLabelIfAny() const { return m_right; }
    const std::shared_ptr<JarvoSmartCopiableLabel>& bottomTextLabelIfAny() const { return m_bottom; }

    JarvoSmartCameraAccessoryType jv_accessoryType() const { return m_accessoryType; }
    void setJv_accessoryType(JarvoSmartCameraAccessoryType type);
    const std::shared_ptr<UIView>& jv_accessoryView() const { return m_accessoryView; }
    // The accessory when it is a switch.
    std::shared_ptr<UISwitch> switchButton() const { return std::dynamic_pointer_cast<UISwitch>(m_accessoryView); }
    static UIImagePtr accessoryImageWithAccessoryType(JarvoSmartCameraAccessoryType type);
    // Only with a switch: its old actions go, it takes the state without
    // animation, and `changed` (when given) hears every change.
    void setSwitchOn(bool on, std::function<void(UISwitch&)> changed);
    // The labels made so far offer copying on a long press.
    void setCopiable(bool copiable);

    void setSelected_animated(bool selected, bool animated) override;
    void prepareForReuse() override;
    void layoutSubviews() override;

protected:
    // Where the accessory's left edge is, or the cell's right inset without one.
    double accessoryLeft() const;

private:
    std::shared_ptr<JarvoSmartCopiableLabel> makeLabel(std::shared_ptr<JarvoSmartCopiableLabel>& slot, UIFontPtr font,
        UIColorPtr colour);
    void dropLabel(std::shared_ptr<JarvoSmartCopiableLabel>& label);

    std::shared_ptr<JarvoSmartCopiableLabel> m_left, m_right, m_bottom;
    std::shared_ptr<UIView> m_accessoryView;
    JarvoSmartCameraAccessoryType m_accessoryType { JarvoSmartCameraAccessoryType::None };
};
