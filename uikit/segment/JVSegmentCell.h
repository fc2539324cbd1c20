#pragma once
// JVSegmentCell: one segment of the segmented control: a title, an image
// or an image above a title, a red badge dot, and its selected look. A tap
// or code selection animates zoom and colour over the model's duration;
// selections while the content is dragged change at once.
//
// With the stroke enabled the title is drawn with the model's current
// stroke width (negative: filled and outlined, so the selected title reads
// bolder), blended while the selection animates.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UICollectionViewCell.h"
#include "uikit/segment/JVSegmentAnimator.h"
#include "uikit/segment/JVSegmentModels.h"

class JVSegmentCell : public UICollectionViewCell {
    JV_CLASS(JVSegmentCell, UICollectionViewCell)
public:
    JVSegmentCell();
    ~JVSegmentCell() override;

    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UILabel> maskTitleLabel() const { return m_maskTitleLabel; }
    std::shared_ptr<UIImageView> imageView() const { return m_imageView; }
    std::shared_ptr<UIView> redPoint() const { return m_redPoint; }
    std::shared_ptr<JVSegmentCellModel> cellModel() const { return m_model; }
    std::shared_ptr<JVSegmentAnimator> animator() const { return m_animator; }

    void reloadData(const std::shared_ptr<JVSegmentCellModel>& model);
    void layoutSubviews() override;
    void prepareForReuse() override;

    static bool checkCanStartSelectedAnimation(const JVSegmentCellModel& model);

private:
    using AnimationBlock = std::function<void(double)>;
    void initViews();
    void startSelectedAnimationIfNeeded(const std::shared_ptr<JVSegmentCellModel>& model);
    AnimationBlock preferredTitleZoomAnimationBlock(const std::shared_ptr<JVSegmentCellModel>& model, double baseScale);
    AnimationBlock preferredTitleStrokeWidthAnimationBlock(const std::shared_ptr<JVSegmentCellModel>& model);
    void applyTitleStroke(double width);
    AnimationBlock preferredTitleColorAnimationBlock(const std::shared_ptr<JVSegmentCellModel>& model);
    void applyMask(const JVSegmentCellModel& model);

    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UILabel> m_maskTitleLabel;
    std::shared_ptr<UIImageView> m_imageView;
    std::shared_ptr<UIView> m_redPoint;
    std::string m_currentImageName;
    std::shared_ptr<JVSegmentCellModel> m_model;
    std::shared_ptr<JVSegmentAnimator> m_animator;
    std::vector<AnimationBlock> m_animationBlocks;
};
