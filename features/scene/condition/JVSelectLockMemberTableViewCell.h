#pragma once
// JVSelectLockMemberTableViewCell: a home member in the lock-member
// picker: the member's picture from its address (the default person
// meanwhile and without one), the name and the tick. Its raw model is the
// JarvoSmartHomeMemberModel, its customData's "checked" the tick.
//
//   m.cell("CELL_ID").height(JVSelectLockMemberTableViewCell::cellHeight()).rawModel(member)
//       .customData(Value::dict({ { "checked", true } }));
//
// Thread-safety: main thread only.

#include "features/scene/condition/JVScenePersonTableViewCell.h"
#include "sdk/device/Objects/JarvoSmartHomeMember.h"

class JVSelectLockMemberTableViewCell : public JVScenePersonTableViewCell {
    JV_CLASS(JVSelectLockMemberTableViewCell, JVScenePersonTableViewCell)
public:
    static constexpr const char* kDefaultPerson = "jv_user_icon_default";

    void cellWillAppear() override;
    void setMemberModel(const JarvoSmartHomeMemberModel& member);

protected:
    double tickInset() const override { return 15; }
};
