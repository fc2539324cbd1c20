/*
 * Each time the cell is about to appear it reads its table item again, so the person and the tick
 * follow the item's model and custom data.
 */
#include "features/scene/condition/JVSelectLockMemberTableViewCell.h"

#include "uikit/table/JVTableViewCellItem.h"

JV_REGISTER_CLASS(JVSelectLockMemberTableViewCell);

void JVSelectLockMemberTableViewCell::cellWillAppear()
{
    auto row = item();
    if (!row)
        return;
    setMemberModel(row->rawModelAs<JarvoSmartHomeMemberModel>());
    setChecked(row->customData()["checked"].boolValue());
}

void JVSelectLockMemberTableViewCell::setMemberModel(const JarvoSmartHomeMemberModel& member)
{
    show(member.name, member.headPic, kDefaultPerson);
}
