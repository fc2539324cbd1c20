#pragma once
// JVCameraPTZFocusPointEditViewController: the sheet over the live page
// that lists the camera's memory points (the cloud's list, its own copy,
// sorted by mpId) in a table of 74 pt rows, each with a rename and a
// delete button; the table is four rows high at least, on the screen's
// bottom under a dimmed cover. Deleting goes to the camera through the
// live page's presenter; renaming to the cloud. It closes on a tap on the
// cover, in the background, and once no point is left; then its close
// block runs once.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/camera/live/presenter/JVCameraPresenter.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UITableView.h"

class JVCameraPTZFocusPointEditCell;

class JVCameraPTZFocusPointEditCellDelegate {
public:
    virtual ~JVCameraPTZFocusPointEditCellDelegate() = default;
    virtual void deleteBtnClickedOnCell(JVCameraPTZFocusPointEditCell& cell) { (void)cell; }
    virtual void editBtnClickedOnCell(JVCameraPTZFocusPointEditCell& cell) { (void)cell; }
};

// One row: the snapshot, the name, the rename and the delete button, all
// in the content view.
class JVCameraPTZFocusPointEditCell : public UITableViewCell {
    JV_CLASS(JVCameraPTZFocusPointEditCell, UITableViewCell)
public:
    static constexpr double kHeight = 74;
    static constexpr const char* kReuseIdentifier = "JVCameraPTZFocusPointEditCellID";
    JVCameraPTZFocusPointEditCell();
    JVCameraPTZFocusPointEditCell(UITableViewCellStyle style, std::string reuseIdentifier);
    void setFocusPointModel(const JVCameraFocusPointModel& point);
    const JVCameraFocusPointModel& focusPointModel() const { return m_point; }
    void setDelegate(std::weak_ptr<JVCameraPTZFocusPointEditCellDelegate> d) { m_delegate = std::move(d); }
    const std::shared_ptr<UIButton>& deleteButton() const { return m_delete; }
    const std::shared_ptr<UIButton>& editButton() const { return m_edit; }
    const std::shared_ptr<UILabel>& titleLabel() const { return m_title; }
    const std::shared_ptr<UIImageView>& roomImageView() const { return m_roomImageView; }
    void layoutSubviews() override;
    // The buttons' actions: each tells the delegate about this cell.
    void deleteBtnClicked();
    void editBtnClicked();

private:
    void setUpUI();

    JVCameraFocusPointModel m_point;
    std::weak_ptr<JVCameraPTZFocusPointEditCellDelegate> m_delegate;
    std::shared_ptr<UIImageView> m_roomImageView;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UIButton> m_delete, m_edit;
};

class JVCameraPTZFocusPointEditViewController : public UIViewController,
                                                public UITableViewDataSource,
                                                public UITableViewDelegate,
                                                public JVCameraPTZFocusPointEditCellDelegate {
    JV_CLASS(JVCameraPTZFocusPointEditViewController, UIViewController)
public:
    JVCameraPTZFocusPointEditViewController() = default;
    ~JVCameraPTZFocusPointEditViewController() override;

    // Set before presenting.
    std::string devId;
    std::shared_ptr<JVCameraPresenter> presenter;
    std::function<void()> closeBlock;

    void viewDidLoad() override;
    void reloadFocusPoint();
    void dismissVC();
    const std::vector<JVCameraFocusPointModel>& focusPoints() const { return m_points; }
    const std::shared_ptr<UITableView>& tableView() const { return m_table; }
    const std::shared_ptr<UIButton>& converBtn() const { return m_converBtn; }
    void coverBtnClicked(UIControl& sender);
    void didEnterBackground();
    void focusChanged(const NSNotification& note);
    // The rows' cells on screen, in row order.
    std::vector<std::shared_ptr<JVCameraPTZFocusPointEditCell>> cells() const;

    // One row a point, 74 pt high; a tap on a row only deselects it.
    long tableView_numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    void deleteBtnClickedOnCell(JVCameraPTZFocusPointEditCell& cell) override;
    void editBtnClickedOnCell(JVCameraPTZFocusPointEditCell& cell) override;

private:
    void setupHeadView();
    void setUpUI();
    // The row's point, when the cell shows one.
    std::optional<JVCameraFocusPointModel> pointOfCell(JVCameraPTZFocusPointEditCell& cell);
    template<class F> auto weakly(F f);

    std::shared_ptr<JVCameraPTZService> m_ptzService;
    std::vector<JVCameraFocusPointModel> m_points;
    std::shared_ptr<UITableView> m_table;
    std::shared_ptr<UIButton> m_converBtn;
    std::vector<NSNotificationCenter::Token> m_tokens;
    bool m_closing { false };
};
