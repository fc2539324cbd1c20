#pragma once
// JVCategoryCell: one product category on a gateway's category page: the
// product's picture from the cloud, its name and the row's arrow, 60 points
// high, a row of the page's table under kReuseIdentifier.
//
//   table->registerClass<JVCategoryCell>(JVCategoryCell::kReuseIdentifier);
//   auto cell = std::dynamic_pointer_cast<JVCategoryCell>(
//       table->dequeueReusableCellWithIdentifier_forIndexPath(JVCategoryCell::kReuseIdentifier, indexPath));
//   cell->setItem(category);
//
// Thread rule: main queue.

#include <memory>
#include <string>

#include "features/pairing/model/JVPairingModels.h"
#include "uikit/base/JXBaseTableViewCell.h"

class UIImageView;
class UILabel;

class JVCategoryCell : public JXBaseTableViewCell {
    JV_CLASS(JVCategoryCell, JXBaseTableViewCell)
public:
    static constexpr double kRowHeight = 60;
    static constexpr const char* kReuseIdentifier = "kJVCategoryCellReuseIdentifier";

    JVCategoryCell() : JVCategoryCell(UITableViewCellStyle::Default, kReuseIdentifier) { }
    JVCategoryCell(UITableViewCellStyle style, std::string reuseIdentifier);
    void setItem(const JVDeviceCategoryModel& item);
    std::shared_ptr<UIImageView> iconImageView() const { return m_iconImageView; }
    std::shared_ptr<UILabel> titleLable() const { return m_titleLable; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> m_iconImageView;
    std::shared_ptr<UILabel> m_titleLable;
};
