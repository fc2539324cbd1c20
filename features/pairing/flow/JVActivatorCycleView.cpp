#include "features/pairing/flow/JVActivatorCycleView.h"

#include <algorithm>

#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVActivatorCycleCell);
JV_REGISTER_CLASS(JVActivatorCycleView);

namespace {

// The pages of an endless carousel, per title.
constexpr long kLoopPages = 100;

} // namespace

JVActivatorCycleCell::JVActivatorCycleCell()
{
    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setTextColor(JV_HexColor(0x495054));
    m_titleLabel->setFont(UIFont::systemFontOfSize(15));
    m_titleLabel->setNumberOfLines(0);
    m_titleLabel->setTextAlignment(NSTextAlignment::Center);
    contentView()->addSubview(m_titleLabel);
}

void JVActivatorCycleCell::setTitle(const std::string& title)
{
    m_title = title;
    m_titleLabel->setText(title);
}

void JVActivatorCycleCell::layoutSubviews()
{
    UICollectionViewCell::layoutSubviews();
    m_titleLabel->setFrame(bounds());
}

JVActivatorCycleView::JVActivatorCycleView(const CGRect& frame)
    : UIView(frame)
{
    setupMainView();
}

JVActivatorCycleView::~JVActivatorCycleView()
{
    invalidateTimer();
    m_mainView->setDelegate({});
    m_mainView->setDataSource({});
}

std::shared_ptr<JVActivatorCycleView> JVActivatorCycleView::cycleScrollViewWithFrame(const CGRect& frame,
    std::vector<std::string> titles)
{
    auto view = std::make_shared<JVActivatorCycleView>(frame);
    view->m_mainView->setDataSource(std::static_pointer_cast<UICollectionViewDataSource>(view));
    view->m_mainView->setDelegate(std::static_pointer_cast<UICollectionViewDelegate>(view));
    view->setTitlesGroup(std::move(titles));
    return view;
}

void JVActivatorCycleView::setupMainView()
{
    m_flowLayout = std::make_shared<UICollectionViewFlowLayout>();
    m_flowLayout->setMinimumLineSpacing(0);
    m_flowLayout->setScrollDirection(m_direction);
    m_mainView = std::make_shared<UICollectionView>(bounds(), m_flowLayout);
    m_mainView->setBackgroundColor(UIColor::clearColor());
    m_mainView->setPagingEnabled(true);
    m_mainView->setShowsHorizontalScrollIndicator(false);
    m_mainView->setShowsVerticalScrollIndicator(false);
    m_mainView->setScrollsToTop(false);
    m_mainView->registerClass<JVActivatorCycleCell>(JVActivatorCycleCell::identifier());
    addSubview(m_mainView);
}

void JVActivatorCycleView::setTitlesGroup(std::vector<std::string> titles)
{
    invalidateTimer();
    m_titles = std::move(titles);
    m_total = long(m_titles.size()) * (m_infiniteLoop ? kLoopPages : 1);
    if (m_titles.size() < 2) {
        m_mainView->setScrollEnabled(false);
    } else {
        m_mainView->setScrollEnabled(true);
        setAutoScroll(m_autoScroll);
    }
    m_mainView->reloadData();
}

void JVActivatorCycleView::setAutoScroll(bool on)
{
    m_autoScroll = on;
    invalidateTimer();
    if (on)
        setupTimer();
}

void JVActivatorCycleView::setInfiniteLoop(bool on)
{
    m_infiniteLoop = on;
    if (!m_titles.empty())
        setTitlesGroup(m_titles);
}

void JVActivatorCycleView::setScrollDirection(UICollectionViewScrollDirection direction)
{
    m_direction = direction;
    m_flowLayout->setScrollDirection(direction);
}

void JVActivatorCycleView::setupTimer()
{
    invalidateTimer();
    auto weak = weakFromThis<JVActivatorCycleView>();
    m_timer = NSTimer::scheduledTimer(m_interval, true, [weak] {
        if (auto self = weak.lock())
            self->automaticScroll();
    });
}

void JVActivatorCycleView::invalidateTimer()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
}

long JVActivatorCycleView::currentIndex() const
{
    CGSize page = m_flowLayout->itemSize();
    if (m_mainView->bounds().size.width <= 0 || m_mainView->bounds().size.height <= 0 || page.width <= 0
        || page.height <= 0)
        return 0;
    CGPoint offset = m_mainView->contentOffset();
    double index = m_direction == UICollectionViewScrollDirection::Horizontal
        ? (offset.x + page.width / 2) / page.width
        : (offset.y + page.height / 2) / page.height;
    return std::max(0L, long(index));
}

void JVActivatorCycleView::scrollToPage(long page, bool animated)
{
    CGSize size = m_flowLayout->itemSize();
    CGPoint offset = m_direction == UICollectionViewScrollDirection::Horizontal ? CGPoint { page * size.width, 0 }
                                                                                 : CGPoint { 0, page * size.height };
    m_mainView->setContentOffset_animated(offset, animated);
}

void JVActivatorCycleView::scrollToIndex(int index)
{
    if (index < m_total)
        return scrollToPage(index, true);
    if (m_infiniteLoop)
        scrollToPage(long(m_total * 0.5), false);
}

void JVActivatorCycleView::automaticScroll()
{
    if (m_total == 0)
        return;
    scrollToIndex(int(currentIndex() + 1));
}

long JVActivatorCycleView::pageControlIndexWithCurrentCellIndex(long index) const
{
    return m_titles.empty() ? 0 : index % long(m_titles.size());
}

void JVActivatorCycleView::layoutSubviews()
{
    UIView::layoutSubviews();
    m_flowLayout->setItemSize(frame().size);
    m_mainView->setFrame(bounds());
    if (m_mainView->contentOffset().x == 0 && m_total > 0)
        scrollToPage(m_infiniteLoop ? long(m_total * 0.5) : 0, false);
}

void JVActivatorCycleView::willMoveToSuperview(UIView* newSuperview)
{
    if (!newSuperview)
        invalidateTimer();
}

long JVActivatorCycleView::collectionView_numberOfItemsInSection(UICollectionView&, long)
{
    return m_total;
}

std::shared_ptr<UICollectionViewCell> JVActivatorCycleView::collectionView_cellForItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<JVActivatorCycleCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(JVActivatorCycleCell::identifier(), indexPath));
    if (cell && !m_titles.empty())
        cell->setTitle(m_titles[std::size_t(pageControlIndexWithCurrentCellIndex(indexPath.item()))]);
    return cell;
}

void JVActivatorCycleView::scrollViewWillBeginDragging(UIScrollView&)
{
    invalidateTimer();
}

void JVActivatorCycleView::scrollViewDidEndDragging_willDecelerate(UIScrollView&, bool)
{
    if (m_autoScroll)
        setupTimer();
}
