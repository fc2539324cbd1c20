#include "features/camera/cloud/views/JVCloudDayViews.h"

#include <algorithm>

#include "features/camera/cloud/views/JVCameraCloudeDateCell.h"
#include "features/camera/panel/JVCameraPageHelpers.h"
#include "platform/uikit/lists/UICollectionViewFlowLayout.h"
#include "uikit/core/JVUIKitFunctions.h"

JVCloudDayViews jv_cloud_makeDayViews(UIView& page, const JVCloudDayViewsLayout& at,
    const JVCloudDayViewsDelegates& delegates)
{
    JVCloudDayViews views;
    double w = at.width;
    auto flow = std::make_shared<UICollectionViewFlowLayout>();
    flow->setScrollDirection(UICollectionViewScrollDirection::Horizontal);
    flow->setItemSize({ at.chip, at.chip });
    flow->setMinimumInteritemSpacing(at.chipSpace);
    flow->setMinimumLineSpacing(at.chipSpace);
    flow->setSectionInset({ 0, 12, 0, 12 });
    views.days = std::make_shared<UICollectionView>(CGRect { 0, at.top, w, at.stripHeight }, flow);
    views.days->setBackgroundColor(UIColor::clearColor());
    views.days->registerClass<JVCameraCloudeDateCell>(at.cellIdentifier);
    views.days->setDataSource(delegates.daySource);
    views.days->setDelegate(delegates.dayDelegate);
    page.addSubview(views.days);

    double barTop = at.top + at.stripHeight;
    views.timeLine = std::make_shared<JVCameraTimeLineScrollView>(CGRect { 0, barTop, w, at.timeBarHeight });
    views.timeLine->setDelegate(delegates.timeLineDelegate);
    jv_camera_styleDayTimeBar(*views.timeLine, "jarvo_ipc_cloud_timeline");
    page.addSubview(views.timeLine);

    double barH = JV_IsNotchScreen() ? 102 : 68;
    double listTop = barTop + at.timeBarHeight;
    views.events = std::make_shared<JVCameraEventRecordView>(
        CGRect { 0, listTop, w, std::max(0.0, at.height - barH - listTop) });
    views.events->setBackgroundColor(UIColor::clearColor());
    views.events->setDataSource(delegates.eventSource);
    views.events->setDelegate(delegates.eventDelegate);
    views.events->hideMoreBar(true);
    auto line = std::make_shared<UIView>(CGRect { 0, 0, w, 0.5 });
    line->setBackgroundColor(JV_HexColor(0x23262E));
    views.events->addSubview(line);
    page.addSubview(views.events);

    views.controlBar = std::make_shared<JVCameraControlBar>(CGRect { 0, at.height - barH, w, barH });
    views.controlBar->setBackgroundColor(JV_HexColor(0x1A1A1A));
    views.controlBarHeight = barH;
    return views;
}

std::shared_ptr<UICollectionViewCell> jv_cloud_dayCell(UICollectionView& strip, const char* cellIdentifier,
    const NSIndexPath& ip, const std::vector<std::string>& texts)
{
    auto cell = strip.dequeueReusableCellWithReuseIdentifier_forIndexPath(cellIdentifier, ip);
    if (auto date = std::dynamic_pointer_cast<JVCameraCloudeDateCell>(cell); date && ip.row() < long(texts.size()))
        date->setDate(texts[std::size_t(ip.row())]);
    return cell;
}

void jv_cloud_showDay(UICollectionView& strip, const std::vector<std::string>& texts,
    const std::optional<std::string>& day, double chipStep, bool reloadWithoutDay)
{
    if (!day && !reloadWithoutDay)
        return;
    strip.reloadData();
    // The strip scrolls to its item only once it knows the items' places.
    strip.layoutIfNeeded();
    for (std::size_t i = 0; day && i < texts.size(); ++i)
        if (texts[i] == *day) {
            strip.selectItemAtIndexPath_animated_scrollPosition(NSIndexPath::indexPathForItem_inSection(long(i), 0),
                true, UICollectionViewScrollPositionLeft);
            double most = std::max(0.0, strip.contentSize().width - strip.bounds().size.width);
            strip.setContentOffset({ std::min(most, double(i) * chipStep), 0 });
            return;
        }
}
