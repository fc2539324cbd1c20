#pragma once
// JVAManualContentCollectionViewCell: one product of the browser's grid:
// its picture from the cloud (the placeholder until it comes, or when
// there is none), its name in two lines at most and, when the product
// has one, its capability text in parentheses below.
//
// Thread rule: main queue.

#include <memory>
#include <string>

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/lists/UICollectionViewCell.h"

class JVAManualContentCollectionViewCell : public UICollectionViewCell {
    JV_CLASS(JVAManualContentCollectionViewCell, UICollectionViewCell)
public:
    // The picture's side is fixed from the frame the cell is made with.
    explicit JVAManualContentCollectionViewCell(const CGRect& frame = CGRect::zero());

    void bindImage_title_capability(const std::string& iconUrl, const std::string& title, const std::string& capability);
    std::shared_ptr<UIImageView> imageV() const { return m_imageV; }
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UILabel> capabilityLabel() const { return m_capabilityLabel; }

    void layoutSubviews() override;

private:
    void setupUI();

    std::shared_ptr<UIImageView> m_imageV;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UILabel> m_capabilityLabel;
    // The picture's side, fixed when the cell is built.
    double m_imageSide { 0 };
};
