#pragma once
// What the cloud pages (the camera's and the half fisheye's) share below
// their video: the day strip, the day's time bar, the event list and the
// control bar at the foot, laid out top to bottom, and the strip's chips
// and chosen day.
//
//   auto views = jv_cloud_makeDayViews(sharedFromThis<Page>(), { below, w, h, 46, 46, 6, 74, kDateCell });
//   jv_cloud_showDay(*m_dateView, texts, text, 46 + 6, false);
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/camera/cloud/views/JVCameraEventRecordView.h"
#include "platform/uikit/lists/UICollectionView.h"
#include "uikit/camera/timeline/JVCameraTimeLineScrollView.h"
#include "uikit/camera/toolbar/JVCameraControlBar.h"

struct JVCloudDayViewsLayout {
    double top; // the strip's top, under the video
    double width;
    double height; // the page's
    double stripHeight;
    double chip;
    double chipSpace;
    double timeBarHeight;
    const char* cellIdentifier;
};

struct JVCloudDayViewsDelegates {
    std::weak_ptr<UICollectionViewDataSource> daySource;
    std::weak_ptr<UICollectionViewDelegate> dayDelegate;
    std::weak_ptr<JVCameraTimeLineScrollViewDelegate> timeLineDelegate;
    std::weak_ptr<JVCameraEventRecordViewDataSouce> eventSource;
    std::weak_ptr<JVCameraEventRecordViewDelegate> eventDelegate;
};

struct JVCloudDayViews {
    std::shared_ptr<UICollectionView> days;
    std::shared_ptr<JVCameraTimeLineScrollView> timeLine;
    std::shared_ptr<JVCameraEventRecordView> events;
    // Made at the foot but not yet in the page: each page fills it first or after.
    std::shared_ptr<JVCameraControlBar> controlBar;
    double controlBarHeight;
};

// The strip, the bar and the list in `page`, the control bar beside them.
JVCloudDayViews jv_cloud_makeDayViews(UIView& page, const JVCloudDayViewsLayout& layout,
    const JVCloudDayViewsDelegates& delegates);
// The same with the page as every view's source and delegate.
template<class Page>
JVCloudDayViews jv_cloud_makeDayViews(const std::shared_ptr<Page>& page, const JVCloudDayViewsLayout& layout)
{
    return jv_cloud_makeDayViews(*page->view(), layout,
        { std::weak_ptr<UICollectionViewDataSource>(page), std::weak_ptr<UICollectionViewDelegate>(page),
            std::weak_ptr<JVCameraTimeLineScrollViewDelegate>(page),
            std::weak_ptr<JVCameraEventRecordViewDataSouce>(page), std::weak_ptr<JVCameraEventRecordViewDelegate>(page) });
}

// A day chip of the strip showing `texts[row]` (none past the end).
std::shared_ptr<UICollectionViewCell> jv_cloud_dayCell(UICollectionView& strip, const char* cellIdentifier,
    const NSIndexPath& ip, const std::vector<std::string>& texts);

// The strip reloaded with the chip of `day` chosen and at its left edge, as
// far as the strip goes; with no day the strip stays as it is unless
// `reloadWithoutDay`.
void jv_cloud_showDay(UICollectionView& strip, const std::vector<std::string>& texts,
    const std::optional<std::string>& day, double chipStep, bool reloadWithoutDay);
