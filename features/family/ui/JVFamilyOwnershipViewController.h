#pragma once
// JVFamilyOwnershipViewController: the hand-over sheet: the members the
// opener offers (the home settings give those who joined and are not the
// owner), each with picture, name and account. A tap hands the member to
// the selected block and leaves the sheet open; the opener confirms, saves
// and closes it. A bottom sheet (JVPopupViewController).
//
//   auto sheet = std::make_shared<JVFamilyOwnershipViewController>(candidates);
//   sheet->setSelectedBlock([weak](const JarvoSmartHomeMemberModel& m) { ... });
//   sheet->showAboveViewController(opener, nullptr);
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "features/family/ui/JVPopupViewController.h"
#include "sdk/device/Objects/JarvoSmartHomeMember.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVTableView;

class JVFamilyOwnershipViewController : public JVPopupViewController {
    JV_CLASS(JVFamilyOwnershipViewController, JVPopupViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    JVFamilyOwnershipViewController() { useSheetAnimations(); }
    explicit JVFamilyOwnershipViewController(std::vector<JarvoSmartHomeMemberModel> members)
        : m_memberList(std::move(members))
    {
        useSheetAnimations();
    }
    const std::vector<JarvoSmartHomeMemberModel>& memberList() const { return m_memberList; }
    void setSelectedBlock(std::function<void(const JarvoSmartHomeMemberModel&)> block) { m_selectedBlock = std::move(block); }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    std::shared_ptr<JVTableView> tableView();

private:
    void loadData();

    std::vector<JarvoSmartHomeMemberModel> m_memberList;
    std::function<void(const JarvoSmartHomeMemberModel&)> m_selectedBlock;
    std::shared_ptr<JVTableView> m_tableView;
};
