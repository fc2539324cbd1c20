#pragma once
// JVNearbyDeviceListCell: one found device on the found-device list: a
// white card with the device's picture (its kind's placeholder until the
// cloud's arrives), its name and the pick mark. Behind the card a white
// rounded view reaches below the row, so the last, taller row of a group
// shows the rounded foot of the group's box.
//
//   auto cell = JVNearbyDeviceListCell::cellWithTableView(table);
//   cell->setModel(entry);
//   double height = JVNearbyDeviceListCell::cellHeight(isLastRow);
//
// Thread rule: main thread only.

#include <memory>

#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "sdk/activator/search/JVSearchActivatorModels.h"

class UIButton;
class UIImageView;
class UILabel;

class JVNearbyDeviceListCell : public UITableViewCell {
    JV_CLASS(JVNearbyDeviceListCell, UITableViewCell)
public:
    static constexpr const char* kIdentifier = "kJVNearbyDeviceListCellIdentifier";

    JVNearbyDeviceListCell();
    JVNearbyDeviceListCell(UITableViewCellStyle style, std::string reuseIdentifier);

    static std::shared_ptr<JVNearbyDeviceListCell> cellWithTableView(UITableView& tableView);
    // 72 on the 375-point design; the last row of a group is 18 taller.
    static double cellHeight();
    static double cellHeight(bool last);

    void setModel(const JVActivatorDeviceModelPtr& model);
    const JVActivatorDeviceModelPtr& model() const { return m_model; }
    std::shared_ptr<UIImageView> iconImageView() const { return m_iconImageView; }
    std::shared_ptr<UILabel> nameLabel() const { return m_nameLabel; }
    std::shared_ptr<UIButton> markButton() const { return m_markButton; }
    std::shared_ptr<UIView> bgView() const { return m_bgView; }

    void layoutSubviews() override;

private:
    void build();

    JVActivatorDeviceModelPtr m_model;
    std::shared_ptr<UIView> m_bottomView;
    std::shared_ptr<UIView> m_bgView;
    std::shared_ptr<UIImageView> m_iconImageView;
    std::shared_ptr<UILabel> m_nameLabel;
    std::shared_ptr<UIButton> m_markButton;
};
