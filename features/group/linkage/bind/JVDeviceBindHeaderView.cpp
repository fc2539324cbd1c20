/*
 * A horizontal strip of keys keeps one of them selected and brings it to the centre.
 * m_selectedIndex is the state all paths share: a reload clamps it, a tap sets it, and the end of
 * a drag has it worked out from the drag's start and end. Each path ends in performDelegateMethod,
 * which reports the selected key's dpId. The layout fades keys by their distance from the centre,
 * and the cells turn that alpha into a scale.
 */
#include "features/group/linkage/bind/JVDeviceBindHeaderView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "features/group/linkage/model/JVLinkageGeometry.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/graphics/UIBezierPath.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVDeviceBindCollectionViewFlowLayout);
JV_REGISTER_CLASS(JVDeviceBindHeaderCell);
JV_REGISTER_CLASS(JVDeviceBindHeaderView);
JV_REGISTER_CLASS(JVDeviceBindButton);

namespace {

constexpr const char* kHeaderCell = "JVDeviceBindHeaderCell";

// The triangle under the centred key, in the page's background colour.
class JVDeviceBindNotchView : public UIView {
public:
    JVDeviceBindNotchView()
    {
        setBackgroundColor(UIColor::clearColor());
        setOpaque(false);
    }
    void drawRect(const CGRect&) override
    {
        auto* context = UIGraphicsGetCurrentContext();
        if (!context)
            return;
        auto path = UIBezierPath::bezierPath();
        // The tip is at the top centre and the base runs along the bottom edge, so the page below
        // seems to point up at the selected key.
        path->moveToPoint({ 20, 0 });
        path->addLineToPoint({ 0, 15 });
        path->addLineToPoint({ 40, 15 });
        path->closePath();
        context->setFillColor(JVTheme::themedColor(&JVTheme::app_bg_color, 0xF3F4F5));
        path->fill();
    }
};

} // namespace

double JVDeviceBindCollectionViewFlowLayout::alphaAt(double distance, double width)
{
    return width > 0 ? std::fabs(std::cos(distance / width * std::numbers::pi)) : 1.0;
}

// Far keys go on fading but stop shrinking: alpha 0.9 gives scale 0.9, alpha 0.71 gives 0.8.
double JVDeviceBindCollectionViewFlowLayout::scaleFor(double alpha)
{
    return std::max(alpha, 0.8);
}

void JVDeviceBindCollectionViewFlowLayout::prepareLayout()
{
    // This side inset lets the first and last keys reach the centre. On a screen 375 wide the
    // first key's centre lies at 187.5, whatever the key's width. The base class computes
    // positions from these settings, so they come before its prepareLayout.
    const double half = JV_ScreenWidth() / 2 - kItemWidth / 2;
    setScrollDirection(UICollectionViewScrollDirection::Horizontal);
    setItemSize({ kItemWidth, kItemHeight });
    setMinimumLineSpacing(kSpacing);
    setSectionInset({ kTop, half, kBottom, half });
    UICollectionViewFlowLayout::prepareLayout();
}

std::vector<UICollectionViewLayoutAttributes> JVDeviceBindCollectionViewFlowLayout::layoutAttributesForElementsInRect(
    const CGRect& rect) const
{
    // Reaches one key further to the left; the right edge stays where it was, as the width grows
    // by the same amount.
    CGRect wider = CGRect::make(rect.origin.x - kItemWidth, rect.origin.y, rect.size.width + kItemWidth, rect.size.height);
    auto attributes = UICollectionViewFlowLayout::layoutAttributesForElementsInRect(wider);
    auto* view = collectionView();
    if (!view)
        return attributes;
    const double width = view->bounds().size.width;
    // Item frames are in content coordinates, so the scroll offset is added: at offset 200 and
    // width 375 the centre is 387.5. The alphas therefore hold for the current offset only.
    const double centre = view->contentOffset().x + width / 2;
    for (auto& item : attributes)
        item.alpha = alphaAt(std::fabs(item.frame.midX() - centre), width);
    return attributes;
}

JVDeviceBindHeaderCell::JVDeviceBindHeaderCell(const CGRect& frame)
    : UICollectionViewCell(frame)
{
    m_imageView = std::make_shared<UIImageView>();
    m_imageView->setFrame(CGRect::make(0, 0, 80, 80));
    m_imageView->setContentMode(UIViewContentMode::ScaleAspectFit);
    contentView()->addSubview(m_imageView);
    m_textLabel = std::make_shared<UILabel>();
    m_textLabel->setFrame(CGRect::make(0, 92, frame.size.width, 20));
    m_textLabel->setTextColor(UIColor::whiteColor());
    m_textLabel->setFont(UIFont::systemFontOfSize(14));
    m_textLabel->setTextAlignment(NSTextAlignment::Center);
    // A wide key name shrinks to the tile's width rather than being cut.
    m_textLabel->setAdjustsFontSizeToFitWidth(true);
    contentView()->addSubview(m_textLabel);
}

void JVDeviceBindHeaderCell::setTitle(const std::string& title)
{
    m_textLabel->setText(JVDeviceBindKeys::shortened(title, 6));
}

void JVDeviceBindHeaderCell::setIconName(const std::string& name)
{
    m_imageView->setImage(UIImage::imageNamed(name));
}

void JVDeviceBindHeaderCell::applyLayoutAttributes(const UICollectionViewLayoutAttributes& attributes)
{
    UICollectionViewCell::applyLayoutAttributes(attributes);
    const double scale = JVDeviceBindCollectionViewFlowLayout::scaleFor(attributes.alpha);
    // The content view is scaled, not the cell, whose own geometry is set by the layout.
    contentView()->setTransform(CGAffineTransform::makeScale(scale, scale));
}

JVDeviceBindHeaderView::JVDeviceBindHeaderView(const CGRect& frame)
    : UIView(frame)
{
    setBackgroundColor(UIColor::colorWithHex(0x616161));
    auto notch = std::make_shared<JVDeviceBindNotchView>();
    notch->setFrame(CGRect::make(frame.size.width / 2 - 20, frame.size.height - 15, 40, 15));
    addSubview(notch);
}

std::shared_ptr<UICollectionView> JVDeviceBindHeaderView::collectionView()
{
    // Built on first use because the data source and delegate need sharedFromThis, which the
    // constructor cannot give. The frame is taken from bounds() at that moment, so the header
    // should have its size by then.
    if (m_collectionView)
        return m_collectionView;
    auto layout = std::make_shared<JVDeviceBindCollectionViewFlowLayout>();
    m_collectionView = std::make_shared<UICollectionView>(bounds(), layout);
    m_collectionView->setBackgroundColor(UIColor::clearColor());
    m_collectionView->setShowsHorizontalScrollIndicator(false);
    m_collectionView->setAccessibilityIdentifier("device_bind_keys");
    m_collectionView->registerClass<JVDeviceBindHeaderCell>(kHeaderCell);
    auto self = sharedFromThis<JVDeviceBindHeaderView>();
    m_collectionView->setDataSource(self);
    m_collectionView->setDelegate(self);
    // Index 0 puts the strip beneath the notch that the constructor added; on top, the keys would
    // cover it.
    insertSubviewAtIndex(m_collectionView, 0);
    return m_collectionView;
}

void JVDeviceBindHeaderView::reloadViewForDatas(const std::vector<JVDeviceBindSwitchModel>& items)
{
    // An empty list is ignored and the former keys stay. It would also break the clamp below,
    // whose upper bound would be -1.
    if (items.empty())
        return;
    m_items = items;
    // Keeps the selection where it can: index 3 with two new keys becomes 1. The delegate is told
    // afterwards even if the index is unchanged, since the key there may be another.
    m_selectedIndex = std::clamp(m_selectedIndex, 0L, long(m_items.size()) - 1);
    collectionView()->reloadData();
    performDelegateMethod();
}

std::shared_ptr<UICollectionViewCell> JVDeviceBindHeaderView::collectionView_cellForItemAtIndexPath(UICollectionView& view,
    const NSIndexPath& path)
{
    auto cell = std::dynamic_pointer_cast<JVDeviceBindHeaderCell>(view.dequeueReusableCellWithReuseIdentifier_forIndexPath(kHeaderCell, path));
    if (cell && std::size_t(path.item()) < m_items.size()) {
        const auto& item = m_items[std::size_t(path.item())];
        cell->setTitle(item.name);
        cell->setIconName("JVDeviceSyncModule.bundle/" + item.iconName);
        cell->setAccessibilityIdentifier("device_bind_key_" + std::to_string(path.item()));
    }
    return cell;
}

void JVDeviceBindHeaderView::collectionView_didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& path)
{
    // Tapping the key that is already selected centres and reports it again.
    m_selectedIndex = long(path.item());
    scrollToCenter();
}

void JVDeviceBindHeaderView::scrollViewWillBeginDragging(UIScrollView& scrollView)
{
    m_dragStartX = scrollView.contentOffset().x;
}

void JVDeviceBindHeaderView::scrollViewDidEndDragging_willDecelerate(UIScrollView& scrollView, bool)
{
    dragged(m_dragStartX, scrollView.contentOffset().x);
}

void JVDeviceBindHeaderView::dragged(double startX, double endX)
{
    m_dragStartX = startX;
    m_dragEndX = endX;
    std::weak_ptr<JVDeviceBindHeaderView> weak = sharedFromThis<JVDeviceBindHeaderView>();
    // The snap runs in a later turn of the main queue, after the scroll view's drag callback has
    // returned. The view may be gone by then, hence the weak reference.
    DispatchQueue::main()->async([weak] {
        if (auto self = weak.lock())
            self->fixCellToCenter();
    });
}

void JVDeviceBindHeaderView::fixCellToCenter()
{
    if (m_items.empty())
        return;
    // The result depends on the former selection as well as the drag, so m_selectedIndex must
    // still hold the old value here.
    m_selectedIndex = JVLinkageGeometry::snappedIndex(m_selectedIndex, m_dragStartX, m_dragEndX, m_items.size());
    scrollToCenter();
}

void JVDeviceBindHeaderView::scrollToCenter()
{
    // The sign is tested first, because a negative index cast to size_t would become a huge
    // number.
    if (m_selectedIndex < 0 || std::size_t(m_selectedIndex) >= m_items.size())
        return;
    collectionView()->scrollToItemAtIndexPath_atScrollPosition_animated(NSIndexPath::indexPathForItem_inSection(m_selectedIndex, 0),
        UICollectionViewScrollPositionCenteredHorizontally, true);
    performDelegateMethod();
}

void JVDeviceBindHeaderView::performDelegateMethod()
{
    if (m_selectedIndex < 0 || std::size_t(m_selectedIndex) >= m_items.size())
        return;
    if (auto delegate = m_delegate.lock())
        delegate->cellSwitchDidSelectedDeviceDpId(m_items[std::size_t(m_selectedIndex)].dpId);
}

// Doubles the touch area about the same centre without changing the drawn size: a 24 by 24 button
// reacts from -12 to 36 on both axes.
bool JVDeviceBindButton::pointInside(CGPoint point, const UIEvent*) const
{
    const CGRect b = bounds();
    const CGRect grown = CGRect::make(b.origin.x - b.size.width / 2, b.origin.y - b.size.height / 2, b.size.width * 2, b.size.height * 2);
    return grown.contains(point);
}
