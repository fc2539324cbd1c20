/*
 * Hosts a borrowed tile in a reusable cell, with a border drawn over it and a double tap passed on
 * to a block. tileAt dequeues a cell and fills it in one go; prepareForReuse lets go of the tile
 * and the block before the next use. A tile may meanwhile have moved to another cell, so this cell
 * touches its tile's frame or parent only while the tile is still in its own content view, except
 * when placing it.
 */
#include "features/camera/grid/JVCameraPlayViewCollectionViewCell.h"

#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCameraPlayViewCollectionViewCell);

std::shared_ptr<UICollectionViewCell> JVCameraPlayViewCollectionViewCell::tileAt(UICollectionView& grid,
    const NSIndexPath& ip, const std::function<std::shared_ptr<UIView>()>& playView,
    const std::function<void()>& placed, std::size_t pageSize, std::function<void()> doubleTap)
{
    auto cell = std::dynamic_pointer_cast<JVCameraPlayViewCollectionViewCell>(
        grid.dequeueReusableCellWithReuseIdentifier_forIndexPath(kReuseIdentifier, ip));
    // A plain cell stands in when the dequeued one is of another type, so the caller never gets
    // null.
    if (!cell)
        return std::make_shared<UICollectionViewCell>();
    // The tile goes in before placed() runs, so that callback finds it in the cell.
    cell->setPlayView(playView());
    if (placed)
        placed();
    // With one tile to a page the selected border is black like the unselected one, so selection
    // doesn't show.
    cell->setSelectedBorderColor(pageSize == 1 ? UIColor::blackColor() : JV_HexColor(kSelectedBorder));
    cell->setDoubleClickBlock(std::move(doubleTap));
    return cell;
}

JVCameraPlayViewCollectionViewCell::JVCameraPlayViewCollectionViewCell()
    : m_borderView(std::make_shared<UIView>())
    , m_selectedBorderColor(JV_HexColor(kSelectedBorder))
{
    // The border lies over the whole tile; without this it would take the touches meant for what
    // is below.
    m_borderView->setUserInteractionEnabled(false);
    m_borderView->setBackgroundColor(UIColor::clearColor());
    m_borderView->layer()->setBorderWidth(1);
    m_borderView->layer()->setBorderColor(UIColor::blackColor());
    addSubview(m_borderView);
}

void JVCameraPlayViewCollectionViewCell::setPlayView(const std::shared_ptr<UIView>& view)
{
    if (!m_doubleTapAttached) {
        // Made once the cell is owned, so the gesture can hold it weakly.
        m_doubleTapAttached = true;
        std::weak_ptr<JVCameraPlayViewCollectionViewCell> weak = sharedFromThis<JVCameraPlayViewCollectionViewCell>();
        auto doubleTap = std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
            if (auto self = weak.lock())
                self->doubleTapAction();
        });
        doubleTap->setNumberOfTapsRequired(2);
        addGestureRecognizer(doubleTap);
    }
    // If another cell has already taken the old tile, removing it here would empty that cell.
    if (m_playView && m_playView != view && m_playView->superview().get() == contentView().get())
        m_playView->removeFromSuperview();
    m_playView = view;
    if (!view)
        return;
    view->setFrame(contentView()->bounds());
    contentView()->addSubview(view);
}

void JVCameraPlayViewCollectionViewCell::setSelectedBorderColor(UIColorPtr color)
{
    m_selectedBorderColor = std::move(color);
    // A selected cell is recoloured at once; any other takes up the colour when setSelected(true)
    // comes.
    if (isSelected())
        m_borderView->layer()->setBorderColor(m_selectedBorderColor);
}

void JVCameraPlayViewCollectionViewCell::setSelected(bool selected)
{
    UICollectionViewCell::setSelected(selected);
    m_borderView->layer()->setBorderColor(selected ? m_selectedBorderColor : UIColor::blackColor());
}

void JVCameraPlayViewCollectionViewCell::doubleTapAction()
{
    if (m_doubleClick)
        m_doubleClick();
}

void JVCameraPlayViewCollectionViewCell::prepareForReuse()
{
    UICollectionViewCell::prepareForReuse();
    // Drops the old index path's block, so a double tap can't report the tile shown here before.
    m_doubleClick = nullptr;
    if (m_playView && m_playView->superview().get() == contentView().get()) {
        m_playView->removeFromSuperview();
        m_playView.reset();
    }
}

void JVCameraPlayViewCollectionViewCell::layoutSubviews()
{
    UICollectionViewCell::layoutSubviews();
    if (m_playView && m_playView->superview().get() == contentView().get())
        m_playView->setFrame(contentView()->bounds());
    m_borderView->setFrame(bounds());
    // Adding a tile or other subviews can change the order, so the border is raised again at each
    // layout.
    bringSubviewToFront(m_borderView.get());
}
