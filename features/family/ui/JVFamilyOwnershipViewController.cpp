/*
 * Fills a bottom sheet with one row for each member given at construction. Loading the view builds
 * the sheet around the lazily made table and then sets up the rows; each layout pass lays the
 * sheet out again. A tap looks the member up by its row index and passes it to the selected block.
 */
#include "features/family/ui/JVFamilyOwnershipViewController.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewMaker.h"

JV_REGISTER_CLASS(JVFamilyOwnershipViewController);
JV_INSTANCE_VARIABLES(JVFamilyOwnershipViewController, m_tableView)

std::shared_ptr<JVTableView> JVFamilyOwnershipViewController::tableView()
{
    // Made on first use, so that a caller asking before the view loads gets the same table the
    // sheet later holds.
    if (!m_tableView) {
        m_tableView = std::make_shared<JVTableView>(CGRect {}, UITableViewStyle::Plain);
        m_tableView->setAccessibilityIdentifier("familyset_transfer_table");
        m_tableView->jv_config_bundle([](JVTableViewMaker& m) { m.cls("member", "JVFamilySettingMemberTableViewCell"); },
            "JVSmartFamilyDefaultUISkin");
    }
    return m_tableView;
}

void JVFamilyOwnershipViewController::viewDidLoad()
{
    JVPopupViewController::viewDidLoad();
    buildSheet(jv_localized("family_transfer_family_owner_to"), tableView());
    loadData();
}

void JVFamilyOwnershipViewController::viewDidLayoutSubviews()
{
    JVPopupViewController::viewDidLayoutSubviews();
    layoutSheet();
}

void JVFamilyOwnershipViewController::loadData()
{
    std::weak_ptr<JVFamilyOwnershipViewController> weak = weakFromThis<JVFamilyOwnershipViewController>();
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        for (std::size_t i = 0; i < m_memberList.size(); ++i) {
            const auto& member = m_memberList[i];
            // The identifier is the same on each row, so a UI test must tell rows apart by
            // position or content.
            m.cell("member").height(72).accessibilityIdentifier("familyset_list").customData(
                Value::dict({ { "iconurl", member.headPic }, { "title", member.name }, { "subTitle", member.userName },
                    { "hideArrow", true }, { "dealStatus", member.dealStatus }, { "rightTitle", "" } }))
                .selectBlock([weak, i](const auto&) {
                    // The block may outlive this controller, hence the weak pointer. A tap without
                    // a selected block does nothing.
                    auto self = weak.lock();
                    if (self && self->m_selectedBlock && i < self->m_memberList.size())
                        self->m_selectedBlock(self->m_memberList[i]);
                });
        }
    });
}
