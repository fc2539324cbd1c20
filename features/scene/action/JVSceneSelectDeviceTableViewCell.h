#pragma once
// JVSceneSelectDeviceTableViewCell: a device or group row of the device
// picker: the icon (the row's picture, or the empty-device one), the name,
// for a group a "Group" line under it, and an arrow. Its raw model is the
// row (a JVSceneMappingRow).
//
//   m.cell("CELL_ID").height(JVSceneSelectDeviceTableViewCell::deviceCellHeight()).rawModel(row);
//
// Thread-safety: main thread only.

#include <memory>

#include "features/scene/action/JVJXSceneDataMappingService.h"
#include "platform/uikit/view/UIInstanceNames.h"
#include "uikit/table/JVTableViewCell.h"

class UIImageView;
class UILabel;

class JVSceneSelectDeviceTableViewCell : public JVTableViewCell {
    JV_CLASS(JVSceneSelectDeviceTableViewCell, JVTableViewCell)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    static double deviceCellHeight() { return 72; }

    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;

    void setData(const JVSceneMappingRow& row);
    // A group row lifts the name to make room for its "Group" line.
    void remakeConstraintsWithGroupFlag(bool group);
    bool isGroupLayout() const { return m_group; }

    const std::shared_ptr<UIImageView>& iconImageView() const { return m_icon; }
    const std::shared_ptr<UILabel>& nameLabel() const { return m_name; }
    const std::shared_ptr<UILabel>& groupLabel() const { return m_groupLabel; }
    const std::shared_ptr<UIImageView>& arrowImageView() const { return m_arrow; }

private:
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UILabel> m_name;
    std::shared_ptr<UILabel> m_groupLabel;
    std::shared_ptr<UIImageView> m_arrow;
    bool m_group { false };
};
