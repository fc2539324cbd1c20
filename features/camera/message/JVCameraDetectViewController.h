#pragma once
// JVCameraDetectViewController: one camera's alarm messages, a day at a
// time. A head strip with the day (a dark calendar where only days with
// messages can be picked) and the type filter (the camera's categories),
// the day's messages in pages of 20 (more load at the list's end), and an
// edit mode with select all and a delete button counting the chosen
// messages. A day without messages shows a cover. A tap on a message's
// picture opens its clip or picture, on its sound strip its sound, in the
// message media viewer.
//
// The camera module's route opens it by class name with the device id.
//
// Thread-safety: main thread only.

#include "features/camera/module/media/JVMessageMediaPlayerViewController.h"
#include <memory>
#include <string>
#include <vector>

#include "features/camera/message/JVCameraDetectList.h"
#include "features/camera/message/JVCameraMessageTypeModel.h"
#include "features/camera/message/JVDetectMediaCell.h"
#include "features/panel/screens/JVPanelScreenSetters.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/lists/UICollectionView.h"
#include "uikit/base/JXBaseTableViewController.h"
#include "uikit/camera/calendar/JVCameraBlackCalendarView.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVCameraDetectViewController : public JXBaseTableViewController,
                                     public JVPanelScreenSetters,
                                     public JVCameraCalendarViewDataSource,
                                     public JVCameraCalendarViewDelegate,
                                     public JVNavigationBarScreenProtocol,
                                     public JVMessageMediaPlayerDelegate,
                                     public JVDetectMediaCellDelegate,
                                     public UICollectionViewDataSource,
                                     public UICollectionViewDelegate {
    JV_CLASS(JVCameraDetectViewController, JXBaseTableViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    // The date button's text of a day: "yyyy-MM-dd".
    static std::string dayTitle(long year, long month, long day);
    static constexpr double kHeadHeight = 44;
    static constexpr double kDeleteHeight = 56;

    JVCameraDetectViewController() = default;
    void setDevId(const std::string& devId) override { m_devId = devId; }
    const std::string& devId() const { return m_devId; }
    const std::shared_ptr<JVCameraDetectList>& list() const { return m_list; }
    // The list's state as the page shows it.
    const std::vector<JVCameraMessageListModel>& detectData() const { return m_list->rows(); }
    const std::vector<std::string>& requestMsgCodesArr() const { return m_list->codes(); }
    bool edittingMode() const { return m_list->editing(); }
    double startTime() const { return double(m_list->startTime()); }
    double endTime() const { return double(m_list->endTime()); }
    long offset() const { return m_list->offset(); }
    // A message's time on the phone's clock: "HH:mm:ss".
    static std::string formattedTime(std::int64_t time);

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    bool showPullToRefresh() override { return false; }
    void loadMore() override;
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;
    // The bar sends its right item's taps only to a page that says it takes them.
    bool respondsToNaviRightItemAction() const override { return true; }
    void jv_naviRightItemAction(const JVNavigationBarItemPtr& item) override;

    // The day's first page (also what a picked calendar day does).
    void loadDay(long year, long month, long day);
    void dateButtonAction();
    void typeButtonAction();
    void chooseType(std::size_t index);
    void deleteAction();
    // The row's media in the viewer: its clip, its picture or its sound
    // (as its cell offers them; nothing in edit mode or without one).
    void openMedia(std::size_t row);
    void openMedia(std::size_t row, JVDetectMediaCell::Kind kind);
    void mediaCellDidSelectedVideo(JVDetectMediaCell& cell) override;
    void mediaCellDidSelectedImage(JVDetectMediaCell& cell) override;
    void mediaCellDidSelectedAudio(JVDetectMediaCell& cell) override;
    // The viewer's confirmed deletion: the cloud removes the message, then the list.
    void mediaPlayer_tapDeleteMedia(JVMessageMediaPlayerViewController& viewer, const std::string& msgId) override;

    const std::shared_ptr<UIButton>& dateBtn() const { return m_dateBtn; }
    const std::shared_ptr<UIButton>& typeSelectBtn() const { return m_typeSelectBtn; }
    const std::shared_ptr<UICollectionView>& typeSelectCollectionView() const { return m_typeSelectCollectionView; }
    const std::shared_ptr<JVCameraBlackCalendarView>& calendarView() const { return m_calendar; }
    const std::shared_ptr<UIView>& noDataCoverView() const { return m_cover; }
    const std::shared_ptr<UIButton>& confirmDeleteBtn() const { return m_deleteBtn; }
    const std::vector<JVCameraMessageTypeModel>& typeModelArr() const { return m_typeModelArr; }
    const std::vector<std::string>& dateArr() const { return m_dateArr; }
    bool fullSelectMode() const { return m_fullSelect; }

    long tableView_numberOfRowsInSection(UITableView&, long) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView&, const NSIndexPath&) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override;
    void tableView_didSelectRowAtIndexPath(UITableView&, const NSIndexPath&) override;
    std::optional<bool> calendarView_hasVideoOnYear_month_day(JVCameraCalendarBaseView&, std::int64_t year,
        std::int64_t month, std::int64_t day) override;
    void calendarView_didSelectYear_month(JVCameraCalendarBaseView&, std::int64_t year, std::int64_t month) override;
    void calendarView_didSelectYear_month_day_date(JVCameraCalendarBaseView&, std::int64_t year, std::int64_t month,
        std::int64_t day, const NSDate& date) override;
    void calendarViewDismissByTapBlackArea(JVCameraCalendarBaseView&) override;
    long collectionView_numberOfItemsInSection(UICollectionView&, long) override;
    std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView&, const NSIndexPath&) override;
    void collectionView_didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& indexPath) override;

private:
    void setUpNav();
    void setupUI();
    void loadTypes();
    void loadToday();
    void showPage(const std::optional<NSError>& error);
    void setEditing(bool editing);
    void updateDeleteButton();
    void updateFooter();
    void showCover(bool show);
    void toastError(const NSError& error);
    static void setDays(std::vector<std::string>& into, const Value& days);
    template<class F> auto weakly(F f);

    std::string m_devId;
    std::shared_ptr<JVCameraDetectList> m_list;
    std::vector<JVCameraMessageTypeModel> m_typeModelArr;
    std::vector<std::string> m_dateArr;
    bool m_fullSelect { false };
    std::shared_ptr<UIView> m_head;
    std::shared_ptr<UIButton> m_dateBtn;
    std::shared_ptr<UIButton> m_typeSelectBtn;
    std::shared_ptr<UICollectionView> m_typeSelectCollectionView;
    std::shared_ptr<JVCameraBlackCalendarView> m_calendar;
    std::shared_ptr<UIView> m_cover;
    std::shared_ptr<UIButton> m_deleteBtn;
    // The plain back item, in place again when a selection ends.
    JVNavigationBarItemPtr m_backItem;
};
