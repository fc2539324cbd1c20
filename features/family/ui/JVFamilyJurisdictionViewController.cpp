/*
 * Fills a bottom sheet with a table of roles. shownRoles filters a fixed list by the opener's hide
 * flags and the cloud's switch, and reloadJurisdictionData rebuilds the table from the result.
 * Loading the view draws the rows at once, then again when the switch request answers. A tap
 * stores the role and passes it to the select block; it neither redraws nor closes the sheet.
 */
#include "features/family/ui/JVFamilyJurisdictionViewController.h"

#include <algorithm>

#include "features/family/biz/JVSmartFamilyBiz.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewMaker.h"

JV_REGISTER_CLASS(JVFamilyJurisdictionViewController);
JV_INSTANCE_VARIABLES(JVFamilyJurisdictionViewController, m_tableView)

namespace {

// title and explanation are localization keys, looked up at each reload.
struct RoleRow {
    std::int64_t role;
    const char* title;
    const char* explanation;
};

// This order is the order on screen. A row added here shows unconditionally unless shownRoles gets
// a rule to hide it.
constexpr RoleRow kRows[] = {
    { JVSmartFamilyBiz::kAdmin, "jv_manager", "family_member_jurisdiction_manager_sub" },
    { JVSmartFamilyBiz::kMember, "family_ordinary_member", "family_member_jurisdiction_normal_sub" },
    { JVSmartFamilyBiz::kCustom, "family_member_jurisdiction_custom", "family_member_jurisdiction_custom_sub" },
};

} // namespace

std::shared_ptr<JVTableView> JVFamilyJurisdictionViewController::tableView()
{
    // Made on first use, because an opener may reload the rows before the view loads; both paths
    // then fill the same table.
    if (!m_tableView) {
        m_tableView = std::make_shared<JVTableView>(CGRect {}, UITableViewStyle::Plain);
        m_tableView->setAccessibilityIdentifier("member_role_table");
        m_tableView->setBackgroundColor(JV_HexColor(0xFFFFFF));
        m_tableView->jv_config_bundle([](JVTableViewMaker& m) { m.cls("jurisdiction", "JVFamilyJurisdictionInfoTableCell"); },
            "JVSmartFamilyDefaultUISkin");
    }
    return m_tableView;
}

void JVFamilyJurisdictionViewController::viewDidLoad()
{
    JVPopupViewController::viewDidLoad();
    buildSheet(jv_localized("family_role_setting"), tableView());
    reloadJurisdictionData();
    std::weak_ptr<JVFamilyJurisdictionViewController> weak = weakFromThis<JVFamilyJurisdictionViewController>();
    JVSmartFamilyBiz::sharedInstance()->getFamilyCustomRoleStatusWithSuccess(
        [weak](bool allowed) {
            // The request can outlive the sheet, so its callbacks hold it weakly and do nothing
            // once it is gone.
            if (auto self = weak.lock()) {
                self->m_iotHidenCustom = !allowed;
                self->reloadJurisdictionData();
            }
        },
        [weak](const NSError&) {
            if (auto self = weak.lock())
                self->reloadJurisdictionData();
        });
}

void JVFamilyJurisdictionViewController::viewDidLayoutSubviews()
{
    JVPopupViewController::viewDidLayoutSubviews();
    layoutSheet();
}

std::vector<std::int64_t> JVFamilyJurisdictionViewController::shownRoles() const
{
    std::vector<std::int64_t> roles;
    for (const auto& row : kRows) {
        // With m_hideAdmin set and the switch still unanswered, the first and third tests match
        // and only kMember is left.
        if ((row.role == JVSmartFamilyBiz::kAdmin && m_hideAdmin) || (row.role == JVSmartFamilyBiz::kMember && m_hideOrdinary)
            || (row.role == JVSmartFamilyBiz::kCustom && (m_hideCustom || m_iotHidenCustom)))
            continue;
        roles.push_back(row.role);
    }
    return roles;
}

void JVFamilyJurisdictionViewController::reloadJurisdictionData()
{
    auto roles = shownRoles();
    std::weak_ptr<JVFamilyJurisdictionViewController> weak = weakFromThis<JVFamilyJurisdictionViewController>();
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        m.section("default").headerHeight(0);
        for (const auto& row : kRows) {
            if (std::find(roles.begin(), roles.end(), row.role) == roles.end())
                continue;
            std::int64_t role = row.role;
            m.cell("jurisdiction").height(72).accessibilityIdentifier(std::string("member_role_") + std::to_string(role))
                .customData(Value::dict({ { "title", jv_localized(row.title) }, { "subTitle", jv_localized(row.explanation) },
                    { "checked", m_selectedRole == role } }))
                .selectBlock([weak, role](const auto&) {
                    auto self = weak.lock();
                    if (!self)
                        return;
                    // The mark stays on the old row until the next reload, as "checked" was worked
                    // out when the rows were built.
                    self->m_selectedRole = role;
                    // Calls a copy, so the block outlives a call that replaces or clears
                    // m_selectBlock.
                    if (auto block = self->m_selectBlock)
                        block(role);
                });
        }
    });
}
