#pragma once
// JarvoSmartSelectorViewController: one option out of several, as check
// rows; a tap hands the chosen index to the opener's block, which writes
// it and closes the page (or leaves it open to try again).
//
//   auto page = std::make_shared<JarvoSmartSelectorViewController>();
//   page->setOptionArray({ "Auto", "On", "Off" });
//   page->setSelectedIndex(0);
//   page->setCompletion([](JarvoSmartSelectorViewController& p, std::size_t index) { ... });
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

    void setNavTitle(std::string title) { m_title = std::move(title); }
    void setOptionArray(std::vector<std::string> options) { m_options = std::move(options); }
    // Nothing: no option is the current one.
    void setSelectedIndex(std::optional<std::size_t> index) { m_selected = index; }
    void setCompletion(Completion completion) { m_completion = std::move(completion); }
    const std::vector<std::string>& optionArray() const { return m_options; }

    void viewDidLoad() override;
    void configCell(UITableViewCell& cell, const RowPtr& row) override;
    // What a tap on option `index` does.
    void choose(std::size_t index);

private:
    std::string m_title;
    std::vector<std::string> m_options;
    std::optional<std::size_t> m_selected;
    Completion m_completion;
};
