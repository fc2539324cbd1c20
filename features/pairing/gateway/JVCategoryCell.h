#pragma once
// JVCategoryCell: one product category on a gateway's category page: the
// product's picture from the cloud, its name and the row's arrow, 60 points
// high. The whole row is the button that picks the category.
//
//   auto cell = JVCategoryCell::make();
//   cell->setItem(category);
//
// Thread rule: main queue.

#include <memory>

#include "features/pairing/model/JVPairingModels.h"
#include "platform/uikit/controls/UIButton.h"

class UIImageView;
class UILabel;

class JVCategoryCell : public UIButton {
    JV_CLASS(JVCategoryCell, UIButton)
public:
    static constexpr double kRowHeight = 60;

    static std::shared_ptr<JVCategoryCell> make();
    void setItem(const JVDeviceCategoryModel& item);
    std::shared_ptr<UIImageView> iconImageView() const { return m_iconImageView; }
    std::shared_ptr<UILabel> titleLable() const { return m_titleLable; }
    void layoutSubviews() override;

private:
    void setupUI();

    std::shared_ptr<UIImageView> m_iconImageView;
    std::shared_ptr<UILabel> m_titleLable;
    std::shared_ptr<UIImageView> m_arrow;
};
