#pragma once
// A tile's quick panel: one item view per quick operation, four to a row,
// 80 points a row; a disabled item is drawn faint but still reports its
// tap. Taps, and presses held on an item, go to the delegate with the item
// and its position.
//
//   panel->setDelegate(tile);
//   panel->refreshWithData(tile->quickDatas.value_or({}));
//
// Thread-safety: main thread.

#include <memory>
#include <vector>

#include "features/home/JVJXHomeDataEntity.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/view/UIView.h"

class JVHomeDeviceQuickControlView;
class JVHomeDeviceControlItemView;

class JVHomeDeviceMoreControlViewDelegate {
public:
    virtual ~JVHomeDeviceMoreControlViewDelegate() = default;
    virtual void moreControlView_didClickedItem_atIndex(JVHomeDeviceQuickControlView&, const JVJXHomeQuickDataEntity&,
        std::int64_t index) = 0;
    virtual void moreControlView_didLongPressItem_atIndex(JVHomeDeviceQuickControlView&, const JVJXHomeQuickDataEntity&,
        std::int64_t /*index*/) { }
};

class JVHomeDeviceQuickControlView : public UIView {
    JV_CLASS(JVHomeDeviceQuickControlView, UIView)
public:
    static constexpr int kItemTagBase = 100;
    static constexpr int kItemsPerRow = 4;
    static constexpr CGFloat kRowHeight = 80;

    JVHomeDeviceQuickControlView();

    void setDelegate(std::weak_ptr<JVHomeDeviceMoreControlViewDelegate> delegate) { m_delegate = std::move(delegate); }
    void setEdgeInsets(UIEdgeInsets insets) { m_edgeInsets = insets; }
    void setBackgroundImage(UIImagePtr image);
    void refreshWithData(const std::vector<JVJXHomeQuickDataEntity>& items);
    // The item views of the last refresh, in order; a refresh keeps those
    // it still needs.
    std::vector<std::shared_ptr<UIView>> itemViews() const;

private:
    std::shared_ptr<JVHomeDeviceControlItemView> makeItemView();
    void itemViewTapAction(UIView& view);
    void itemViewLongPressAction(UIView& view);

    std::weak_ptr<JVHomeDeviceMoreControlViewDelegate> m_delegate;
    std::shared_ptr<UIView> m_contentView;
    std::shared_ptr<UIImageView> m_backgroundView;
    UIEdgeInsets m_edgeInsets {};
};
