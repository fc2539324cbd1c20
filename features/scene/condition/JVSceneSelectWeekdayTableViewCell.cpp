#include "features/scene/condition/JVSceneSelectWeekdayTableViewCell.h"

#include "uikit/table/JVTableViewCellItem.h"

JV_REGISTER_CLASS(JVSceneSelectWeekdayTableViewCell);

void JVSceneSelectWeekdayTableViewCell::cellWillAppear()
{
    const Value data = item() ? item()->customData() : Value();
    show(data["title"].stringValue(), "", data["isSelected"].stringValue() == "1");
}
