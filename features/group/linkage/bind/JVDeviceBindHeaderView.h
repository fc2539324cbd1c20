#pragma once
// JVDeviceBindHeaderView: the dark band at the top of the multi-control
// group page: a horizontal carousel of the main device's switch keys, the
// chosen key centred, full size and opaque, its neighbours smaller and
// faded, and a notch under the centre pointing at it. A tap or a swipe
// chooses a key; the band then reports the key's dp id to its delegate,
// also when the choice did not change, so the page reloads that key.
//
//   auto band = std::make_shared<JVDeviceBindHeaderView>(CGRect::make(0, top, width, 214));
//   band->setDelegate(page);
//   band->reloadViewForDatas(JVDeviceBindKeys::switchKeys(*device));
//
// Also here: JVDeviceBindButton, the group header's small buttons, which
// take touches in an area twice their size.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "features/group/linkage/model/JVDeviceBindKeys.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/lists/UICollectionView.h"
#include "platform/uikit/lists/UICollectionViewCell.h"
#include "platform/uikit/lists/UICollectionViewFlowLayout.h"

class UIImageView;
class UILabel;

class JVDeviceBindHeaderViewDelegate {
public:
    virtual ~JVDeviceBindHeaderViewDelegate() = default;
    virtual void cellSwitchDidSelectedDeviceDpId(const std::string& dpId) = 0;
};

// Items fade and shrink with their distance from the band's centre.
class JVDeviceBindCollectionViewFlowLayout : public UICollectionViewFlowLayout {
    JV_CLASS(JVDeviceBindCollectionViewFlowLayout, UICollectionViewFlowLayout)
public:
    static constexpr double kItemWidth = 80, kItemHeight = 112, kSpacing = 36, kTop = 58, kBottom = 44;
    void prepareLayout() override;
    std::vector<UICollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const CGRect& rect) const override;
    bool shouldInvalidateLayoutForBoundsChange(const CGRect&) const override { return true; }
    // |cos(d / width * pi)| for an item d points from the centre.
    static double alphaAt(double distance, double width);
    static double scaleFor(double alpha);
};

class JVDeviceBindHeaderCell : public UICollectionViewCell {
    JV_CLASS(JVDeviceBindHeaderCell, UICollectionViewCell)
public:
    explicit JVDeviceBindHeaderCell(const CGRect& frame = CGRect::make(0, 0, 80, 112));
    void setTitle(const std::string& title);
    void setIconName(const std::string& name);
    // Takes the layout's alpha and the scale that goes with it.
    void applyLayoutAttributes(const UICollectionViewLayoutAttributes& attributes) override;
    std::shared_ptr<UILabel> textLabel() const { return m_textLabel; }

private:
    std::shared_ptr<UIImageView> m_imageView;
    std::shared_ptr<UILabel> m_textLabel;
};

class JVDeviceBindHeaderView : public UIView, public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
    JV_CLASS(JVDeviceBindHeaderView, UIView)
public:
    static constexpr double kHeight = 214;
    explicit JVDeviceBindHeaderView(const CGRect& frame = CGRect::zero());

    void setDelegate(std::weak_ptr<JVDeviceBindHeaderViewDelegate> delegate) { m_delegate = std::move(delegate); }
    // An empty list changes nothing and reports nothing.
    void reloadViewForDatas(const std::vector<JVDeviceBindSwitchModel>& items);
    long selectedIndex() const { return m_selectedIndex; }
    const std::vector<JVDeviceBindSwitchModel>& items() const { return m_items; }
    std::shared_ptr<UICollectionView> collectionView();
    // Where a drag began and ended; the snap follows on the next turn of the main queue.
    void dragged(double startX, double endX);

    long collectionView_numberOfItemsInSection(UICollectionView&, long) override { return long(m_items.size()); }
    std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& view, const NSIndexPath& path) override;
    void collectionView_didSelectItemAtIndexPath(UICollectionView& view, const NSIndexPath& path) override;
    void scrollViewWillBeginDragging(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging_willDecelerate(UIScrollView& scrollView, bool decelerate) override;

private:
    void fixCellToCenter();
    void scrollToCenter();
    void performDelegateMethod();

    double m_dragStartX { 0 }, m_dragEndX { 0 };
    long m_selectedIndex { 0 };
    std::vector<JVDeviceBindSwitchModel> m_items;
    std::weak_ptr<JVDeviceBindHeaderViewDelegate> m_delegate;
    std::shared_ptr<UICollectionView> m_collectionView;
};

class JVDeviceBindButton : public UIButton {
    JV_CLASS(JVDeviceBindButton, UIButton)
public:
    bool pointInside(CGPoint point, const UIEvent* event) const override;
};
