#pragma once
// JVDeviceSyncDetailSwitch: the collection form of a point strip: the same
// picture as JVDeviceSyncDetailSwitchView (a rounded square cut into one
// segment per offered point, the model's point lit), built of one
// JVDeviceSyncDetailSwitchCell per segment. It takes no touches.
//
//   auto strip = JVDeviceSyncDetailSwitch::make(CGRect { 0, 0, 76, 76 });
//   strip->setSwitchModel(row.left);
//
// Thread-safety: main thread only.

#include <memory>

#include "features/group/linkage/model/JVDeviceSyncDetailRows.h"
#include "features/group/linkage/sync/JVDeviceSyncDetailSwitchFlowLayout.h"
#include "platform/uikit/layer/CAShapeLayer.h"
#include "platform/uikit/lists/UICollectionView.h"

class JVDeviceSyncDetailSwitch : public UICollectionView,
                                 public UICollectionViewDataSource,
                                 public UICollectionViewDelegateFlowLayout {
    JV_CLASS(JVDeviceSyncDetailSwitch, UICollectionView)
public:
    static constexpr double kCornerRadius = 4;
    static constexpr const char* kCellId = "JVDeviceSyncDetailSwitchCell";

    static std::shared_ptr<JVDeviceSyncDetailSwitch> make(const CGRect& frame);
    JVDeviceSyncDetailSwitch();
    JVDeviceSyncDetailSwitch(const CGRect& frame, std::shared_ptr<JVDeviceSyncDetailSwitchFlowLayout> layout);

    void setSwitchModel(const JVDeviceSyncDetailSwitchModel& model);
    long count() const { return m_count; }
    long currentIndex() const { return m_currentIndex; }
    const std::shared_ptr<JVDeviceSyncDetailSwitchFlowLayout>& layout() const { return m_layout; }
    const std::shared_ptr<CAShapeLayer>& shapeLayer() const { return m_shapeLayer; }
    // One segment's size in a strip of `size` with `count` segments.
    static CGSize itemSize(CGSize size, long count, double lineWidth);

    void layoutSubviews() override;

    long collectionView_numberOfItemsInSection(UICollectionView& collectionView, long section) override;
    std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& collectionView,
        const NSIndexPath& indexPath) override;
    std::optional<CGSize> collectionView_layout_sizeForItemAtIndexPath(UICollectionView& view, UICollectionViewLayout& layout,
        const NSIndexPath& indexPath) override;

private:
    // Its own data source and delegate, once it is held shared.
    void attachSelf();

    JVDeviceSyncDetailSwitchModel m_model;
    std::shared_ptr<JVDeviceSyncDetailSwitchFlowLayout> m_layout;
    std::shared_ptr<CAShapeLayer> m_shapeLayer;
    long m_count { 0 };
    long m_currentIndex { -1 };
};
