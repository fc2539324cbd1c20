#pragma once
// JVFamilyJurisdictionViewController: the role sheet: one row per role the
// opener lets the viewer give (administrator, ordinary member, custom
// member; never the owner), the current one marked. The custom row shows
// only when the cloud's switch allows the role. A tap sets selectedRole
// and calls the select block; the opener closes the sheet. A bottom sheet
// (JVPopupViewController): it slides up, and a touch above it closes it.
//
//   auto sheet = std::make_shared<JVFamilyJurisdictionViewController>();
//   sheet->setSelectedRole(role); sheet->setHideAdmin(viewerRole == 1);
//   sheet->setSelectBlock([weak](std::int64_t role) { ... });
//   sheet->reloadJurisdictionData(); sheet->showAboveViewController(opener, nullptr);
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "features/family/ui/JVPopupViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVTableView;
class UILabel;

class JVFamilyJurisdictionViewController : public JVPopupViewController {
    JV_CLASS(JVFamilyJurisdictionViewController, JVPopupViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    JVFamilyJurisdictionViewController() { useSheetAnimations(); }
    std::int64_t selectedRole() const { return m_selectedRole; }
    void setSelectedRole(std::int64_t role) { m_selectedRole = role; }
    void setHideAdmin(bool hide) { m_hideAdmin = hide; }
    void setHideOrdinary(bool hide) { m_hideOrdinary = hide; }
    void setHideCustom(bool hide) { m_hideCustom = hide; }
    // Until the cloud's switch answers, and when it fails, the custom row hides.
    bool iotHidenCustom() const { return m_iotHidenCustom; }
    void setSelectBlock(std::function<void(std::int64_t role)> block) { m_selectBlock = std::move(block); }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void reloadJurisdictionData();
    std::shared_ptr<JVTableView> tableView();
    // The roles of the rows now shown, in order.
    std::vector<std::int64_t> shownRoles() const;

private:
    std::int64_t m_selectedRole { 0 };
    bool m_hideAdmin { false };
    bool m_hideOrdinary { false };
    bool m_hideCustom { false };
    bool m_iotHidenCustom { true };
    std::function<void(std::int64_t)> m_selectBlock;
    std::shared_ptr<JVTableView> m_tableView;
};
