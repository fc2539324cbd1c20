#include "features/home/tiles/JVHomeDeviceQuickControlView.h"

#include "features/home/tiles/JVHomeDeviceControlItemView.h"
#include "platform/uikit/gestures/UILongPressGestureRecognizer.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"

JV_REGISTER_CLASS(JVHomeDeviceQuickControlView);

JVHomeDeviceQuickControlView::JVHomeDeviceQuickControlView()
    : m_contentView(std::make_shared<UIView>())
{
    setBackgroundColor(UIColor::clearColor());
    // Swallows taps between the items, so they do not open the device.
    addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([](UIGestureRecognizer&) { }));
    m_contentView->setBackgroundColor(UIColor::clearColor());
    m_contentView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    addSubview(m_contentView);
}

void JVHomeDeviceQuickControlView::setBackgroundImage(UIImagePtr image)
{
    if (!m_backgroundView) {
        m_backgroundView = std::make_shared<UIImageView>();
        m_backgroundView->setContentMode(UIViewContentMode::ScaleToFill);
        m_backgroundView->setFrame(bounds());
        m_backgroundView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        insertSubviewAtIndex(m_backgroundView, 0);
    }
    m_backgroundView->setImage(std::move(image));
}

void JVHomeDeviceQuickControlView::refreshWithData(const std::vector<JVJXHomeQuickDataEntity>& items)
{
    m_contentView->setFrame(bounds());
    // Item views are kept from the last refresh, so a tile refreshed with
    // the same operations builds nothing and moves nothing.
    auto kept = m_contentView->subviews();
    for (std::size_t i = items.size(); i < kept.size(); ++i)
        kept[i]->removeFromSuperview();
    CGFloat width = (bounds().size.width - m_edgeInsets.left - m_edgeInsets.right - 6) / kItemsPerRow;
    CGFloat height = kRowHeight - m_edgeInsets.top - m_edgeInsets.bottom;
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto item = i < kept.size() ? std::dynamic_pointer_cast<JVHomeDeviceControlItemView>(kept[i]) : nullptr;
        if (!item) {
            if (i < kept.size())
                kept[i]->removeFromSuperview();
            item = makeItemView();
        }
        CGFloat top = m_edgeInsets.top + height * CGFloat(i / kItemsPerRow);
        CGFloat left = m_edgeInsets.left + (width + 2) * CGFloat(i % kItemsPerRow);
        item->setFrame(CGRectMake(left, top, width, height));
        item->setTag(kItemTagBase + int(i));
        item->setAlpha(items[i].isItemEnable ? 1 : 0.3);
        item->refreshWithData(items[i]);
        if (item->superview() != m_contentView)
            m_contentView->insertSubviewAtIndex(item, i);
    }
}

std::shared_ptr<JVHomeDeviceControlItemView> JVHomeDeviceQuickControlView::makeItemView()
{
    auto item = std::make_shared<JVHomeDeviceControlItemView>();
    std::weak_ptr<JVHomeDeviceQuickControlView> weak = weakFromThis<JVHomeDeviceQuickControlView>();
    std::weak_ptr<UIView> weakItem = item;
    item->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak, weakItem](UIGestureRecognizer&) {
        auto self = weak.lock();
        auto view = weakItem.lock();
        if (self && view)
            self->itemViewTapAction(*view);
    }));
    item->addGestureRecognizer(std::make_shared<UILongPressGestureRecognizer>([weak, weakItem](UIGestureRecognizer& press) {
        auto self = weak.lock();
        auto view = weakItem.lock();
        if (self && view && press.state() == UIGestureRecognizerState::Began)
            self->itemViewLongPressAction(*view);
    }));
    return item;
}

std::vector<std::shared_ptr<UIView>> JVHomeDeviceQuickControlView::itemViews() const
{
    return m_contentView->subviews();
}

void JVHomeDeviceQuickControlView::itemViewTapAction(UIView& view)
{
    auto* item = dynamic_cast<JVHomeDeviceControlItemView*>(&view);
    auto delegate = m_delegate.lock();
    if (!item || !delegate)
        return;
    delegate->moreControlView_didClickedItem_atIndex(*this, item->itemData(), view.tag() - kItemTagBase);
}

void JVHomeDeviceQuickControlView::itemViewLongPressAction(UIView& view)
{
    auto* item = dynamic_cast<JVHomeDeviceControlItemView*>(&view);
    auto delegate = m_delegate.lock();
    if (!item || !delegate)
        return;
    delegate->moreControlView_didLongPressItem_atIndex(*this, item->itemData(), view.tag() - kItemTagBase);
}
