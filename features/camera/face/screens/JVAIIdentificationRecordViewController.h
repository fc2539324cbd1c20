#pragma once
// JVAIIdentificationRecordViewController: every sighting of the home's
// cameras, newest first, by day, 30 a page; edit mode marks sightings and
// deletes them in the cloud, after which the paging offset drops by as
// many so no record is skipped. The face page's record row opens it with
// the page's presenter of the home.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>

#include "features/camera/face/JVAIFacePresenter.h"
#include "features/camera/face/JVAIIdentificationRecordModel.h"
#include "features/camera/face/screens/JVFaceRecordEditing.h"
#include "features/camera/face/screens/JVFaceRecordPager.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/lists/UITableView.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVAIIdentificationRecordViewController : public JXBaseViewController,
                                               public JVNavigationBarScreenProtocol,
                                               public UITableViewDataSource,
                                               public UITableViewDelegate {
    JV_CLASS(JVAIIdentificationRecordViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    using Pager = JVFaceRecordPager<JVAIIdentificationRecordModel>;
    using Days = JVFaceDayList<JVAIIdentificationRecordModel>;

    JVAIIdentificationRecordViewController();
    void setPresenter(std::shared_ptr<JVAIFacePresenter> presenter) { m_presenter = std::move(presenter); }
    const std::shared_ptr<JVAIFacePresenter>& presenter() const { return m_presenter; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // The day list: sightings by day, days in the order of their first sighting.
    const Days& arr() const { return m_pager.days(); }
    std::uint64_t offset() const { return m_pager.offset(); }
    bool isEdittingMode() const { return m_edit.editing(); }
    bool isFullSelectMode() const { return m_edit.fullSelect(); }
    const std::shared_ptr<UITableView>& tableView() const { return m_table; }
    const std::shared_ptr<UIButton>& confirmDeleteBtn() const { return m_confirmDelete; }

    // The bar items while browsing and while editing.
    JVNavigationBarItemPtr leftBackItemWhenNormal() const;
    JVNavigationBarItemPtr rightTitleItemWhenNormal() const;
    JVNavigationBarItemPtr leftBackItemWhileEditting() const;
    JVNavigationBarItemPtr rightTitleItemWhileEditting() const;
    JVNavigationBarItemPtr rightTitleItemWhileEdittingClicked() const;

    void initReload();
    void loadMore();
    void editItemClicked();
    void edittingRightBtnClickAction();
    void fullSelectAction();
    void unfullSelectAction();
    void confirmDeleteBtnClicked();

    bool respondsToNaviRightItemAction() const override { return true; }
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;
    void jv_naviRightItemAction(const JVNavigationBarItemPtr& item) override;

    long numberOfSectionsInTableView(UITableView&) override { return long(m_pager.days().days().size()); }
    long tableView_numberOfRowsInSection(UITableView&, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView&, const NSIndexPath&) override;
    std::optional<double> tableView_heightForHeaderInSection(UITableView&, long) override { return 42; }
    std::optional<double> tableView_heightForFooterInSection(UITableView&, long) override { return 0.01; }
    std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView&, long section) override;
    std::shared_ptr<UIView> tableView_viewForFooterInSection(UITableView&, long) override { return nullptr; }
    void tableView_didSelectRowAtIndexPath(UITableView&, const NSIndexPath&) override;

private:
    void setUpNav();
    void setUpTableView();
    void addConfirmDeleteBtn();
    void requestData();
    void handleData(const Value& answer);
    void updateRightItemState();
    void reloadDeleteBtn();
    void showEmptyState(bool show);

    std::shared_ptr<JVAIFacePresenter> m_presenter;
    Pager m_pager;
    JVFaceRecordEditing m_edit;
    std::shared_ptr<UITableView> m_table;
    std::shared_ptr<UIButton> m_confirmDelete;
};
