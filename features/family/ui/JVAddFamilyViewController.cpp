/*
 * Runs the add-home form. The name, place and room list live in members; user actions change them,
 * and loadData rebuilds the table from them, except for name edits, which touch only the save
 * button. Default rooms arrive later from the cloud and are merged with rooms already added.
 * Saving either updates the home whose id was set or adds a new one under a resendable request id,
 * and both paths end in the same result dialog.
 */
#include "features/family/ui/JVAddFamilyViewController.h"

#include "features/family/room/JVRoomProtocol.h"
#include "modulekit/JVModule.h"

#include "features/family/biz/JVFamilyNames.h"
#include "features/family/biz/JVSmartFamilyBiz.h"
#include "features/family/room/JVAddRoomViewController.h"
#include "features/family/ui/JVFamilyScreens.h"
#include "features/family/ui/JVFamilySettingViewController.h"
#include "features/family/ui/JVMapViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/base/api/JVRequestIdScope.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/navigation/JVNavigationBarItemSave.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewMaker.h"
#include "uikit/table/JVTableViewManager.h"
#include "uikit/theme/JVSmartTheme.h"

JV_REGISTER_CLASS(JVAddFamilyViewController);
JV_INSTANCE_VARIABLES(JVAddFamilyViewController, m_tableView)

std::shared_ptr<JVTableView> JVAddFamilyViewController::tableView()
{
    // Built on first use, so it can be asked for before the view loads. It needs shared_from_this,
    // so the controller must already be owned by a shared_ptr. The short names registered here are
    // the ones loadData uses for its rows.
    if (!m_tableView) {
        m_tableView = std::make_shared<JVTableView>(CGRect {}, UITableViewStyle::Grouped);
        m_tableView->setAccessibilityIdentifier("familyadd_table");
        m_tableView->jv_config_bundle([](JVTableViewMaker& m) {
            m.cls("name", "JVAddFamilyNameTableViewCell")
                .cls("room", "JVAddFamilyDefaultRoomTableViewCell")
                .cls("location", "JVAddFamilyLocationTableViewCell")
                .cls("add", "JVFunctionTableViewCell");
        },
            "JVSmartFamilyDefaultUISkin");
        m_tableView->manager()->setDelegate(std::static_pointer_cast<JVAddFamilyViewController>(shared_from_this()));
    }
    return m_tableView;
}

void JVAddFamilyViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JVSmartTheme::sharedInstance()->listBgColor());
    // The home id picks the title here and the kind of save later, so it must be set before the
    // view loads.
    setJv_topBarCenterItem(*this,
        JVNavigationBarItem::centerItem(jv_localized(m_homeId ? "family_improve_family_information" : "add_family")));
    m_saveItem = JVNavigationBarItem_saveItem(jv_localized("save"));
    m_saveItem->setAccessibilityIdentifier("familyset_save");
    m_saveItem->setTarget(shared_from_this());
    // The action receives the controller as its argument and captures nothing, so the item does
    // not keep the controller alive through it.
    m_saveItem->setAction([](NSObject& self, JVNavigationBarItem&) { static_cast<JVAddFamilyViewController&>(self).doneBtnAction(); });
    m_saveItem->setStatus(2);
    setJv_topBarRightItem(*this, m_saveItem);
    view()->addSubview(tableView());
    // The table is filled first, so the name and place rows are usable while the default rooms are
    // still loading.
    loadData();
    getDefaultRoom();
}

void JVAddFamilyViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect bounds = view()->bounds();
    double top = JV_NaviBarHeight();
    // The table fills what the bar leaves: a view 800 high with a bar of 88 gives 712. The lower
    // bound of 0 covers a view shorter than the bar.
    tableView()->setFrame({ 0, top, bounds.size.width, std::max(0.0, bounds.size.height - top) });
}

void JVAddFamilyViewController::tableView_invokeActionWithName_param(UITableView&, const std::string& name,
    const Value& param)
{
    if (name == "ChangeFamilyName")
        setFamilyName(param["text"].stringValue());
}

// Does not rebuild the table, because the edit came from a field still in use. The button may not
// exist yet when the name is set before the view loads.
void JVAddFamilyViewController::setFamilyName(const std::string& name)
{
    m_familyName = name;
    if (m_saveItem) {
        m_saveItem->setStatus(canSave() ? 0 : 2);
        setJv_topBarRightItem(*this, m_saveItem);
    }
}

bool JVAddFamilyViewController::canSave() const
{
    // A name made only of blanks counts as empty. Length is not tested here but in doneBtnAction.
    return !JVFamilyNames::trimmed(m_familyName).empty();
}

// Rebuilds every row from the members, so call it after any change to the place or the rooms. The
// row blocks hold the screen weakly, since the screen owns the table that keeps them.
void JVAddFamilyViewController::loadData()
{
    std::weak_ptr<JVAddFamilyViewController> weak = weakFromThis<JVAddFamilyViewController>();
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        m.section("account").headerHeight(16);
        m.cell("name").height(56).accessibilityIdentifier("familyadd_name")
            .customData(Value::dict({ { "text", m_familyName } }));
        m.cell("location").height(56).accessibilityIdentifier("familyset_location")
            .customData(Value::dict({ { "address", m_location ? m_location->address : std::string() } }))
            .selectBlock([weak](const auto&) {
                if (auto self = weak.lock())
                    self->chooseLocation();
            });
        m.section("roomtips").headerHeight(40).headerTitle(jv_localized("which_room_has_device"));
        // Each row captures its index into m_defaultRooms. That stays correct only because every
        // change to the list is followed by a rebuild.
        for (std::size_t i = 0; i < m_defaultRooms.count(); ++i)
            m.cell("room").height(56).accessibilityIdentifier("familyset_room")
                .customData(Value::dict({ { "name", m_defaultRooms[i]["name"] }, { "sel", m_defaultRooms[i]["sel"].boolValue() } }))
                .selectBlock([weak, i](const auto&) {
                    if (auto self = weak.lock())
                        self->toggleRoom(i);
                });
        m.cell("add").height(56).accessibilityIdentifier("room_add")
            .customData(Value::dict({ { "title", jv_localized("add_other_room") }, { "showLine", true } }))
            .selectBlock([weak](const auto&) {
                if (auto self = weak.lock())
                    self->addOtherRoom();
            });
    });
}

void JVAddFamilyViewController::chooseLocation()
{
    auto picker = std::make_shared<JVMapViewController>();
    std::weak_ptr<JVAddFamilyViewController> weak = weakFromThis<JVAddFamilyViewController>();
    picker->setDoneActionBlock([weak](const std::string& title, double latitude, double longitude) {
        if (auto self = weak.lock())
            self->setLocation(JVMapItem { latitude, longitude, title });
    });
    JVFamilyScreens::push(picker);
}

// An empty location is allowed and makes the row show its placeholder again.
void JVAddFamilyViewController::setLocation(std::optional<JVMapItem> location)
{
    m_location = std::move(location);
    loadData();
}

void JVAddFamilyViewController::getDefaultRoom()
{
    std::weak_ptr<JVAddFamilyViewController> weak = weakFromThis<JVAddFamilyViewController>();
    JXProgressUtils::showMessag(jv_localized("loading"), nullptr);
    JVSmartFamilyBiz::sharedInstance()->getDefaultRoomInfoWithSuccess(
        [weak](const Value& list) {
            // The progress view belongs to the key window and not to this screen, so it is removed
            // even when the screen is already gone.
            JVProgressHUD::hideHUDForKeyWindow();
            auto self = weak.lock();
            if (!self)
                return;
            // Rooms the user added while the request ran are kept and placed after the cloud's: a
            // reply of A, B with an own room C gives A, B, C.
            Value own = self->m_defaultRooms;
            self->m_defaultRooms = Value::array();
            for (const auto& entry : list.arrayValue())
                self->m_defaultRooms.append(entry);
            for (const auto& entry : own.arrayValue())
                self->m_defaultRooms.append(entry);
            Value scratch = self->m_defaultRooms;
            // The index passed is one past the last entry, so no room is toggled and the call just
            // collects the names already ticked.
            self->m_rooms = JVSmartFamilyBiz::selectDefaultRoomSel(scratch.count(), scratch);
            self->loadData();
        },
        [weak](const NSError& error) {
            JVProgressHUD::hideHUDForKeyWindow();
            if (weak.lock())
                JXProgressUtils::showError(error);
        });
}

void JVAddFamilyViewController::toggleRoom(std::size_t index)
{
    // The shared helper works on the list itself and returns the chosen names, so the ticks shown
    // and the names sent come from one step.
    m_rooms = JVSmartFamilyBiz::selectDefaultRoomSel(index, m_defaultRooms);
    loadData();
}

void JVAddFamilyViewController::addOtherRoom()
{
    auto rooms = JVModule::serviceOfProtocol<JVRoomProtocol>();
    if (!rooms)
        return;
    std::weak_ptr<JVAddFamilyViewController> weak = weakFromThis<JVAddFamilyViewController>();
    // True selects the new-home mode: the home has no id yet, so the page returns the name instead
    // of adding the room itself.
    JVFamilyScreens::push(rooms->getAddRoomViewController_addNewRoomBlock(true, [weak](const std::string& name) {
        if (auto self = weak.lock())
            self->addRoomNamed(name);
    }));
}

void JVAddFamilyViewController::addRoomNamed(const std::string& name)
{
    // A new room starts ticked, so its name must also go into m_rooms to keep the list of names in
    // step with the ticks.
    m_defaultRooms.append(Value::dict({ { "name", name }, { "sel", 1 } }));
    m_rooms.push_back(name);
    loadData();
}

void JVAddFamilyViewController::doneBtnAction()
{
    // The save button only guards against a blank name, so a name that is too long is caught here,
    // as code 2. The value returned is what gets sent, not the raw text.
    auto name = JVFamilyNames::checked(m_familyName);
    if (!name)
        return JXProgressUtils::showError(jv_localized(
            name.error().code() == 2 ? "family_name_too_long" : "family_name_not_empty"));
    if (m_saving)
        return;
    JXProgressUtils::showMessag(jv_localized("loading"), nullptr);
    // A strong reference, so the screen lives until the answer comes and can record it even if the
    // user has left.
    auto self = sharedFromThis<JVAddFamilyViewController>();
    auto failed = [self](const NSError& error) {
        self->m_saving = false;
        JVProgressHUD::hideHUDForKeyWindow();
        // No answer came: the home may still be made, so the name stays and
        // Save sends the same add again, which the cloud answers once.
        if (!self->m_homeId && self->m_addHome.lostAnswer(error))
            return JXProgressUtils::showError(jv_localized("jv_outcome_not_known_save_again"));
        JXProgressUtils::showErrorWithAlertVC(error);
    };
    auto biz = JVSmartFamilyBiz::sharedInstance();
    // Without a place: no name and (0, 0).
    JVMapItem place = m_location.value_or(JVMapItem {});
    // A nonzero id means the home already exists and is completed; zero means a new one is added.
    if (m_homeId) {
        std::int64_t homeId = m_homeId;
        biz->updateFamilyWithHomeId(homeId, *name, place.address, place.latitude, place.longitude, m_rooms,
            [self, homeId] {
                JVProgressHUD::hideHUDForKeyWindow();
                self->showResult(jv_localized("jv_update_family_info"), homeId, false);
            },
            failed);
    } else {
        // Describes the whole add in one string: name "Home", place "Park", (1.5, 2) and room
        // "Kitchen" give Home, Park, 1.500000,2.000000 and Kitchen on separate lines. Changing any
        // part, even the order of rooms, makes it a different add.
        std::string what = *name + '\n' + place.address + '\n' + std::to_string(place.latitude) + ','
            + std::to_string(place.longitude);
        for (const auto& room : m_rooms)
            what += '\n' + room;
        m_saving = true;
        // The scope must stay alive across the call below, so that the request is made under this
        // id.
        JVRequestIdScope sameAdd(m_addHome.requestIdFor(what));
        biz->addHomeWithName(*name, place.address, m_rooms, place.latitude, place.longitude,
            [self](std::int64_t homeId) {
                self->m_saving = false;
                // The outcome is now known, so a later add is no longer treated as a repeat of
                // this one.
                self->m_addHome.answered();
                JVProgressHUD::hideHUDForKeyWindow();
                self->showResult(jv_localized("family_create_suc"), homeId, true);
            },
            failed);
    }
}

// Shows the closing dialog. The notification is held back in tell until the user picks an action,
// and its kind depends on whether the home was created or updated.
void JVAddFamilyViewController::showResult(const std::string& title, std::int64_t homeId, bool created)
{
    auto tell = [created] {
        auto biz = JVSmartFamilyBiz::sharedInstance();
        if (created)
            biz->postNotificationFinishAddHome();
        else
            biz->postNotificationUpdateDefaultHome();
    };
    auto alert = JVAlertView::initSimpleAlertWithTitle(title, "", JVAlertViewStyle::Alert);
    auto self = sharedFromThis<JVAddFamilyViewController>();
    auto check = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("check_family"), UIColor::blackColor(),
        UIFont::systemFontOfSize(16), [self, homeId, tell] {
            auto nav = self->navigationController();
            if (nav) {
                // Swaps this screen for the settings screen in one step: a stack of Homes, Add
                // becomes Homes, Settings, so going back does not return to the finished form.
                std::vector<std::shared_ptr<UIViewController>> stack;
                bool replaced = false;
                for (const auto& controller : nav->viewControllers()) {
                    if (!replaced && controller.get() == self.get()) {
                        replaced = true;
                        continue;
                    }
                    stack.push_back(controller);
                }
                auto settings = std::make_shared<JVFamilySettingViewController>();
                settings->setHomeId(homeId);
                stack.push_back(settings);
                nav->setViewControllers(stack, true);
            }
            // Sent even without a navigation controller, so listeners learn of the change although
            // no settings screen opens.
            tell();
        });
    check->setAccessibilityIdentifier("dialog_cancel");
    auto finish = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("finish"), UIColor::blackColor(),
        UIFont::systemFontOfSize(16), [self, tell] {
            auto nav = self->navigationController();
            // Dismisses the whole navigation stack when there is one, otherwise just this screen.
            // Listeners are told only once the dismissal has finished.
            auto presented = nav ? std::static_pointer_cast<UIViewController>(nav) : std::static_pointer_cast<UIViewController>(self);
            presented->dismissViewControllerAnimated(true, tell);
        });
    finish->setAccessibilityIdentifier("dialog_confirm");
    alert->addAlertActions({ check, finish });
    alert->show();
}
