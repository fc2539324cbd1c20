#pragma once
// JVCameraMultiTimeLineView: one scrolling time bar per channel of a base
// station, one day and one time for all. Dragging a row moves every row,
// pinching a row rescales every row, and when the user stops the rows are
// asked in turn which recording lies under the marker: the delegate hears
// one combined answer (the time and, per row index, the recording there;
// rows without one are absent).
//
// Rows are made by createUI from the data source's count (4 without an
// answer); the first row carries the time texts in its top 15 points.

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "uikit/camera/timeline/JVCameraTimeLineScrollView.h"

class JVCameraMultiTimeLineView;

class JVCameraMultiTimeLineDataSource {
public:
    virtual ~JVCameraMultiTimeLineDataSource() = default;
    // nullopt: not answered.
    virtual std::optional<long> numOfTimeLineForCameraMultiTimeLineView(JVCameraMultiTimeLineView& view)
    {
        (void)view;
        return std::nullopt;
    }
    virtual std::optional<JVCameraTimeLineSources> cameraMultiTimeLineView_dataForTimeLineAtIndex(JVCameraMultiTimeLineView& view, long index)
    {
        (void)view, (void)index;
        return std::nullopt;
    }
};

class JVCameraMultiTimeLineDelegate {
public:
    virtual ~JVCameraMultiTimeLineDelegate() = default;
    virtual void cameraMultiTimeLineViewWillBeginDraging(JVCameraMultiTimeLineView& view) { (void)view; }
    virtual void cameraMultiTimeLineViewDidEndDraging(JVCameraMultiTimeLineView& view) { (void)view; }
    virtual void cameraMultiTimeLineView_didEndScrollingAtTime_inSources(JVCameraMultiTimeLineView& view, double seconds,
        const std::map<long, std::shared_ptr<JVCameraTimeLineViewSource>>& sources)
    {
        (void)view, (void)seconds, (void)sources;
    }
    virtual void cameraMultiTimeLineViewNeedPreviousDaySources(JVCameraMultiTimeLineView& view) { (void)view; }
    virtual void cameraMultiTimeLineViewNeedNextDaySources(JVCameraMultiTimeLineView& view) { (void)view; }
};

class JVCameraMultiTimeLineView : public UIView, public JVCameraTimeLineScrollViewDelegate {
    JV_CLASS(JVCameraMultiTimeLineView, UIView)
public:
    explicit JVCameraMultiTimeLineView(const CGRect& frame = {});

    std::shared_ptr<JVCameraMultiTimeLineDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(std::weak_ptr<JVCameraMultiTimeLineDataSource> d) { m_dataSource = std::move(d); }
    std::shared_ptr<JVCameraMultiTimeLineDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<JVCameraMultiTimeLineDelegate> d) { m_delegate = std::move(d); }

    // Takes the row count from the data source (4 without an answer).
    void prepareUIData();
    void createUI();
    void reset();
    void reload();
    unsigned long currentTime() const { return m_currentTime; }
    void setCurrentTime(unsigned long seconds);
    void fillTimeLineCountStack();
    long numberOfTimeLine() const { return m_numberOfTimeLine; }
    const std::vector<std::shared_ptr<JVCameraTimeLineScrollView>>& timeLineViews() const { return m_rows; }
    // The current selection pass: the rows yet to report and the answers so far.
    const std::vector<std::shared_ptr<JVCameraTimeLineScrollView>>& timeLineCountStack() const { return m_timeLineCountStack; }
    const std::map<long, std::shared_ptr<JVCameraTimeLineViewSource>>& selectedTimeLineValues() const
    {
        return m_selectedTimeLineValues;
    }

    void layoutSubviews() override;
    void didMoveToWindow() override;

    // JVCameraTimeLineScrollViewDelegate
    void timeLineViewWillBeginDraging(JVCameraTimeLineScrollView& bar) override;
    void timeLineViewDidDraging_offset(JVCameraTimeLineScrollView& bar, double offset) override;
    void timeLineViewDidEndDraging(JVCameraTimeLineScrollView& bar) override;
    void timeLineView_didEndScrollingAtTime_inSource(JVCameraTimeLineScrollView& bar, double seconds,
        const std::shared_ptr<JVCameraTimeLineViewSource>& source) override;
    void timeLineViewNeedPreviousDaySources(JVCameraTimeLineScrollView& bar) override;
    void timeLineViewNeedNextDaySources(JVCameraTimeLineScrollView& bar) override;
    void timeLineView_pinchedWithSecsPreUnit(JVCameraTimeLineScrollView& bar, long secsPerUnit) override;

private:
    long indexOfRow(const JVCameraTimeLineScrollView& bar) const;
    void attachRows();
    void placeRows();

    std::weak_ptr<JVCameraMultiTimeLineDataSource> m_dataSource;
    std::weak_ptr<JVCameraMultiTimeLineDelegate> m_delegate;
    unsigned long m_currentTime { 0 };
    long m_numberOfTimeLine { 0 };
    std::vector<std::shared_ptr<JVCameraTimeLineScrollView>> m_rows;
    std::vector<std::shared_ptr<UIView>> m_separators;
    std::mutex m_stackLock;
    std::vector<std::shared_ptr<JVCameraTimeLineScrollView>> m_timeLineCountStack;
    std::map<long, std::shared_ptr<JVCameraTimeLineViewSource>> m_selectedTimeLineValues;
};
