#include "features/devicedetail/share/JVDeviceShareScreens.h"

#include <algorithm>

#include "features/devicedetail/ui/JVDeviceDetailCells.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "foundation/domains/JVDomainQueryProtocol.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Objects/JarvoSmartHomeDeviceShare.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/core/alert/JVAlertViewTextField.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewMaker.h"

JV_REGISTER_ABSTRACT_CLASS(JVShareTableScreen);
JV_REGISTER_CLASS(JVSingleDeviceShareViewController);
JV_REGISTER_CLASS(JVSHAddShareUserViewController);
JV_REGISTER_CLASS(JVSHReceiveShareViewController);
JV_REGISTER_CLASS(JVSHReceiveShareDetailViewController);
JV_REGISTER_CLASS(JVJXShareHelpViewController);

namespace {

std::shared_ptr<JVAlertAction> alertAction(const std::string& key, const char* identifier, bool bold, std::function<void()> run)
{
    auto a = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized(key), UIColor::blackColor(),
        bold ? UIFont::boldSystemFontOfSize(16) : UIFont::systemFontOfSize(16), std::move(run));
    a->setAccessibilityIdentifier(identifier);
    return a;
}

// Asks before `run`; the confirm button is "Confirm".
void confirm(const std::string& titleKey, std::function<void()> run)
{
    JVAlertView::showAlertViewWithTitle_message_contentView_style_buttonTitles_cancelButtonTitle_actionHandler(
        jv_localized(titleKey), "", nullptr, JVAlertViewStyle::Alert, { jv_localized("Confirm") }, jv_localized("cancel"),
        [run](const JVAlertView::Ptr&, long index) {
            if (index == 1)
                run();
        });
}

std::string nameOf(const JarvoSmartShareMemberModel& member)
{
    return member.nickName.empty() ? member.userName : member.nickName;
}

} // namespace

// ---- the common table screen -----------------------------------------------

std::shared_ptr<JVTableView> JVShareTableScreen::tableView()
{
    if (!m_tableView) {
        m_tableView = std::make_shared<JVTableView>(CGRect {}, UITableViewStyle::Grouped);
        m_tableView->jv_config_bundle([](JVTableViewMaker& m) {
            m.cls("item", JVDeviceDetailItemCell::kClassName).cls("button", JVDeviceDetailFooterCell::kClassName);
        },
            "JVDeviceShareModule");
    }
    return m_tableView;
}

void JVShareTableScreen::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized(titleKey())));
    m_share = std::make_shared<JarvoSmartHomeDeviceShare>();
    view()->addSubview(tableView());
}

void JVShareTableScreen::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect bounds = view()->bounds();
    double top = JV_NaviBarHeight();
    tableView()->setFrame({ 0, top, bounds.size.width, std::max(0.0, bounds.size.height - top) });
}

// ---- who a device or group is shared with ----------------------------------

void JVSingleDeviceShareViewController::viewDidLoad()
{
    JVShareTableScreen::viewDidLoad();
    // A device's page closes with "Done"; a group's keeps the usual back item.
    if (m_groupId.empty()) {
        auto done = JVNavigationBarItem::itemWithTitle(jv_localized("finish"));
        done->setAccessibilityIdentifier("share_done");
        setJv_topBarBackItem(*this, done);
    }
}

void JVSingleDeviceShareViewController::viewWillAppear(bool animated)
{
    JVShareTableScreen::viewWillAppear(animated);
    loadMembers();
}

void JVSingleDeviceShareViewController::loadMembers()
{
    std::weak_ptr<JVSingleDeviceShareViewController> weak = weakFromThis<JVSingleDeviceShareViewController>();
    auto done = [weak](const std::vector<JarvoSmartShareMemberModel>& members) {
        if (auto self = weak.lock()) {
            self->m_members = members;
            self->m_loaded = true;
            self->reload();
        }
    };
    auto failed = [weak](const NSError& e) {
        if (auto self = weak.lock()) {
            self->m_loaded = true;
            JXProgressUtils::showError(e);
        }
    };
    if (m_groupId.empty())
        share()->getDeviceShareMemberListWithDevId(m_devId, done, failed);
    else
        share()->getGroupShareMemberListWithGroupId(m_groupId, done, failed);
}

void JVSingleDeviceShareViewController::reload()
{
    std::weak_ptr<JVSingleDeviceShareViewController> weak = weakFromThis<JVSingleDeviceShareViewController>();
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        // The empty list says so in its header, which then needs a line's room.
        m.section("members").headerHeight(m_members.empty() ? 44 : 16).headerTitle(m_members.empty() ? jv_localized("jv_share_nobody") : "");
        for (std::size_t i = 0; i < m_members.size(); ++i) {
            const auto member = m_members[i];
            m.cell("item").height(56).accessibilityIdentifier("share_member_" + std::to_string(i))
                .customData(Value::dict({ { "name", nameOf(member) }, { "detail", member.userName }, { "hideArrow", true } }))
                .selectBlock([weak, member](const auto&) {
                    if (auto self = weak.lock())
                        self->removeMember(member);
                });
        }
        m.section("add").headerHeight(24);
        m.cell("button").height(48).accessibilityIdentifier("share_add")
            .customData(Value::dict({ { "title", jv_localized("new_share") } }))
            .selectBlock([weak](const auto&) {
                if (auto self = weak.lock())
                    self->addShare();
            });
    });
}

void JVSingleDeviceShareViewController::removeMember(const JarvoSmartShareMemberModel& member)
{
    std::weak_ptr<JVSingleDeviceShareViewController> weak = weakFromThis<JVSingleDeviceShareViewController>();
    confirm("jv_share_confirm_stop", [weak, member] {
        auto self = weak.lock();
        if (!self || self->m_removing)
            return;
        self->m_removing = true;
        auto done = [weak, id = member.memberId] {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_removing = false;
            std::erase_if(self->m_members, [id](const auto& m) { return m.memberId == id; });
            if (self->m_members.empty())
                self->loadMembers();
            else
                self->reload();
        };
        auto failed = [weak](const NSError& e) {
            if (auto self = weak.lock())
                self->m_removing = false;
            JXProgressUtils::showError(e);
        };
        if (self->m_groupId.empty())
            self->share()->removeDeviceShareWithMemberId(member.memberId, self->m_devId, done, failed);
        else
            self->share()->removeGroupShareWithRelationId(member.memberId, self->m_groupId, done, failed);
    });
}

void JVSingleDeviceShareViewController::addShare()
{
    auto nav = navigationController();
    if (!nav)
        return;
    auto add = std::make_shared<JVSHAddShareUserViewController>();
    add->setIsSingleDeviceShare(true);
    if (m_groupId.empty()) {
        add->setType(1);
        add->setDevIds({ m_devId });
    } else {
        add->setType(0);
        add->setGroupIds({ m_groupId });
    }
    add->setHomeId(JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId());
    nav->pushViewController(add, true);
}

// ---- adding an account -----------------------------------------------------

std::string JVSHAddShareUserViewController::trimmed(const std::string& text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t first = 0, last = text.size();
    while (first < last && blank(text[first]))
        ++first;
    while (last > first && blank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

void JVSHAddShareUserViewController::viewDidLoad()
{
    JVShareTableScreen::viewDidLoad();
    auto finish = JVNavigationBarItem::itemWithTitle(jv_localized("finish"));
    finish->setAccessibilityIdentifier("share_finish");
    finish->setTarget(shared_from_this());
    finish->setAction([](NSObject& self, JVNavigationBarItem&) { static_cast<JVSHAddShareUserViewController&>(self).rightBtnAction(); });
    setJv_topBarRightItem(*this, finish);
    if (m_countryCode.empty())
        if (auto user = JarvoUser::sharedInstance())
            m_countryCode = user->phoneCode();
    auto code = UIButton::buttonWithType(UIButtonType::Custom);
    code->setTitle("+" + m_countryCode, UIControlStateNormal);
    code->setTitleColor(JV_HexColor(0x22242C), UIControlStateNormal);
    code->setAccessibilityIdentifier("share_country");
    code->setFrame(CGRect::make(16, JV_NaviBarHeight() + 24, 64, 48));
    std::weak_ptr<JVSHAddShareUserViewController> weak = weakFromThis<JVSHAddShareUserViewController>();
    code->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->countryClick();
    }, UIControlEventTouchUpInside);
    auto field = std::make_shared<UITextField>();
    field->setPlaceholder(jv_localized("jv_share_account_placeholder"));
    field->setAccessibilityIdentifier("share_account");
    field->setFrame(CGRect::make(88, JV_NaviBarHeight() + 24, 271, 48));
    view()->addSubview(code);
    view()->addSubview(field);
}

void JVSHAddShareUserViewController::countryClick()
{
    auto nav = navigationController();
    if (!nav)
        return;
    auto picker = std::make_shared<JXSelectCountryViewController>();
    picker->setDelegate(std::dynamic_pointer_cast<ATSelectCountryDelegate>(shared_from_this()));
    nav->pushViewController(picker, true);
}

void JVSHAddShareUserViewController::didSelectCountry_model(JXSelectCountryViewController& picker, const JXCountryModel& model)
{
    if (!model.countryCode.empty()) {
        m_countryCode = model.countryCode;
        if (auto code = std::dynamic_pointer_cast<UIButton>(view()->viewWithAccessibilityIdentifier("share_country")))
            code->setTitle("+" + m_countryCode, UIControlStateNormal);
    }
    if (auto nav = picker.navigationController())
        nav->popViewControllerAnimated(true);
}

void JVSHAddShareUserViewController::setAccountText(const std::string& text)
{
    if (auto field = std::dynamic_pointer_cast<UITextField>(view()->viewWithAccessibilityIdentifier("share_account")))
        field->setText(text);
}

void JVSHAddShareUserViewController::rightBtnAction()
{
    if (m_inFlight)
        return;
    auto field = std::dynamic_pointer_cast<UITextField>(view()->viewWithAccessibilityIdentifier("share_account"));
    m_account = trimmed(field ? field->text() : "");
    if (m_account.empty()) {
        JXProgressUtils::showError(jv_localized("username_phone_is_null"));
        return;
    }
    m_inFlight = true;
    std::weak_ptr<JVSHAddShareUserViewController> weak = weakFromThis<JVSHAddShareUserViewController>();
    auto failed = [weak](const NSError& e) {
        auto self = weak.lock();
        if (!self)
            return;
        self->m_inFlight = false;
        if (e.stringCode() == "USER_DIFFIENT_COUNTRY_URL")
            self->remindAlertWithError(e);
        else
            JXProgressUtils::showError(e);
    };
    auto succeeded = [weak] {
        if (auto self = weak.lock())
            self->done();
    };
    if (!m_single)
        share()->addShareWithHomeId(m_homeId, m_countryCode, m_account, m_devIds,
            [succeeded](const auto&) { succeeded(); }, failed);
    else if (m_type != 0 && !m_devIds.empty())
        share()->addDeviceShareWithHomeId(m_homeId, m_countryCode, m_account, m_devIds.front(),
            [succeeded](const auto&) { succeeded(); }, failed);
    else if (m_type == 0 && !m_groupIds.empty())
        share()->addGroupShareToMemberWithHomeId(m_homeId, m_countryCode, m_account, m_groupIds.front(),
            [succeeded](const auto&) { succeeded(); }, failed);
    else
        m_inFlight = false;
}

void JVSHAddShareUserViewController::done()
{
    m_inFlight = false;
    auto nav = navigationController();
    if (!nav)
        return;
    if (m_single)
        nav->popViewControllerAnimated(true);
    else
        nav->dismissViewControllerAnimated(true);
}

void JVSHAddShareUserViewController::remindAlertWithError(const NSError& error)
{
    auto alert = JVAlertView::initSimpleAlertWithTitle(error.message(), "", JVAlertViewStyle::Alert);
    alert->addAlertAction(alertAction("got_it", "got_it", false, [] {}));
    std::string account = m_account;
    std::string devId = m_devIds.empty() ? (m_groupIds.empty() ? "" : m_groupIds.front()) : m_devIds.front();
    alert->addAlertAction(alertAction("contact", "contact", true, [account, devId] {
        auto domains = JVModule::serviceOfProtocol<JVDomainQueryProtocol>();
        if (!domains)
            return;
        std::string message = jv_localized("not_share_device_to_user");
        if (auto at = message.find("%@"); at != std::string::npos)
            message.replace(at, 2, account);
        domains->gotoWebViewWithBizCode("help_center", std::string("categorie"), "",
            Value::dict({ { "hdMsg", message }, { "hdId", devId }, { "hdType", "2" } }), std::nullopt, [] {},
            [](const NSError&) {});
    }));
    alert->show();
}

// ---- what others share with me ---------------------------------------------

void JVSHReceiveShareViewController::viewWillAppear(bool animated)
{
    JVShareTableScreen::viewWillAppear(animated);
    loadSharers();
}

void JVSHReceiveShareViewController::loadSharers()
{
    std::weak_ptr<JVSHReceiveShareViewController> weak = weakFromThis<JVSHReceiveShareViewController>();
    share()->getReceiveMemberListWithSuccess(
        [weak](const std::vector<JarvoSmartShareMemberModel>& sharers) {
            if (auto self = weak.lock()) {
                self->m_sharers = sharers;
                self->m_loaded = true;
                self->reload();
            }
        },
        [weak](const NSError& e) {
            if (auto self = weak.lock())
                self->m_loaded = true;
            JXProgressUtils::showError(e);
        });
}

void JVSHReceiveShareViewController::reload()
{
    std::weak_ptr<JVSHReceiveShareViewController> weak = weakFromThis<JVSHReceiveShareViewController>();
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        m.section("sharers").headerHeight(m_sharers.empty() ? 44 : 16).headerTitle(m_sharers.empty() ? jv_localized("jv_share_nothing_received") : "");
        for (std::size_t i = 0; i < m_sharers.size(); ++i) {
            const auto sharer = m_sharers[i];
            m.cell("item").height(56).accessibilityIdentifier("received_" + std::to_string(i))
                .customData(Value::dict({ { "name", nameOf(sharer) }, { "detail", sharer.userName } }))
                .selectBlock([weak, id = sharer.memberId](const auto&) {
                    auto self = weak.lock();
                    auto nav = self ? self->navigationController() : nullptr;
                    if (!nav)
                        return;
                    auto detail = std::make_shared<JVSHReceiveShareDetailViewController>();
                    detail->setMemberId(id);
                    nav->pushViewController(detail, true);
                });
        }
    });
}

void JVSHReceiveShareViewController::removeSharer(const JarvoSmartShareMemberModel& sharer)
{
    std::weak_ptr<JVSHReceiveShareViewController> weak = weakFromThis<JVSHReceiveShareViewController>();
    confirm("jv_share_confirm_stop", [weak, sharer] {
        auto self = weak.lock();
        if (!self || self->m_removing)
            return;
        self->m_removing = true;
        self->share()->removeReceiveShareMemberWithMemberId(sharer.memberId,
            [weak, id = sharer.memberId] {
                if (auto self = weak.lock()) {
                    self->m_removing = false;
                    std::erase_if(self->m_sharers, [id](const auto& s) { return s.memberId == id; });
                    self->reload();
                }
            },
            [weak](const NSError& e) {
                if (auto self = weak.lock())
                    self->m_removing = false;
                JXProgressUtils::showError(e);
            });
    });
}

// ---- one sharer: its devices and my remark ---------------------------------

void JVSHReceiveShareDetailViewController::viewDidLoad()
{
    JVShareTableScreen::viewDidLoad();
    loadDetail();
}

void JVSHReceiveShareDetailViewController::loadDetail()
{
    std::weak_ptr<JVSHReceiveShareDetailViewController> weak = weakFromThis<JVSHReceiveShareDetailViewController>();
    share()->getReceiveMemberDetailWithMemberId(m_memberId,
        [weak](const JarvoSmartReceiveMemberDetailModel& detail) {
            if (auto self = weak.lock()) {
                self->m_detail = detail;
                self->reload();
            }
        },
        [](const NSError& e) { JXProgressUtils::showError(e); });
}

void JVSHReceiveShareDetailViewController::reload()
{
    if (!m_detail)
        return;
    std::weak_ptr<JVSHReceiveShareDetailViewController> weak = weakFromThis<JVSHReceiveShareDetailViewController>();
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        m.section("who").headerHeight(16);
        m.cell("item").height(56).accessibilityIdentifier("received_account")
            .customData(Value::dict({ { "name", jv_localized("jv_share_account") }, { "detail", m_detail->mobile }, { "hideArrow", true } }));
        m.cell("item").height(56).accessibilityIdentifier("received_remark")
            .customData(Value::dict({ { "name", jv_localized("jv_share_edit_alias") },
                { "detail", m_detail->remarkName.empty() ? m_detail->name : m_detail->remarkName } }))
            .selectBlock([weak](const auto&) {
                if (auto self = weak.lock())
                    self->editRemark();
            });
        m.section("devices").headerHeight(44).headerTitle(jv_localized("jv_share_devices"));
        for (std::size_t i = 0; i < m_detail->devices.size(); ++i) {
            const auto device = m_detail->devices[i];
            m.cell("item").height(56).accessibilityIdentifier("received_device_" + std::to_string(i))
                .customData(Value::dict({ { "name", device.name }, { "detail", device.roomName }, { "hideArrow", true } }))
                .selectBlock([weak, device](const auto&) {
                    if (auto self = weak.lock())
                        self->giveBack(device);
                });
        }
    });
}

void JVSHReceiveShareDetailViewController::giveBack(const JarvoSmartShareDeviceModel& device)
{
    std::weak_ptr<JVSHReceiveShareDetailViewController> weak = weakFromThis<JVSHReceiveShareDetailViewController>();
    confirm("device_confirm_removeshare", [weak, device] {
        auto self = weak.lock();
        if (!self || self->m_busy)
            return;
        self->m_busy = true;
        self->share()->removeReceiveDeviceShareWithDevId(device.devId,
            [weak, id = device.devId] {
                auto self = weak.lock();
                if (!self)
                    return;
                self->m_busy = false;
                if (self->m_detail)
                    std::erase_if(self->m_detail->devices, [&](const auto& d) { return d.devId == id; });
                self->reload();
            },
            [weak](const NSError& e) {
                if (auto self = weak.lock())
                    self->m_busy = false;
                JXProgressUtils::showError(e);
            });
    });
}

void JVSHReceiveShareDetailViewController::editRemark()
{
    std::string current = m_detail ? m_detail->remarkName : "";
    auto field = std::make_shared<std::weak_ptr<JVAlertViewTextField>>();
    auto alert = JVAlertView::initWithTextFieldAndTitle(jv_localized("jv_share_edit_alias"), "", 1,
        [field, current](const std::shared_ptr<JVAlertViewTextField>& textField, std::size_t) {
            *field = textField;
            textField->setText(current);
            textField->setAccessibilityIdentifier("received_remark_field");
        },
        {}, "", nullptr);
    alert->addAlertAction(alertAction("cancel", "remark_cancel", false, [] {}));
    std::weak_ptr<JVSHReceiveShareDetailViewController> weak = weakFromThis<JVSHReceiveShareDetailViewController>();
    alert->addAlertAction(alertAction("Confirm", "remark_confirm", true, [weak, field] {
        auto textField = field->lock();
        if (auto self = weak.lock(); self && textField)
            self->rename(JVSHAddShareUserViewController::trimmed(textField->text()));
    }));
    alert->show();
}

void JVSHReceiveShareDetailViewController::rename(const std::string& remark)
{
    if (m_busy)
        return;
    m_busy = true;
    std::weak_ptr<JVSHReceiveShareDetailViewController> weak = weakFromThis<JVSHReceiveShareDetailViewController>();
    share()->renameReceiveShareMemberNameWithMemberId(m_memberId, remark,
        [weak, remark] {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_busy = false;
            if (self->m_detail)
                self->m_detail->remarkName = remark;
            self->reload();
        },
        [weak](const NSError& e) {
            if (auto self = weak.lock())
                self->m_busy = false;
            JXProgressUtils::showError(e);
        });
}

// ---- why a device cannot be shared here ------------------------------------

void JVJXShareHelpViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("jv_share_help_title")));
    auto text = std::make_shared<UILabel>();
    text->setNumberOfLines(0);
    text->setFont(UIFont::systemFontOfSize(15));
    text->setTextColor(JV_HexColor(0x22242C));
    text->setText(jv_localized("jv_share_help_text"));
    text->setAccessibilityIdentifier("share_help_text");
    text->setFrame(CGRect::make(16, JV_NaviBarHeight() + 16, 343, 200));
    view()->addSubview(text);
}
