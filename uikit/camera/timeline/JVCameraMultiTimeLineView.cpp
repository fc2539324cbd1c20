#include "uikit/camera/timeline/JVCameraMultiTimeLineView.h"

#include <algorithm>

#include "uikit/core/JVUIKitFunctions.h"

JVCameraMultiTimeLineView::JVCameraMultiTimeLineView(const CGRect& frame) : UIView(frame) { createUI(); }

void JVCameraMultiTimeLineView::prepareUIData()
{
    long count = 4;
    if (auto source = dataSource())
        count = source->numOfTimeLineForCameraMultiTimeLineView(*this).value_or(4);
    m_numberOfTimeLine = std::max(0L, count);
}

void JVCameraMultiTimeLineView::createUI()
{
    prepareUIData();
    for (long i = 0; i < m_numberOfTimeLine; ++i) {
        auto row = std::make_shared<JVCameraTimeLineScrollView>();
        row->setPrevDayLimit(true);
        row->setNextDayLimit(true);
        row->setShowShortLine(true);
        row->setTimeStringTop(0);
        row->setIsAutoAttach(false);
        row->setTimeBarHeight(i == 0 ? 15 : 0);
        row->setIsNeedTimeBar(i == 0);
        row->setSpacePerUnit(50);
        row->setCurrentTime(0);
        auto separator = std::make_shared<UIView>();
        separator->setBackgroundColor(UIColor::colorWithWhite(1, 0.12));
        separator->setUserInteractionEnabled(false);
        row->addSubview(separator);
        addSubview(row);
        m_rows.push_back(row);
        m_separators.push_back(separator);
        std::lock_guard lock(m_stackLock);
        m_timeLineCountStack.push_back(row);
    }
    attachRows();
    placeRows();
}

void JVCameraMultiTimeLineView::attachRows()
{
    // A weak back link exists only once the view is owned.
    auto weak = weak_from_this();
    if (weak.expired())
        return;
    auto self = std::static_pointer_cast<JVCameraMultiTimeLineView>(weak.lock());
    std::weak_ptr<JVCameraTimeLineScrollViewDelegate> asDelegate = self;
    for (auto& row : m_rows)
        if (!row->delegate())
            row->setDelegate(asDelegate);
}

void JVCameraMultiTimeLineView::placeRows()
{
    const double H = bounds().size.height, W = bounds().size.width;
    if (m_rows.empty())
        return;
    const double h = (H - 15) / double(m_rows.size());
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        CGRect frame = i == 0 ? CGRect::make(0, 0, W, h + 15) : CGRect::make(0, double(i) * h + 15, W, h);
        m_rows[i]->setFrame(frame);
        m_separators[i]->setFrame(CGRect::make(0, frame.size.height - 0.5, W, 0.5));
    }
}

void JVCameraMultiTimeLineView::layoutSubviews()
{
    UIView::layoutSubviews();
    attachRows();
    placeRows();
}

void JVCameraMultiTimeLineView::didMoveToWindow()
{
    UIView::didMoveToWindow();
    attachRows();
}

void JVCameraMultiTimeLineView::reset()
{
    for (auto& row : m_rows)
        row->removeFromSuperview();
    m_rows.clear();
    m_separators.clear();
    std::lock_guard lock(m_stackLock);
    m_timeLineCountStack.clear();
    m_selectedTimeLineValues.clear();
    m_numberOfTimeLine = 0;
}

void JVCameraMultiTimeLineView::reload()
{
    auto source = dataSource();
    if (!source)
        return;
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (auto data = source->cameraMultiTimeLineView_dataForTimeLineAtIndex(*this, long(i)))
            m_rows[i]->setSourceModels(std::move(*data));
}

void JVCameraMultiTimeLineView::setCurrentTime(unsigned long seconds)
{
    m_currentTime = seconds;
    for (auto& row : m_rows)
        row->setCurrentTime(double(seconds));
}

void JVCameraMultiTimeLineView::fillTimeLineCountStack()
{
    std::lock_guard lock(m_stackLock);
    m_timeLineCountStack = m_rows;
    m_selectedTimeLineValues.clear();
}

long JVCameraMultiTimeLineView::indexOfRow(const JVCameraTimeLineScrollView& bar) const
{
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].get() == &bar)
            return long(i);
    return -1;
}

void JVCameraMultiTimeLineView::timeLineViewDidDraging_offset(JVCameraTimeLineScrollView& bar, double offset)
{
    for (auto& row : m_rows)
        if (row.get() != &bar)
            row->scrollingToOffset_selectWhenEnded(offset, false);
    fillTimeLineCountStack();
}

void JVCameraMultiTimeLineView::timeLineView_pinchedWithSecsPreUnit(JVCameraTimeLineScrollView&, long secsPerUnit)
{
    for (auto& row : m_rows)
        row->pinchTimeLineWithSecsPreUnit(secsPerUnit);
}

void JVCameraMultiTimeLineView::timeLineView_didEndScrollingAtTime_inSource(JVCameraTimeLineScrollView& bar, double seconds,
    const std::shared_ptr<JVCameraTimeLineViewSource>& source)
{
    std::shared_ptr<JVCameraTimeLineScrollView> next;
    std::optional<std::map<long, std::shared_ptr<JVCameraTimeLineViewSource>>> combined;
    {
        std::lock_guard lock(m_stackLock);
        std::erase_if(m_timeLineCountStack, [&bar](const auto& row) { return row.get() == &bar; });
        long index = indexOfRow(bar);
        if (index >= 0) {
            if (source)
                m_selectedTimeLineValues[index] = source;
            else
                m_selectedTimeLineValues.erase(index);
        }
        if (m_timeLineCountStack.empty())
            combined = m_selectedTimeLineValues;
        else
            next = m_timeLineCountStack.back();
    }
    if (combined) {
        if (auto d = delegate())
            d->cameraMultiTimeLineView_didEndScrollingAtTime_inSources(*this, seconds, *combined);
        return;
    }
    // Asked only after the lock is let go: its answer comes back through here.
    if (next)
        next->triggerScrollEndedSelection();
}

void JVCameraMultiTimeLineView::timeLineViewWillBeginDraging(JVCameraTimeLineScrollView&)
{
    if (auto d = delegate())
        d->cameraMultiTimeLineViewWillBeginDraging(*this);
}

void JVCameraMultiTimeLineView::timeLineViewDidEndDraging(JVCameraTimeLineScrollView&)
{
    if (auto d = delegate())
        d->cameraMultiTimeLineViewDidEndDraging(*this);
}

void JVCameraMultiTimeLineView::timeLineViewNeedPreviousDaySources(JVCameraTimeLineScrollView&)
{
    if (auto d = delegate())
        d->cameraMultiTimeLineViewNeedPreviousDaySources(*this);
}

void JVCameraMultiTimeLineView::timeLineViewNeedNextDaySources(JVCameraTimeLineScrollView&)
{
    if (auto d = delegate())
        d->cameraMultiTimeLineViewNeedNextDaySources(*this);
}
