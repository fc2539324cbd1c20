/*
 * Adds a second line of text to the scene card, telling what will happen to the chosen automation.
 * cellWillAppear reads the status from the row and passes it to setSelectStatus, which sets the
 * text and then the mark through setChecked; that shows or hides the line and asks for layout.
 * layoutSubviews moves the name up to make room only while the card is marked.
 */
#include "features/scene/action/JVSceneSelectAutoTableViewCell.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIAccessibilityElement.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/table/JVTableViewCellItem.h"

JV_REGISTER_CLASS(JVSceneSelectAutoTableViewCell);

void JVSceneSelectAutoTableViewCell::initView()
{
    m_subLabel = std::make_shared<UILabel>();
    m_subLabel->setFont(UIFont::systemFontOfSize(14));
    m_subLabel->setTextColor(UIColor::whiteColor()->colorWithAlphaComponent(0.6));
    m_subLabel->setHidden(true);
    JVSelectSceneTableViewCell::initView();
    // Added only after the base's initView has run, since dimView() is the base's view.
    dimView()->addSubview(m_subLabel);
    // Read as one item: the automation's name with the switch it will get.
    jv_setIsAccessibilityElement(*this, true);
}

std::string JVSceneSelectAutoTableViewCell::subTitleOfStatus(unsigned status)
{
    if (status == 1)
        return jv_localized("scene_excute_start");
    if (status == 2)
        return jv_localized("scene_excute_stop");
    return {};
}

void JVSceneSelectAutoTableViewCell::setSelectStatus(unsigned status)
{
    // Rejected before anything is changed. A negative status from the row ends here too, as the
    // cast to unsigned turns -1 into a very large number.
    if (status > 2)
        return;
    m_status = status;
    m_subLabel->setText(subTitleOfStatus(status));
    setChecked(status != 0);
}

void JVSceneSelectAutoTableViewCell::setChecked(bool checked)
{
    JVSelectSceneTableViewCell::setChecked(checked);
    // The label does not exist until initView has run, and this override may be called before
    // that.
    if (m_subLabel)
        m_subLabel->setHidden(!checked);
    setNeedsLayout();
}

void JVSceneSelectAutoTableViewCell::cellWillAppear()
{
    JVSelectSceneTableViewCell::cellWillAppear();
    auto row = item();
    // Runs after the base has filled the card, so the status decides the final mark. Without a row
    // it falls back to 0, not marked.
    setSelectStatus(row ? unsigned(row->customData()["status"].intValue()) : 0);
}

void JVSceneSelectAutoTableViewCell::layoutSubviews()
{
    JVSelectSceneTableViewCell::layoutSubviews();
    if (!isChecked())
        return;
    // Marked: the name 12 points above the card's middle, the switch 12 below.
    const CGRect card = cardFrame();
    // In a card 72 high the middle is 36: a name 22 high goes to y = 13 and the 20-high switch
    // text to y = 38, centred at 24 and 48. Both are worked out from the card, so repeated layouts
    // do not drift.
    const double middle = card.size.height / 2;
    CGRect name = nameLabel()->frame();
    name.origin.y = middle - 12 - name.size.height / 2;
    nameLabel()->setFrame(name);
    m_subLabel->setFrame(CGRect::make(name.origin.x, middle + 12 - 10, name.size.width, 20));
}
