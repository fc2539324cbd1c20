#include "features/camera/settings/pages/JarvoSmartSelectorViewController.h"

#include "uikit/camera/cells/JVCameraSettingCell.h"

JV_REGISTER_CLASS(JarvoSmartSelectorViewController);

void JarvoSmartSelectorViewController::viewDidLoad()
{
    JarvoSmartCameraBaseSettingViewController::viewDidLoad();
    setPageTitle(m_title);
    std::vector<RowPtr> rows;
    std::weak_ptr<JarvoSmartSelectorViewController> weak = weakFromThis<JarvoSmartSelectorViewController>();
    for (std::size_t i = 0; i < m_options.size(); ++i) {
        auto row = JarvoSmartCameraSettingRowModel::selectionModel(m_options[i]);
        row->setAction(std::function<void()>([weak, i] {
            if (auto self = weak.lock())
                self->choose(i);
        }));
        rows.push_back(row);
    }
    setDatas({ JarvoSmartCameraSettingSectionModel::make(std::nullopt, rows) });
    tableView()->reloadData();
}

void JarvoSmartSelectorViewController::configCell(UITableViewCell& cell, const RowPtr& row)
{
    JarvoSmartCameraBaseSettingViewController::configCell(cell, row);
    auto standard = dynamic_cast<JVCameraSettingCell*>(&cell);
    if (!standard)
        return;
    bool current = false;
    for (std::size_t i = 0; i < m_options.size(); ++i)
        if (row->leftText() == m_options[i])
            current = m_selected == i;
    // The current option carries the check mark.
    standard->setTitle_subTitle_showArrow(row->leftText().value_or(""), current ? "\xE2\x9C\x93" : "", false);
}

void JarvoSmartSelectorViewController::choose(std::size_t index)
{
    if (m_completion)
        m_completion(*this, index);
}
