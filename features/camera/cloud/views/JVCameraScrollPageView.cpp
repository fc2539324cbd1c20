#include "features/camera/cloud/views/JVCameraScrollPageView.h"

#include "platform/uikit/gestures/UITapGestureRecognizer.h"

JV_REGISTER_CLASS(JVCameraScrollPageView);

JVCameraScrollPageView::JVCameraScrollPageView(const CGRect& frame)
    : UIView(frame)
{
    m_scroll = std::make_shared<UIScrollView>();
    m_scroll->setPagingEnabled(true);
    m_scroll->setClipsToBounds(false);
    addSubview(m_scroll);
}

void JVCameraScrollPageView::registerItemViewClass(std::function<std::shared_ptr<UIView>()> make, CGSize itemSize)
{
    setClipsToBounds(false);
    m_make = std::move(make);
    m_itemSize = itemSize;
}

void JVCameraScrollPageView::reloadData()
{
    if (m_itemSize.width <= 0 || m_itemSize.height <= 0 || !m_make)
        return;
    m_scroll->setDelegate(sharedFromThis<JVCameraScrollPageView>());
    m_refreshing = false;
    if (m_spinner)
        m_spinner->stopAnimating();
    for (const auto& sub : std::vector<std::shared_ptr<UIView>>(m_scroll->subviews()))
        sub->removeFromSuperview();
    auto delegate = m_delegate.lock();
    std::int64_t n = delegate ? delegate->numberOfItemsForScrollPageView(*this) : 0;
    double step = m_itemSize.width + m_space;
    auto refresh = std::make_shared<UIView>(CGRect { -step, 0, m_itemSize.width, m_itemSize.height });
    m_spinner = std::make_shared<UIActivityIndicatorView>();
    m_spinner->setFrame({ m_itemSize.width - 74, m_itemSize.height - 68, 24, 24 });
    refresh->addSubview(m_spinner);
    m_scroll->addSubview(refresh);
    m_scroll->setContentSize({ step * double(n) + 1, m_itemSize.height });
    for (std::int64_t i = 0; i < n; ++i) {
        auto item = addItemViewAtIndex(i);
        if (delegate && item)
            delegate->scrollPageView_presentItemView_atIndex(*this, *item, i);
    }
    m_scroll->setContentOffset({ 0, 0 });
}

std::shared_ptr<UIView> JVCameraScrollPageView::addItemViewAtIndex(std::int64_t index)
{
    if (!m_make)
        return nullptr;
    auto item = m_make();
    double step = m_itemSize.width + m_space;
    item->setFrame({ step * double(index), 0, m_itemSize.width, m_itemSize.height });
    item->setTag(long(index));
    auto tap = std::make_shared<UITapGestureRecognizer>();
    // The recogniser lives in an item of this row.
    tap->addTarget([this](UIGestureRecognizer& recogniser) {
        if (auto view = recogniser.view())
            itemTap(*view);
    });
    item->addGestureRecognizer(tap);
    m_scroll->addSubview(item);
    return item;
}

void JVCameraScrollPageView::itemTap(const UIView& item)
{
    if (auto d = m_delegate.lock())
        d->scrollPageView_didSelectedItemAtIndex(*this, std::int64_t(item.tag()));
}

void JVCameraScrollPageView::layoutSubviews()
{
    UIView::layoutSubviews();
    m_scroll->setFrame(bounds());
}

void JVCameraScrollPageView::scrollViewWillBeginDragging(UIScrollView&)
{
    if (m_spinner)
        m_spinner->startAnimating();
}

void JVCameraScrollPageView::scrollViewDidEndDragging_willDecelerate(UIScrollView& scroll, bool)
{
    if (m_refreshing || scroll.contentOffset().x > -kRefreshPull)
        return;
    // Without a delegate nobody refreshes, and nothing may block the next pull.
    auto d = m_delegate.lock();
    if (!d)
        return;
    m_refreshing = true;
    d->scrollPageViewDidRefresh(*this);
}
