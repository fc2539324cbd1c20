#pragma once
// JVDeviceDetailGridItemCell: one partner service in the settings page's
// grid: its picture and, under it, its name on at most two lines.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/foundation/Value.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UICollectionViewCell.h"

class JVDeviceDetailGridItemCell : public UICollectionViewCell {
    JV_CLASS(JVDeviceDetailGridItemCell, UICollectionViewCell)
public:
    JVDeviceDetailGridItemCell();
    // {"name", "imageKey"}; null clears the picture only. Either drops a
    // picture still loading for the item the cell showed before.
    void loadData(const Value& item);
    void layoutSubviews() override;
    const std::shared_ptr<UILabel>& nameLabel() const { return m_name; }
    const std::shared_ptr<UIImageView>& iconView() const { return m_icon; }

private:
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UILabel> m_name;
};
