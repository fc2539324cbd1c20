#include "features/account/login/JVLoginSelectRegionViewController.h"

#include "features/account/login/JVAgreementAndPrivacyView.h"
#include "features/account/login/JVLoginAlert.h"
#include "features/account/login/JVLoginModuleBiz.h"
#include "features/account/login/JVLoginModuleRequestBiz.h"
#include "features/account/login/JVLoginSelectRegionCell.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVLoginSelectRegionViewController);
JV_INSTANCE_VARIABLES(JVLoginSelectRegionViewController, m_tableView, m_apView)

JVLoginSelectRegionViewController::JVLoginSelectRegionViewController(std::string countryCode, std::string selectServer)
    : m_countryCode(std::move(countryCode))
    , m_selectServer(std::move(selectServer))
{
}

std::string JVLoginSelectRegionViewController::rowText(const JVRegionModel& model)
{
    return JVLoginSelectRegionCell::rowText(model);
}

void JVLoginSelectRegionViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setTitle(jv_localized("login_title_region_select"));
    auto root = view();
    root->setBackgroundColor(JV_HexColor(0xF8F8F8));
    auto me = sharedFromThis<JVLoginSelectRegionViewController>();
    m_tableView = std::make_shared<UITableView>(CGRect::make(0, 0, JV_ScreenWidth(), 100), UITableViewStyle::Grouped);
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableView->setBackgroundColor(JV_HexColor(0xF8F8F8));
    m_tableView->setRowHeight(56);
    // The first region sits 16 points under the bar, apart from it.
    m_tableView->setTableHeaderView(std::make_shared<UIView>(CGRect::make(0, 0, JV_ScreenWidth(), kHeaderHeight)));
    m_tableView->setDataSource(std::static_pointer_cast<UITableViewDataSource>(me));
    m_tableView->setDelegate(std::static_pointer_cast<UITableViewDelegate>(me));
    auto footer = std::make_shared<UIView>();
    footer->setBackgroundColor(UIColor::whiteColor());
    auto line = std::make_shared<UIView>();
    line->setBackgroundColor(JV_HexColor(0xD8D8D8));
    m_apView = JVAgreementAndPrivacyView::make();
    m_apView->setAgree(true);
    root->addSubview(m_tableView);
    root->addSubview(footer);
    footer->addSubview(line);
    footer->addSubview(m_apView);
    m_tableView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(root).offset(JV_NaviBarHeight());
        make.left().right().equalTo(root);
    });
    footer->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().right().bottom().equalTo(root);
        make.top().equalTo(m_tableView->mas_bottom());
    });
    line->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().left().right().equalTo(footer);
        make.height().equalTo(1);
    });
    double bottom = JV_IsNotchScreen() ? -39 : -5;
    m_apView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerX().equalTo(footer);
        make.top().equalTo(footer).offset(5);
        make.bottom().equalTo(footer).offset(bottom);
        make.width().lessThanOrEqualTo(JV_ScreenWidth() - 32);
    });
    loadRegions();
}

void JVLoginSelectRegionViewController::loadRegions()
{
    if (!m_service)
        m_service = std::make_shared<JVLoginModuleRequestBiz>();
    JXProgressUtils::showMessag("", nullptr);
    std::weak_ptr<JVLoginSelectRegionViewController> weak = sharedFromThis<JVLoginSelectRegionViewController>();
    m_service->regionListWithCountryCode(m_countryCode,
        [weak](const std::vector<JVRegionModel>& regions) {
            JXProgressUtils::hideHUDForView(nullptr, true);
            if (auto self = weak.lock()) {
                self->m_dataSource = regions;
                self->m_tableView->reloadData();
            }
        },
        [weak](const NSError& error) {
            JXProgressUtils::hideHUDForView(nullptr, true);
            if (weak.lock())
                JXProgressUtils::showError(error);
        });
}

std::shared_ptr<UITableViewCell> JVLoginSelectRegionViewController::tableView_cellForRowAtIndexPath(UITableView& t,
    const NSIndexPath& ip)
{
    auto cell = std::dynamic_pointer_cast<JVLoginSelectRegionCell>(t.dequeueReusableCellWithIdentifier("CELL"));
    if (!cell) {
        cell = std::make_shared<JVLoginSelectRegionCell>("CELL");
        cell->setAccessibilityIdentifier("area_list");
    }
    const auto& model = m_dataSource.at(std::size_t(ip.row()));
    cell->setModel(model, model.region == m_selectServer);
    return cell;
}

void JVLoginSelectRegionViewController::tableView_didSelectRowAtIndexPath(UITableView&, const NSIndexPath& ip)
{
    selectRow(std::size_t(ip.row()));
}

void JVLoginSelectRegionViewController::selectRow(std::size_t row)
{
    if (row >= m_dataSource.size())
        return;
    JVRegionModel model = m_dataSource[row];
    if (model.region == m_selectServer)
        return;
    if (m_apView->agree()) {
        switchRegion(model);
        return;
    }
    std::weak_ptr<JVLoginSelectRegionViewController> weak = sharedFromThis<JVLoginSelectRegionViewController>();
    JVLoginAlert::show(jv_localized("login_dialog_region_needagree_title"), jv_localized("login_dialog_region_needagree_content"),
        { { jv_localized("action_cancel"), "area_privacy_cancel", nullptr },
            { jv_localized("jv_agree"), "area_privacy_agree", [weak, model] {
                 if (auto self = weak.lock()) {
                     self->m_apView->setAgree(true);
                     self->switchRegion(model);
                 }
             } } });
}

void JVLoginSelectRegionViewController::switchRegion(const JVRegionModel& model)
{
    std::string title = jv_localized(m_isRegister ? "login_dialog_notmatch_title" : "login_dialog_changeregion_title");
    std::string message = jv_localized(m_isRegister ? "login_dialog_notmatch_content" : "login_dialog_changeregion_content");
    std::weak_ptr<JVLoginSelectRegionViewController> weak = sharedFromThis<JVLoginSelectRegionViewController>();
    JVLoginAlert::show(title, message,
        { { jv_localized("action_cancel"), "area_cancel", nullptr },
            { jv_localized("login_dialog_notmatch_sure"), "area_complete", [weak, model] {
                 auto self = weak.lock();
                 if (!self)
                     return;
                 if (self->m_isRegister)
                     if (auto nav = self->navigationController())
                         nav->popViewControllerAnimated(true);
                 JVLoginModuleBiz::setUserRegion(model.region);
                 JVLoginModuleBiz::setUserRegionName(model.name);
                 if (auto delegate = self->m_delegate.lock())
                     delegate->regionDidChanged(model);
             } } });
}
