#pragma once
// JVDNDEditorViewController: adds or changes one do-not-disturb period: the
// days of the week, the start and end wheels (JVMessageDNDTimerCell) and the
// devices of the user's homes. "Save" adds or updates
// the period and goes back; "Delete period" removes an existing one.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "features/messages/dnd/JVDNDEditorModel.h"
#include "platform/uikit/controls/UIButton.h"
#include "uikit/base/JXBaseViewController.h"

class JVTableView;

class JVDNDEditorViewController : public JXBaseViewController {
    JV_CLASS(JVDNDEditorViewController, JXBaseViewController)
public:
    explicit JVDNDEditorViewController(JVDNDEditorModel model = JVDNDEditorModel::newPeriod());

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    const JVDNDEditorModel& model() const { return m_model; }
    // What the wheels turned to, both "HH:mm".
    void setTimes(const std::string& startTime, const std::string& endTime);
    void toggleDay(int day);
    void toggleDevice(const std::string& devId);
    void save();
    void remove();
    // Runs after a save or removal the cloud accepted, before the editor goes.
    void setDidChange(std::function<void()> block) { m_didChange = std::move(block); }

private:
    void close();
    void reloadRows();
    void updateDays();

    JVDNDEditorModel m_model;
    bool m_devicesLoaded { false };
    std::function<void()> m_didChange;
    std::vector<JVDNDFamilyModel> m_homes;
    std::vector<std::shared_ptr<UIButton>> m_days;
    std::shared_ptr<JVTableView> m_table;
};
