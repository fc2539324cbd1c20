/*
 * Draws a row with a title and a switch, filled from the item's customData whenever the row is
 * about to appear. A flip travels the other way: the switch's target calls valueChanged, which
 * posts the new state and leaves the item as it was. The accessors make the subviews on first use,
 * so the methods go through them and not through the fields.
 */
#include "features/scene/edit/JVSceneSimpleSwitchTableViewCell.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/table/JVTableViewCellItem.h"

JV_REGISTER_CLASS(JVSceneSimpleSwitchTableViewCell);
JV_INSTANCE_VARIABLES(JVSceneSimpleSwitchTableViewCell, m_titleLabel, m_switchButton)

const std::shared_ptr<UILabel>& JVSceneSimpleSwitchTableViewCell::titleLabel()
{
    if (!m_titleLabel) {
        m_titleLabel = std::make_shared<UILabel>();
        m_titleLabel->setFont(UIFont::systemFontOfSize(16));
        m_titleLabel->setTextColor(JV_HexColor(0x22242C));
    }
    return m_titleLabel;
}

const std::shared_ptr<UISwitch>& JVSceneSimpleSwitchTableViewCell::switchButton()
{
    if (!m_switchButton) {
        m_switchButton = std::make_shared<UISwitch>();
        m_switchButton->setOnTintColor(JV_HexColor(0x00CC99));
        m_switchButton->setOn(true, false);
        // The row owns the switch, which holds this target: the row outlives it.
        m_switchButton->addTarget([this](UIControl& sender) { valueChanged(static_cast<UISwitch&>(sender)); },
            UIControlEventValueChanged);
    }
    return m_switchButton;
}

void JVSceneSimpleSwitchTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    contentView()->addSubview(titleLabel());
    contentView()->addSubview(switchButton());
}

void JVSceneSimpleSwitchTableViewCell::cellWillAppear()
{
    const Value data = item() ? item()->customData() : Value();
    titleLabel()->setText(data["title"].stringValue());
    const bool enable = data["enable"].boolValue();
    // Set only when it differs, and unanimated, so a reused row takes its new item's state without
    // a visible slide.
    if (switchButton()->isOn() != enable)
        switchButton()->setOn(enable, false);
    setNeedsLayout();
}

void JVSceneSimpleSwitchTableViewCell::valueChanged(UISwitch& sender)
{
    // The object is null and the payload holds only the state, so a listener cannot tell from it
    // which row was flipped.
    NSNotificationCenter::defaultCenter().post(kSimpleSwitchValueChanged, nullptr, Value::dict({ { "switchOn", sender.isOn() } }));
}

void JVSceneSimpleSwitchTableViewCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    const double w = b.size.width, h = b.size.height;
    const CGSize size = switchButton()->frame().size;
    // The switch is placed first because the title's width is read from its new frame. In a 375 x
    // 56 row with a 51 x 31 switch, the switch starts at 308 and the title is 308 - 8 - 16 = 284
    // wide.
    switchButton()->setFrame(CGRect::make(w - 16 - size.width, (h - size.height) / 2, size.width, size.height));
    titleLabel()->setFrame(CGRect::make(16, (h - 22) / 2, std::max(0.0, switchButton()->frame().origin.x - 8 - 16), 22));
}
