#pragma once
// The cruise tab's two half-sheets over the live page, one shell on the
// dark setting table: a dimmed cover above (a tap there cancels), the rows
// (the dark select cells) from the top of the function bar down, and a
// footer with cancel and confirm.
//
// JVCameraCruiseModeSettingViewController: panoramic or memory-point
// cruise (175); memory points need two at least. Confirm always writes,
// and a failed write keeps the sheet open for a retry.
// JVCameraCruiseTimeModeSettingViewController: all day or the window
// (176, 177) on the two-wheel picker. It writes nothing the camera
// already holds; otherwise the window and the mode go out together, and
// once both have answered it names each that failed and closes.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/camera/live/cruise/JVCameraTimePeriodPicker.h"
#include "features/camera/live/dark/JVBlackBaseCameraSettingController.h"
#include "features/camera/live/ptz/JVCameraPTZService.h"
#include "platform/uikit/controls/UIButton.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "uikit/camera/cells/JVCameraSettingCell.h"

class JVCameraCruiseSheet : public JVBlackBaseCameraSettingController {
    JV_CLASS(JVCameraCruiseSheet, JVBlackBaseCameraSettingController)
public:
    static constexpr double kRowHeight = 64;
    // Over the current context, cross-dissolving.
    static void present(UIViewController& from, const std::shared_ptr<JVCameraCruiseSheet>& sheet);

    std::string devId;
    std::function<void()> closeBlock;
    void setDpManager(std::shared_ptr<JarvoSmartCameraDPManager> dp) { m_dp = std::move(dp); }
    const std::shared_ptr<JarvoSmartCameraDPManager>& dpManager();

    void viewDidLoad() override;
    virtual void reloadDataSource() { }
    virtual void comfirmBtnClicked() { }
    // The footer's cancel and a tap on the dimmed cover: both close.
    void canceBtnClicked();
    void tap(UIGestureRecognizer& recognizer);
    void dismissVC();
    const std::shared_ptr<UIButton>& confirmButton() const { return m_confirm; }
    const std::shared_ptr<UIButton>& cancelButton() const { return m_cancel; }
    struct Row {
        std::string title, subTitle;
        bool selected { false };
    };
    const std::vector<Row>& rows() const { return m_rows; }

    long tableView_numberOfRowsInSection(UITableView&, long) override { return long(m_rows.size()); }
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& ip) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return kRowHeight; }
    void tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& ip) override;

protected:
    // The select rows; a tap on row i runs `tapped`.
    void showRows(std::vector<Row> rows, std::function<void(std::size_t)> tapped);
    double tableTop() const;
    std::shared_ptr<JarvoSmartCameraDPManager> m_dp;

private:
    class OutsideTable;
    std::shared_ptr<OutsideTable> m_outside;
    std::shared_ptr<UIButton> m_cancel, m_confirm;
    std::vector<Row> m_rows;
    std::function<void(std::size_t)> m_tapped;
    bool m_closing { false };
};

class JVCameraCruiseModeSettingViewController : public JVCameraCruiseSheet {
    JV_CLASS(JVCameraCruiseModeSettingViewController, JVCameraCruiseSheet)
public:
    void viewDidLoad() override;
    void reloadDataSource() override;
    void comfirmBtnClicked() override;
    void reloadFocusPoint();
    std::int64_t selectRow() const { return m_selectRow; }
    std::int64_t focusCount() const { return m_focusCount; }

private:
    void select(std::size_t row);
    std::int64_t m_cruiseMode { 0 };
    std::int64_t m_selectRow { 0 };
    std::int64_t m_focusCount { 0 };
    std::shared_ptr<JVCameraPTZService> m_ptzService;
};

class JVCameraCruiseTimeModeSettingViewController : public JVCameraCruiseSheet {
    JV_CLASS(JVCameraCruiseTimeModeSettingViewController, JVCameraCruiseSheet)
public:
    void reloadDataSource() override;
    void comfirmBtnClicked() override;
    std::int64_t selectedMode() const { return m_selectedMode; }
    const std::shared_ptr<JVCameraTimePeriodPicker>& timePicker();
    // The camera's window, "08:00-18:30"; nullopt for none.
    std::optional<std::string> getCruiseTime();
    void updateTimePicker();
    // Writes what makes the camera cruise in `mode` (the schedule in the
    // window "HH:mm-HH:mm"); closes once every write has answered.
    void setCruiseTimeMode_timeString(std::int64_t mode, const std::optional<std::string>& timeString);
    // The schedule's wheels ride in a third row under the two choices.
    long tableView_numberOfRowsInSection(UITableView& table, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& ip) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView& table, const NSIndexPath& ip) override;
    void tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& ip) override;

private:
    double pickerHeight() const;
    void showSelection();
    std::int64_t m_cruiseTimeMode { 0 };
    std::int64_t m_selectedMode { 0 };
    std::shared_ptr<JVCameraTimePeriodPicker> m_picker;
};
