#pragma once
// JVActivatorSearchResultVC: the product search page, without a top bar:
// its search bar (JVActivatorSearchBar) where the bar would be, the products found (ten a page, "Load more" for the
// next), or the text that nothing was found. A product opens its pairing
// flow and its pick is counted by the cloud.
//
// Thread rule: main queue.

#include <memory>
#include <vector>

#include "features/pairing/search/JVActivatorSearchModel.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVActivatorSearchBar;

class JVActivatorSearchResultVC : public JXBaseViewController {
    JV_CLASS(JVActivatorSearchResultVC, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr const char* kSearchEvent = "fe20e9c93cfc73a9c14e0e3245924d47";
    static constexpr const char* kRowPlaceholder = "Activator.bundle/jv_add_device_placeholder";
    static constexpr const char* kRowArrow = "DURezadIviverirArovudeVir.bundle/cell_view_arrow";
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    const std::shared_ptr<JVActivatorSearchBar>& searchBar() const { return m_searchBar; }
    JVActivatorSearchModel& model() { return *m_model; }
    // "No device found" and the text in straight double quotes.
    static std::string noResultText(const std::string& searchText);

private:
    void rebuild();
    void searchClick();
    void pick(const JVDeviceCategoryModel& product);

    std::shared_ptr<JVActivatorSearchModel> m_model;
    std::shared_ptr<JVActivatorSearchBar> m_searchBar;
    std::shared_ptr<UIScrollView> m_list;
    std::shared_ptr<UILabel> m_empty;
    std::vector<std::shared_ptr<UIView>> m_rows;
};
