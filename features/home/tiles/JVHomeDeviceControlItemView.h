#pragma once
// One operation item of a tile's quick panel: an icon-font glyph in the
// item's colour, its name and its current value, centred one above the
// other.
//
// Thread-safety: main thread.

#include <memory>
#include <string>

#include "features/home/JVJXHomeDataEntity.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/view/UIView.h"

class JVHomeDeviceControlItemView : public UIView {
    JV_CLASS(JVHomeDeviceControlItemView, UIView)
public:
    JVHomeDeviceControlItemView();

    void refreshWithData(const JVJXHomeQuickDataEntity& item);
    void refreshWithIcon(const std::string& icon, const std::string& name, const std::string& value);
    const JVJXHomeQuickDataEntity& itemData() const { return m_itemData; }
    void layoutSubviews() override;

private:
    JVJXHomeQuickDataEntity m_itemData;
    std::shared_ptr<UILabel> m_iconLabel, m_nameLabel, m_valueLabel;
};
