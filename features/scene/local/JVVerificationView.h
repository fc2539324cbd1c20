#pragma once
// JVVerificationView: the sheet over the whole window while a scene is
// written into gateways (JVLocalSceneHandleSevice), then, after a save,
// its result: one line per device and data point, done or the reason it
// failed (the gateway's code as text), one JVVerificationTableViewCell
// each, Close and, after failures, Retry.
//
//   view->showWithTitle_subTitle(scene.name, jv_localized("scene_is_validating"));
//   view->showWithSuccessList_failureList(successes, failures);   // delegate told on Close / Retry
//   view->closeView();
//
// Retry leaves the sheet up; its delegate shows progress again. The lines
// are kept for tests (lines()).
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "features/scene/local/JVLocalSceneModel.h"
#include "features/scene/run/JVSceneSheetView.h"
#include "platform/uikit/lists/UITableView.h"

class JVVerificationViewDelegate {
public:
    virtual ~JVVerificationViewDelegate() = default;
    virtual void JVVerificationViewDidDismiss() { }
    virtual void JVVerificationViewDidDismissRetry() { }
};

// One line of the result.
struct JvDeviceDpModel {
    std::string devId;
    // The command's name and value text.
    std::vector<std::string> commandStr;
    bool success { false };
    // Shown when there is no device id.
    std::string display;
    std::string errorText;
};

class JVVerificationView : public JVSceneSheetView, public UITableViewDataSource, public UITableViewDelegate {
    JV_CLASS(JVVerificationView, JVSceneSheetView)
public:
    static constexpr long kProgressTag = 1024;
    static constexpr long kResultTag = 1025;
    static constexpr double kLineHeight = 50;

    // The text key of a failure code; "" for a code it does not know.
    static std::string errorKeyForCode(std::int64_t code);
    // The result card's height for this many lines on a screen this high.
    static double cardHeight(std::size_t lines, double screenHeight);
    // The lines of a result, successes first.
    static std::vector<JvDeviceDpModel> linesFor(const JVLocalSceneEntries& successes, const JVLocalSceneEntries& failures);

    void setDelegate(const std::shared_ptr<JVVerificationViewDelegate>& delegate) { m_delegate = delegate; }
    void showWithTitle_subTitle(const std::string& title, const std::string& subTitle);
    void showWithSuccessList_failureList(const JVLocalSceneEntries& successes, const JVLocalSceneEntries& failures);
    void closeView();
    void closeBtnClicked();
    void retryBtnClicked();

    bool showsResult() const { return isShowing() && m_resultShown; }
    const std::vector<JvDeviceDpModel>& lines() const { return m_deviceList; }
    // The result's table while a result shows.
    const std::shared_ptr<UITableView>& tableView() const { return m_tableView; }

    long tableView_numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
    // Covers the app, fading in, unless already up.
    void fadeIn();
    void removeCard(long tag);

    std::weak_ptr<JVVerificationViewDelegate> m_delegate;
    std::vector<JvDeviceDpModel> m_deviceList;
    std::shared_ptr<UITableView> m_tableView;
    bool m_resultShown { false };
};
