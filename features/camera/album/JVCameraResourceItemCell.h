#pragma once
// JVCameraResourceItemCell: one album item in the grid: its thumbnail (a
// snapshot's own file, or a recording's frame once it is made), and for a
// recording a bottom strip that darkens to black under its length. In
// selection mode a mark at the bottom right shows whether the item is
// chosen, and a button over the whole tile flips it through
// `didSelectPhotoBlock` (with the choice the tap asks for). A press of 1 s
// on the picture reports `didLongPressPhotoBlock`.
// JVCameraResourceViewHeader: a day's "yyyy-MM-dd" over its items.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/lists/UICollectionReusableView.h"
#include "platform/uikit/lists/UICollectionViewCell.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoItem.h"

class JVCameraResourceItemCell : public UICollectionViewCell {
    JV_CLASS(JVCameraResourceItemCell, UICollectionViewCell)
public:
    explicit JVCameraResourceItemCell(const CGRect& frame = {});
    // `thumbnail`: the absolute path of a snapshot's thumbnail, or empty.
    void render(const JarvoCameraPhotoItem& item, const std::string& thumbnail, bool showSelectBtn);
    // The item the cell shows now (its file name): a thumbnail made later
    // lands only on a cell still showing that item.
    const std::string& itemKey() const { return m_itemKey; }
    void setThumbnailForItem(const std::string& key, UIImagePtr image);
    std::function<void()> didLongPressPhotoBlock;
    // Called with YES when the tap chooses the item, NO when it lets it go.
    std::function<void(bool)> didSelectPhotoBlock;
    std::shared_ptr<UIImageView> imgView() const { return m_image; }
    std::shared_ptr<UIImageView> selectImageView() const { return m_selectMark; }
    std::shared_ptr<UIButton> selectPhotoButton() const { return m_selectButton; }
    std::shared_ptr<UIView> bottomView() const { return m_bottom; }
    std::shared_ptr<UILabel> durationLabel() const { return m_duration; }
    void layoutSubviews() override;

private:
    void selectPhotoButtonClick();
    void showMarkForSelected(bool selected);

    std::shared_ptr<UIImageView> m_image;
    std::shared_ptr<UIView> m_bottom;
    std::shared_ptr<CAGradientLayer> m_bottomShade;
    std::shared_ptr<UILabel> m_duration;
    std::shared_ptr<UIButton> m_selectButton;
    std::shared_ptr<UIImageView> m_selectMark;
    bool m_itemSelected { false };
    std::string m_itemKey;
};

class JVCameraResourceViewHeader : public UICollectionReusableView {
    JV_CLASS(JVCameraResourceViewHeader, UICollectionReusableView)
public:
    explicit JVCameraResourceViewHeader(const CGRect& frame = {});
    std::shared_ptr<UILabel> titleLabel() const { return m_title; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> m_title;
};
