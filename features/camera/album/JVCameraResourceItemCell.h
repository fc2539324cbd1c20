#pragma once
// JVCameraResourceItemCell: one album item in the grid: its thumbnail (a
// snapshot's own file, or a recording's frame once it is made, over a dark
// tile with a play mark), the recording's length, and in selection mode a
// check mark that a tap flips. A press of 1 s on the picture reports
// `didLongPressPhotoBlock`.
// JVCameraResourceViewHeader: a day's "yyyy-MM-dd" over its items.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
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
    std::shared_ptr<UIImageView> imgView() const { return m_image; }
    std::shared_ptr<UIView> checkMark() const { return m_check; }
    std::shared_ptr<UILabel> durationLabel() const { return m_duration; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> m_image;
    std::shared_ptr<UILabel> m_play;
    std::shared_ptr<UILabel> m_duration;
    std::shared_ptr<UIView> m_check;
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
