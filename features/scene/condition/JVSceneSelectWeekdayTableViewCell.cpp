#include "features/scene/condition/JVSceneSelectWeekdayTableViewCell.h"

#include "uikit/table/JVTableViewCellItem.h"

JV_REGISTER_CLASS(JVSceneSelectWeekdayTableViewCell);

void JVSceneSelectWeekdayTableViewCell::cellWillAppear()
{
    const Value data = item() ? item()->customData() : Value();
    const bool chosen = data["isSelected"].stringValue() == "1";
    show(data["title"].stringValue(), "", chosen);
    // Tells a chosen day's mark from an empty one by name.
    checkImageView()->setAccessibilityIdentifier(accessibilityIdentifier() + (chosen ? "_on" : "_off"));
}
