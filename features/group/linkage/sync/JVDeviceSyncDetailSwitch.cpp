/*
 * Shows a strip of segments as a collection view that serves as its own data source and delegate,
 * with a single shape layer for the outline and the dividers. setSwitchModel stores the number of
 * points and the lit index, then asks for fresh cells and a new layout. The cell callbacks and
 * layoutSubviews both work from these stored values, so cells and dividers agree on the number of
 * segments.
 */
#include "features/group/linkage/sync/JVDeviceSyncDetailSwitch.h"

#include <algorithm>

#include "features/group/linkage/sync/JVDeviceSyncDetailSwitchCell.h"
#include "features/group/linkage/sync/JVDeviceSyncDetailSwitchView.h"
#include "platform/uikit/graphics/UIColor.h"

JV_REGISTER_CLASS(JVDeviceSyncDetailSwitch);

std::shared_ptr<JVDeviceSyncDetailSwitch> JVDeviceSyncDetailSwitch::make(const CGRect& frame)
{
    auto strip = std::make_shared<JVDeviceSyncDetailSwitch>(frame, std::make_shared<JVDeviceSyncDetailSwitchFlowLayout>());
    strip->attachSelf();
    return strip;
}

JVDeviceSyncDetailSwitch::JVDeviceSyncDetailSwitch()
    : JVDeviceSyncDetailSwitch(CGRect {}, std::make_shared<JVDeviceSyncDetailSwitchFlowLayout>())
{
}

// sharedFromThis needs an object already owned by a shared_ptr, so this can't run in a
// constructor. make calls it right after construction, and setSwitchModel calls it again for
// strips built directly; the data source check turns repeats into no-ops.
void JVDeviceSyncDetailSwitch::attachSelf()
{
    if (dataSource())
        return;
    auto self = sharedFromThis<JVDeviceSyncDetailSwitch>();
    setDataSource(std::static_pointer_cast<UICollectionViewDataSource>(self));
    setDelegate(std::static_pointer_cast<UICollectionViewDelegate>(std::static_pointer_cast<UICollectionViewDelegateFlowLayout>(self)));
}

// The base class is initialised before the members, so it gets the layout before the move. From
// then on the body must use m_layout, as the parameter has been moved from.
JVDeviceSyncDetailSwitch::JVDeviceSyncDetailSwitch(const CGRect& frame, std::shared_ptr<JVDeviceSyncDetailSwitchFlowLayout> layout)
    : UICollectionView(frame, layout)
    , m_layout(std::move(layout))
    , m_shapeLayer(std::make_shared<CAShapeLayer>())
{
    setBackgroundColor(UIColor::clearColor());
    setUserInteractionEnabled(false);
    setShowsVerticalScrollIndicator(false);
    setShowsHorizontalScrollIndicator(false);
    m_shapeLayer->setLineWidth(m_layout->lineWidth());
    m_shapeLayer->setStrokeColor(UIColor::colorWithWhite(1, 1));
    m_shapeLayer->setFillColor(UIColor::colorWithWhite(1, 0));
    layer()->addSublayer(m_shapeLayer);
    registerClass<JVDeviceSyncDetailSwitchCell>(kCellId);
}

void JVDeviceSyncDetailSwitch::setSwitchModel(const JVDeviceSyncDetailSwitchModel& model)
{
    attachSelf();
    m_model = model;
    m_count = long(model.dpIndexIdMaps.size());
    m_currentIndex = model.currentIndex();
    reloadData();
    setNeedsLayout();
}

// Takes one line width off each edge and one between neighbours, then shares out the rest: 76 by
// 76 with 3 segments and a line width of 1 gives (76 - 2 - 2) / 3 = 24 wide and 74 high. Strips
// too small for their lines get 0, not a negative size.
CGSize JVDeviceSyncDetailSwitch::itemSize(CGSize size, long count, double lineWidth)
{
    if (count <= 0)
        return { 0, 0 };
    const double width = (size.width - 2 * lineWidth - lineWidth * double(count - 1)) / double(count);
    return { std::max(0.0, width), std::max(0.0, size.height - 2 * lineWidth) };
}

void JVDeviceSyncDetailSwitch::layoutSubviews()
{
    UICollectionView::layoutSubviews();
    const CGRect b = bounds();
    m_shapeLayer->setFrame(b);
    // Leaving here also keeps a zero count out of the division below.
    if (m_count < 1) {
        m_shapeLayer->setPath(nullptr);
        return;
    }
    const double r = kCornerRadius;
    auto outline = JVDeviceSyncDetailSwitchView::roundRectPath(b.size.width, b.size.height, { r, r, r, r });
    const double w = b.size.width / double(m_count);
    // Starts at 1 because the outline already draws the left edge; 2 segments in 76 points get one
    // divider, at 38.
    for (long i = 1; i < m_count; ++i) {
        outline->moveToPoint({ w * double(i), 0 });
        outline->addLineToPoint({ w * double(i), b.size.height });
    }
    m_shapeLayer->setPath(outline);
}

long JVDeviceSyncDetailSwitch::collectionView_numberOfItemsInSection(UICollectionView&, long)
{
    return m_count;
}

std::shared_ptr<UICollectionViewCell> JVDeviceSyncDetailSwitch::collectionView_cellForItemAtIndexPath(UICollectionView& view,
    const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<JVDeviceSyncDetailSwitchCell>(
        view.dequeueReusableCellWithReuseIdentifier_forIndexPath(kCellId, indexPath));
    // Set for lit and unlit items alike, since a dequeued cell may still carry the state of
    // another item.
    if (cell)
        cell->setIsSync(indexPath.item() == m_currentIndex);
    return cell;
}

std::optional<CGSize> JVDeviceSyncDetailSwitch::collectionView_layout_sizeForItemAtIndexPath(UICollectionView& view,
    UICollectionViewLayout&, const NSIndexPath&)
{
    return itemSize(view.bounds().size, m_count, m_layout->lineWidth());
}
