#pragma once
// JarvoSmartSelectorViewController: one option out of several, as check
// rows; a tap hands the chosen index to the opener's block, which writes
// it and closes the page (or leaves it open to try again).
//
//   auto page = std::make_shared<JarvoSmartSelectorViewController>();
//   page->setOptionArray({ "Auto", "On", "Off" });
//   page->setSelectedIndex(0);
//   page->setCompleteBlock([](JarvoSmartSelectorViewController& p, std::size_t index) { ... });
//
// Thread-safety: main thread only.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "features/camera/settings/JarvoSmartCameraBaseSettingViewController.h"

class JarvoSmartSelectorViewController : public JarvoSmartCameraBaseSettingViewController {
    JV_CLASS(JarvoSmartSelectorViewController, JarvoSmartCameraBaseSettingViewController)
public:
    using Completion = std::function<void(JarvoSmartSelectorViewController& page, std::size_t index)>;
    // Gives an option's row more than its text (a second line, say).
    using RowMapping = std::function<void(JarvoSmartCameraSettingRowModel& row, std::size_t index)>;

    void setNavTitle(std::string title) { m_title = std::move(title); }
    void setOptionArray(std::vector<std::string> options) { m_options = std::move(options); }
    // Nothing: no option is the current one.
    void setSelectedIndex(std::optional<std::size_t> index) { m_selected = index; }
    void setCompleteBlock(Completion completion) { m_completion = std::move(completion); }
    const Completion& completeBlock() const { return m_completion; }
    void setRowModelMapBlock(RowMapping mapping) { m_rowModelMapBlock = std::move(mapping); }
    const std::vector<std::string>& optionArray() const { return m_options; }
    const std::string& jv_naviTitle() const { return m_title; }
    std::optional<std::size_t> selectedIndex() const { return m_selected; }

    void viewDidLoad() override;
    void configCell(UITableViewCell& cell, const RowPtr& row) override;
    // A tap on an option's row: the mark moves there and the opener hears
    // the row's index. A row not on the page does nothing.
    void selectionAction(JarvoSmartCameraSettingRowModel& row);

private:
    std::string m_title;
    std::vector<std::string> m_options;
    std::optional<std::size_t> m_selected;
    Completion m_completion;
    RowMapping m_rowModelMapBlock;
};

// The talk-mode choice: the selector with a few lines above the options
// saying what the modes mean, and each mode's tip under its name.
class JarvoSmartTalkModeSelectorViewController : public JarvoSmartSelectorViewController {
    JV_CLASS(JarvoSmartTalkModeSelectorViewController, JarvoSmartSelectorViewController)
public:
    static constexpr const char* kOptionCell = "talkModeCell";

    void viewDidLoad() override;
    void configCell(UITableViewCell& cell, const RowPtr& row) override;
    std::optional<double> tableView_heightForHeaderInSection(UITableView&, long) override { return 0; }
    // The explanation: at most three lines, 10 points from the top.
    std::shared_ptr<UIView> tableHeaderView() const;
};
