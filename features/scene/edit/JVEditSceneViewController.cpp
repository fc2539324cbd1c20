#include "features/scene/edit/JVEditSceneViewController.h"

#include "features/scene/edit/JVSceneEditManagerHelper.h"
#include "features/scene/edit/JVSceneActionDeviceTableViewCell.h"
#include "features/scene/edit/JVSceneActionTableViewCells.h"
#include "features/scene/edit/JVSceneConditionTableViewCells.h"
#include "features/scene/edit/JVSceneSectionFrameCells.h"
#include "features/scene/edit/JVSceneSectionHeadCells.h"
#include "features/scene/edit/JVSceneSettingCells.h"
#include "features/scene/edit/JVSceneStyleTableViewCell.h"
#include "features/scene/edit/JVSceneAddActionUtil.h"
#include "features/scene/edit/JVSceneEditEvents.h"
#include "features/scene/edit/JVSceneStyleDataSource.h"
#include "sdk/scene/Model/JarvoSmartSceneConditionFactory.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "features/scene/edit/JVSceneAddItemTypeListAlert.h"
#include "modulekit/theme/JVTheme.h"
#include "modulekit/transition/JVSceneTransitionAnimation.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "platform/uikit/controls/UIImageView.h"


#include "features/scene/edit/JVSceneEditManager.h"
#include "features/scene/condition/JVSceneConditionRoutes.h"
#include "features/scene/condition/JVSelConditionViewController.h"
#include "features/scene/condition/JVSelectFaceViewController.h"
#include "features/scene/condition/JVSelectLockMemberViewController.h"
#include "features/scene/action/JVSceneActionPickers.h"
#include "features/scene/action/JVSmartSceneUtil.h"
#include "features/scene/condition/JVConditionSelectDPViewController.h"
#include "features/scene/edit/JVSceneDeleteTableViewCell.h"
#include "features/scene/edit/JVSceneEditTableManager.h"
#include "features/scene/list/JVSmartSceneDataSource.h"
#include "features/scene/local/JVLocalSceneSave.h"
#include "features/scene/local/JVSceneLocalSceneDescCell.h"
#include "features/scene/module/JVSmartSceneModuleImpl.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVUsageEvent.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CALayer.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewSectionItem.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/scene/Objects/JarvoSmartScene.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIViewJVFrame.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/controls/JVButton.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/table/JVTableViewManagerDelegate.h"

JV_REGISTER_CLASS(JVEditSceneViewController);
JV_INSTANCE_VARIABLES(JVEditSceneViewController, m_tableView, m_saveBar, m_saveButton)

namespace {

std::shared_ptr<JVSceneEditManager> editorSession() { return JVSceneEditManager::sharedInstance(); }

constexpr double kSaveBarHeight = 69;

// Leaving an unchanged editor: of a panel's scene or of the scene tab's, then the way back.
constexpr const char* kEventLeftPanelScene = "JV_EVENT_10000107";
constexpr const char* kEventLeftScene = "JV_EVENT_10000119";
constexpr const char* kEventBackFromAddCondition = "JV_EVENT_SCENE_BACK_FROM_ADDCONDITION";
// The editor's rows by key, resolved to their classes by name as the
// table makes them.
constexpr std::pair<const char*, const char*> kRowClasses[] = {
    { "scene_header", "JVSceneDetailHeaderTableViewCell" },
    { "action_head", "JVSceneAddActionTableViewCell" },
    { "action_device", "JVSceneActionDeviceTableViewCell" },
    { "action_notify", "JVSceneNotifyActionTableViewCell" },
    { "action_call", "JVSceneCallActionTableViewCell" },
    { "action_delay", "JVSceneDelayActionTableViewCell" },
    { "action_scene", "JVSceneSceneActionTableViewCell" },
    { "action_empty", "JVSceneEmptyActionTableViewCell" },
    { "action_foot", "JVSceneEndActionTableViewCell" },
    { "condition_head", "JVSceneAddConditionTableViewCell" },
    { "condition_item", "JVSceneDefaultConditionTableViewCell" },
    { "condition_timer", "JVSceneTimerConditionTableViewCell" },
    { "condition_geofence", "JVSceneConditionGeofenceCell" },
    { "scene_delete", "JVSceneDeleteTableViewCell" },
    { "show_home_page", "JVSceneSwitchTableViewCell" },
    { "add_valid_time", "JVSceneValidTimeTableViewCell" },
    { "action_unknown", "JVSceneUnknownActionTableViewCell" },
    { "action_not_support", "JVSceneNotSupportActionTableViewCell" },
    { "scene_style", "JVSceneStyleTableViewCell" },
    { "scene_name", "JVSceneNameTableViewCell" },
    { "condition_manual", "JVSceneManualConditionTableViewCell" },
    { "local_scene_desc", "JVSceneLocalSceneDescCell" },
};

// The key of an action's first row ("" for an action shown in one row).
std::string firstShowKey(const JVSceneEditRow& row)
{
    // Only a device or group action has a row per entry; a notice's entries are notes.
    if (row.kind != JVSceneEditRow::Kind::DeviceAction || !row.action)
        return {};
    const Value& shows = row.action->actionDisplayNew;
    if (shows.isDictionary() && shows.count() > 0)
        return shows.dictionaryValue().begin()->first;
    // Rows the schema named stand for the points themselves.
    if (row.actionShowKey.empty() || !row.action->executorProperty.isDictionary() || row.action->executorProperty.count() == 0)
        return {};
    return row.action->executorProperty.dictionaryValue().begin()->first;
}

} // namespace

// Forwards the session's reports to the screen, which it holds weakly.
class JVEditSceneViewController::Listener : public JVSceneEditObserver {
public:
    explicit Listener(std::weak_ptr<JVEditSceneViewController> screen)
        : m_screen(std::move(screen))
    {
    }
    void sceneEditDidUpdatePreConditions() override { tell("preConditions"); }
    void sceneEditDidUpdateConditions() override { tell("conditions"); }
    void sceneEditDidUpdateActions() override { tell("actions"); }
    void sceneEditDidUpdateProperty(const std::string& key) override { tell(key); }

private:
    void tell(const std::string& what)
    {
        if (auto s = m_screen.lock())
            s->sessionChanged(what);
    }
    std::weak_ptr<JVEditSceneViewController> m_screen;
};

class JVEditSceneViewController::SaverHost : public JVSceneSaver::Host {
public:
    explicit SaverHost(std::weak_ptr<JVEditSceneViewController> screen)
        : m_screen(std::move(screen))
    {
    }
    void saverShowMessage(const std::string& key) override
    {
        JVProgressHUD::showSimpleMessage(jv_localized(key), nullptr);
    }
    void saverShowError(const NSError& error) override { JXProgressUtils::showError(error); }
    void saverWaiting(const std::string& key) override
    {
        if (auto s = m_screen.lock()) {
            JVProgressHUD::hideAllHUDFor(s->view());
            JVProgressHUD::showLightLoadingMessage(jv_localized(key), s->view());
        }
    }
    void saverDone() override
    {
        if (auto s = m_screen.lock())
            JVProgressHUD::hideAllHUDFor(s->view());
    }
    void saverAskEnable(const std::string&, std::function<void(bool)> answer) override
    {
        JVSceneSaver::showEnableAlert(std::move(answer));
    }
    void saverLeave(bool successToast) override
    {
        if (auto s = m_screen.lock())
            s->close(true);
        if (successToast)
            DispatchQueue::main()->after(0.3, [] { JXProgressUtils::showSuccess_toView(jv_localized("save_success"), nullptr); });
    }

private:
    std::weak_ptr<JVEditSceneViewController> m_screen;
};

JVEditSceneViewController::JVEditSceneViewController()
    : m_saver(std::make_shared<JVSceneSaver>())
{
}

JVEditSceneViewController::~JVEditSceneViewController()
{
    if (m_animator)
        m_animator->detach();
    endEditing(false);
}

void JVEditSceneViewController::endEditing(bool closing)
{
    if (std::exchange(m_ended, true))
        return;
    if (m_reordering)
        JVSceneEditRows::setReordering(false);
    if (m_listener)
        editorSession()->removeObserver(m_listener.get());
    // Dropped without a close: only while the session is still this
    // editor's, or a newer editor would lose its rule.
    auto held = m_sessionModel.lock();
    bool current = m_opened && held && editorSession()->currentSceneModel() == held;
    if (!closing && !current)
        return;
    if (m_opened)
        editorSession()->clearCurrentSceneModel();
    // The next editor asks the cloud's catalogue again.
    JVSceneEditManagerHelper::sharedInstance()->clearData();
    JVSceneAddItemTypeListAlert::sharedInstance()->hideAlert();
    NSNotificationCenter::defaultCenter().post(kNotificationSceneEditVCDealloc);
    JVSceneAddActionUtil::sharedInstance()->setConditionChosen(nullptr);
}

std::shared_ptr<UIView> JVEditSceneViewController::animationView() const { return m_tableView; }

std::shared_ptr<UIView> JVEditSceneViewController::bgImageView() const { return viewIfLoaded(); }

void JVEditSceneViewController::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    // What the pickers changed meanwhile.
    std::set<std::string> changed;
    takeChangeFlags(changed);
    rebuildSections(changed);
    // Loaded before it had a navigation controller.
    if (m_animator && !m_animator->isAttached())
        if (auto navigation = navigationController(); navigation && isMovingToParentViewController())
            m_animator->attachTo(*navigation);
}

void JVEditSceneViewController::viewDidDisappear(bool animated)
{
    JXBaseViewController::viewDidDisappear(animated);
    // Gone from the stack, the way back animated: the delegate goes back.
    if (m_animator && isMovingFromParentViewController())
        m_animator->detach();
}

void JVEditSceneViewController::setSceneType(std::uint64_t type)
{
    m_sceneType = type;
    editorSession()->setSceneType(type);
}

bool JVEditSceneViewController::isCanSave() const { return m_opened && m_saver->canSave(); }

void JVEditSceneViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF0F0F0));
    updateTitle();
    // After a failed load at sign-in, the choices are asked for again here.
    JVSceneStyleDataSource::sharedInstance()->reloadData(nullptr);
    std::weak_ptr<JVEditSceneViewController> weak = weakFromThis<JVEditSceneViewController>();
    m_backItem = JVNavigationBarItem::itemWithTitle(jv_localized("cancel"));
    m_backItem->setAccessibilityIdentifier("scene_edit_back");
    m_backItem->setTargetAction(sharedFromThis<JVEditSceneViewController>(), &JVEditSceneViewController::backItemAction);
    // In the back item's place, so leaving always asks about unsaved changes.
    setJv_topBarBackItem(*this, m_backItem);
    // The bar lies clear over the page's grey, without its line.
    setJv_topBarBackgroundAlpha(*this, 0);
    setJv_topBarSeparatorAlpha(*this, 0);

    double top = JV_NaviBarHeight();
    double width = JV_ScreenWidth();
    double height = JV_ScreenHeight();
    // Down to the bottom; a new rule's Save bar takes its part (showBottomLargeSaveButton).
    m_tableView = std::make_shared<JVTableView>(CGRect::make(16, top, width - 32, height - top), UITableViewStyle::Grouped);
    makeTableManager();
    view()->addSubview(m_tableView);
    m_animator = std::make_shared<JVSceneTransitionAnimation>();
    if (auto navigation = navigationController())
        m_animator->attachTo(*navigation);
    observeReordering();

    if (!initData()) {
        // Nothing to edit: the error is shown; the screen goes once it is on screen.
        DispatchQueue::main()->async([weak] {
            if (auto self = weak.lock())
                self->close();
        });
        return;
    }
    // A new rule saves from the bar at the bottom, a saved one from the
    // navigation bar's right item.
    if (editorSession()->isAddingNewScene())
        showBottomLargeSaveButton();
    updateRightButtonWithReorder(false);
    updateTitle();
    loadData();
    // The condition chooser then offers what the cloud's catalogue holds now.
    JVSceneEditManagerHelper::sharedInstance()->getConditionDefaultArr(nullptr, nullptr, true);
}

void JVEditSceneViewController::updateTitle()
{
    setJv_topBarCenterItem(*this,
        JVNavigationBarItem::centerItem(jv_localized(editorSession()->isAddingNewScene() ? "jv_smart_setting" : "edit")));
}

std::string JVEditSceneViewController::saveTitle()
{
    auto model = editorSession()->currentSceneModel();
    auto kind = [](std::uint64_t t) { return t == 1 || t == 2; };
    bool isTemplate = model && (kind(model->recommendType) || kind(model->collectionType));
    return jv_localized(isTemplate ? "scene_recommend_add_to_smart" : "save");
}

void JVEditSceneViewController::showBottomLargeSaveButton()
{
    if (m_saveBar)
        return;
    double width = JV_ScreenWidth(), height = JV_ScreenHeight();
    double barHeight = JV_ScreenSafeBottom() + kSaveBarHeight;
    auto frame = m_tableView->frame();
    frame.size.height = height - frame.origin.y - barHeight;
    m_tableView->setFrame(frame);
    std::weak_ptr<JVEditSceneViewController> weak = weakFromThis<JVEditSceneViewController>();
    m_saveBar = std::make_shared<UIView>();
    m_saveBar->setFrame(CGRect::make(0, height - barHeight, width, barHeight));
    m_saveBar->setBackgroundColor(JV_HexColor(0xFFFFFF));
    auto theme = JVTheme::theme();
    m_saveButton = std::make_shared<JVButton>();
    m_saveButton->setFrame(CGRect::make(63, 10, width - 126, 48));
    m_saveButton->jv_setBackgroundColor_forState(theme ? theme->primary_button_bg_color() : JV_HexColor(0x1E6FFF),
        UIControlStateNormal);
    m_saveButton->titleLabel()->setFont(UIFont::systemFontOfSize_weight(16, UIFontWeight::Semibold));
    m_saveButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_saveButton->setTitle(saveTitle(), UIControlStateNormal);
    m_saveButton->layer()->setCornerRadius(24);
    m_saveButton->setClipsToBounds(true);
    m_saveButton->setAccessibilityIdentifier("scene_edit_save_button");
    m_saveButton->addTarget(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->sceneSave();
        },
        UIControlEventTouchUpInside);
    m_saveBar->addSubview(m_saveButton);
    auto line = std::make_shared<UIView>();
    line->setFrame(CGRect::make(0, 0, width, 1));
    line->setBackgroundColor(JV_HexAlphaColor(0x000000, 0.1));
    m_saveBar->addSubview(line);
    view()->addSubview(m_saveBar);
}

void JVEditSceneViewController::updateRightButtonWithReorder(bool reordering)
{
    if (!reordering && editorSession()->isAddingNewScene()) {
        m_saveItem = nullptr;
        setJv_topBarRightItem(*this, JVNavigationBarItem::eraserItem());
        return;
    }
    auto theme = JVTheme::theme();
    m_saveItem = JVNavigationBarItem::itemWithTitle(reordering ? jv_localized("finish") : saveTitle());
    m_saveItem->setAccessibilityIdentifier("setscene_save");
    m_saveItem->setNormalTintColor(theme ? theme->primary_button_bg_color() : JV_HexColor(0x1E6FFF));
    m_saveItem->setTargetAction(sharedFromThis<JVEditSceneViewController>(), &JVEditSceneViewController::saveItemAction);
    setJv_topBarRightItem(*this, m_saveItem);
}

void JVEditSceneViewController::observeReordering()
{
    std::weak_ptr<JVEditSceneViewController> weak = weakFromThis<JVEditSceneViewController>();
    m_reorderObserver = std::make_shared<NSObject>();
    auto& center = NSNotificationCenter::defaultCenter();
    for (bool begin : { true, false })
        center.addObserver(m_reorderObserver, begin ? JVTableViewBeginReorderNotification : JVTableViewFinishReorderNotification,
            [weak, begin](const NSNotification&) {
                auto self = weak.lock();
                if (!self || self->m_leaving || self->m_reordering == begin)
                    return;
                self->m_reordering = begin;
                JVSceneEditRows::setReordering(begin);
                self->updateRightButtonWithReorder(begin);
                // Every row is drawn again for the other mode; only the
                // actions' first rows show a handle.
                if (self->m_tableView)
                    self->m_tableView->setEditing(begin);
                self->rebuild();
            },
            nullptr, DispatchQueue::main());
}

void JVEditSceneViewController::beginReorder()
{
    if (m_manager)
        m_manager->beginReordering();
}

void JVEditSceneViewController::finishReorder()
{
    if (m_manager)
        m_manager->finishReordering();
}

bool JVEditSceneViewController::initData()
{
    auto s = editorSession();
    s->setSceneType(m_sceneType);
    if (m_hasExisting) {
        // The rule's first phone notice is named in the app's language, in
        // the record itself; the session's copy takes the name along.
        if (m_existing)
            for (const auto& a : m_existing->actions)
                if (a && a->actionExecutor == "appPushTrigger") {
                    a->entityName = jv_localized("scene_push_message_phone");
                    break;
                }
        if (auto error = s->setEditingSceneModel(m_existing)) {
            JXProgressUtils::showError(*error);
            return false;
        }
    } else {
        s->initialNewSceneModel();
        if (m_guide) {
            for (const auto& c : m_guide->conditions)
                s->addCondition(c, -1);
            for (const auto& a : m_guide->actions)
                s->addAction(a, -1);
            // Named after what it does; the guide's own name is not taken over.
            if (auto made = s->currentSceneModel())
                s->setName(JVSceneEditManagerHelper::sharedInstance()->getSceneTitleFromSceneModel(*made));
            m_changed = true;
        }
    }
    for (const auto& c : m_defaultConditions)
        s->addCondition(c, -1);
    for (const auto& a : m_defaultActions)
        s->addAction(a, -1);
    if (!m_defaultConditions.empty() || !m_defaultActions.empty())
        m_changed = true;
    auto opened = s->currentSceneModel();
    // The condition head's button and placeholder open the kind chooser
    // themselves; a kind chosen there comes back here.
    JVSceneAddActionUtil::sharedInstance()->setConditionChosen([weakSelf = weakFromThis<JVEditSceneViewController>()](
                                                                   const JVSceneItemTypeModel& item) {
        if (auto self = weakSelf.lock())
            self->chooseConditionKind(item);
    });
    JVSceneAddActionUtil::sharedInstance()->setRuleId(
        opened && !opened->sceneId.empty() ? std::optional(opened->sceneId) : std::nullopt);
    // What the gateways held when the rule was opened.
    m_localSave = std::make_shared<JVLocalSceneSave>();
    if (m_hasExisting && m_existing)
        m_localSave->load(*m_existing);
    std::weak_ptr<JVLocalSceneSave> localSave = m_localSave;
    m_saver->setGatewayStep([localSave](std::function<void()> proceed) {
        auto step = localSave.lock();
        return step && step->start(editorSession()->currentSceneModel(), editorSession()->sceneType(), std::move(proceed));
    });
    m_host = std::make_shared<SaverHost>(weakFromThis<JVEditSceneViewController>());
    m_saver->setHost(m_host);
    if (m_addSuccess) {
        auto block = m_addSuccess;
        m_saver->setAddSuccess([block](const std::shared_ptr<JarvoSmartSceneModel>& created) { block(created, true); });
    }
    std::weak_ptr<JVEditSceneViewController> weak = weakFromThis<JVEditSceneViewController>();
    // A picker that changed the session brings the editor back to the front.
    NSNotificationCenter::defaultCenter().addObserver(m_host, kNotificationSmartSceneGotoEditVC, [weak](const NSNotification&) {
        auto self = weak.lock();
        auto nav = self ? self->navigationController() : nullptr;
        if (nav && nav->topViewController() != self)
            nav->popToViewController(self, true);
    });
    // Save without a name: the name row asks for one (kNotificationSceneEditName).
    m_opened = true;
    m_sessionModel = s->currentSceneModel();
    // Last, so that the preparation above is not reported as the user's change.
    m_listener = std::make_shared<Listener>(weakFromThis<JVEditSceneViewController>());
    s->addObserver(m_listener);
    return true;
}

void JVEditSceneViewController::sessionChanged(const std::string& what)
{
    if (!what.empty())
        m_changed = true;
    // A picker on top changed the rule: its sections are laid out when the
    // editor shows again; in sight (a swipe, a move, a sheet), at once.
    auto nav = navigationController();
    bool covered = nav && nav->topViewController().get() != this;
    auto model = editorSession()->currentSceneModel();
    std::set<std::string> now;
    if (what == "preConditions") {
        m_preConditionChanged = true;
    } else if (what == "conditions") {
        m_conditionChanged = true;
        updateTitle();
        if (model && model->isManualScene())
            now.insert("conditions");
        // A condition decides between the home-page switch and the period.
        now.insert("switch_or_valid");
    } else if (what == "actions") {
        m_actionChanged = true;
    } else if (what == "matchType") {
        now.insert("conditions");
    } else if (what == "name") {
        now.insert("name");
    } else if (what == "stickyOnTop") {
        now.insert("switch_or_valid");
    } else if (what == "displayColor" || what == "background" || what == "coverIcon") {
        now.insert("style");
    }
    if (!covered)
        takeChangeFlags(now);
    rebuildSections(now);
}

bool JVEditSceneViewController::shouldShowSceneSwitch() const
{
    auto model = editorSession()->currentSceneModel();
    return model && JVSceneEditRows::showsSceneSwitch(*model, editorSession()->sceneType());
}

void JVEditSceneViewController::takeChangeFlags(std::set<std::string>& into)
{
    if (std::exchange(m_conditionChanged, false))
        into.insert("conditions");
    if (std::exchange(m_preConditionChanged, false))
        into.insert("switch_or_valid");
    if (std::exchange(m_actionChanged, false))
        into.insert({ "action_head", "actions", "action_end" });
}

void JVEditSceneViewController::rebuildSections(const std::set<std::string>& names)
{
    auto model = editorSession()->currentSceneModel();
    if (names.empty() || !m_tableView || !model || m_leaving)
        return;
    auto plan = JVSceneEditRows::plan(*model, m_sceneType, editorSession()->isAddingNewScene(), m_allowAll);
    bool sameSections = plan.size() == m_sections.size() && m_manager->sections().size() == plan.size()
        && std::equal(plan.begin(), plan.end(), m_sections.begin(), [](const auto& a, const auto& b) { return a.name == b.name; });
    // Sections come or go (a rule now run by a tap loses its local note):
    // the whole table in its order.
    if (!sameSections) {
        rebuild();
        return;
    }
    ++m_rebuilds;
    for (std::size_t i = 0; i < plan.size(); ++i)
        if (names.count(plan[i].name)) {
            m_sections[i] = std::move(plan[i]);
            // In its place: the builder replaces the section of its name.
            m_manager->addSection(tableSection(m_sections[i]));
        }
    m_tableView->reloadData();
}

const std::vector<JVSceneEditRow>& JVEditSceneViewController::actionRows() const
{
    static const std::vector<JVSceneEditRow> kNone;
    for (const auto& section : m_sections)
        if (section.name == "actions")
            return section.rows;
    return kNone;
}

void JVEditSceneViewController::makeTableManager()
{
    std::weak_ptr<JVEditSceneViewController> weak = weakFromThis<JVEditSceneViewController>();
    m_manager = JVSceneEditTableManager::managerWithTableView(m_tableView);
    m_tableView->setManager(m_manager);
    m_tableView->jv_config_bundle(
        [](JVTableViewMaker& maker) {
            for (const auto& [key, cls] : kRowClasses)
                maker.cls(key, cls);
        },
        "JVSmartSceneModule");
    // The page's grey shows between the rows and under the clear section heads.
    m_tableView->setBackgroundColor(UIColor::clearColor());
    // The rows end 20 points above the content's end.
    auto footer = std::make_shared<UIView>();
    footer->setFrame(CGRect::make(0, 0, m_tableView->frame().size.width, 20));
    footer->setBackgroundColor(UIColor::clearColor());
    m_tableView->setTableFooterView(footer);
    m_manager->setReorderControlImage(UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_scene_reorder_handle"));
    m_manager->setReorderControlSuffix("_handle");
    m_manager->setDress([weak](JVTableViewCell& cell, const NSIndexPath& at) {
        auto self = weak.lock();
        if (const JVSceneEditRow* row = self ? self->rowAt(at) : nullptr)
            self->dressCell(cell, *row);
    });
    // Its delegate hears the rows the user moved.
    m_manager->setDelegate(weak);
}

const JVSceneEditRow* JVEditSceneViewController::rowAt(const NSIndexPath& at) const
{
    if (at.section() < 0 || std::size_t(at.section()) >= m_sections.size())
        return nullptr;
    const auto& rows = m_sections[std::size_t(at.section())].rows;
    return at.row() >= 0 && std::size_t(at.row()) < rows.size() ? &rows[std::size_t(at.row())] : nullptr;
}

void JVEditSceneViewController::rebuild()
{
    auto model = editorSession()->currentSceneModel();
    if (!m_tableView || !model || m_leaving)
        return;
    ++m_rebuilds;
    // The table from the start: what a change left pending is in it.
    std::set<std::string> pending;
    takeChangeFlags(pending);
    m_sections = JVSceneEditRows::plan(*model, m_sceneType, editorSession()->isAddingNewScene(), m_allowAll);
    m_manager->removeAllSections();
    for (const auto& planned : m_sections)
        m_manager->addSection(tableSection(planned));
    // Every row is handed out again; a row drawn as before keeps its cell
    // and paints what it painted.
    m_tableView->reloadData();
}

std::shared_ptr<JVTableViewSectionItem> JVEditSceneViewController::tableSection(const JVSceneEditSection& planned)
{
    auto section = JVTableViewSectionItem::sectionWithName(planned.name);
    section->setHeaderHeight(planned.headerHeight);
    section->setFooterHeight(0);
    section->setHeaderBackgroundColor(UIColor::clearColor());
    section->setFooterBackgroundColor(UIColor::clearColor());
    for (const auto& row : planned.rows)
        section->addItem(tableItem(row));
    return section;
}

// The item the table builder makes the row's cell from, with what the
// editor adds to the plan's: the row's name and height, its taps, its delete.
std::shared_ptr<JVTableViewCellItem> JVEditSceneViewController::tableItem(const JVSceneEditRow& row)
{
    using Kind = JVSceneEditRow::Kind;
    auto item = row.item ? row.item : std::make_shared<JVTableViewCellItem>();
    // A row the editor knows by its key is made by the class registered for it.
    const auto& classes = m_tableView->maker().cellMap();
    if (auto known = classes.find(row.key); known != classes.end())
        item->setCellClass(known->second);
    else if (!item->cellClass().empty() && m_registered.insert(item->cellClass()).second)
        m_manager->registerCellClass(item->cellClass());
    item->setHeight(row.height);
    item->setAccessibilityIdentifier(row.identifier);
    // Only an action's first row moves; the rows of its other points follow it.
    item->setIsMoveable(row.movable && row.actionShowKey == firstShowKey(row));
    if (!row.deletable)
        item->setMultiSwipeAction(false);
    // The swipe's buttons: delete, and for an action the reorder of the table.
    item->setDeleteTitle(jv_localized("jv_delete"));
    if (item->moreForTableOrder())
        item->setMoreTitle(jv_localized("scene_reorder"));
    switch (row.kind) {
    case Kind::ActionHead:
    case Kind::ActionEmpty: {
        // The head and placeholder add by the editor's own gateway.
        Value data = item->customData();
        const Value gateway = addActionData("");
        for (const auto& [key, value] : gateway.dictionaryValue())
            data.set(key, value);
        item->setCustomData(data);
        break;
    }
    case Kind::Delete: {
        // Its button hidden for a rule never saved (the row keeps its height).
        auto model = editorSession()->currentSceneModel();
        item->setRawModel(model ? model->copyRecord() : std::shared_ptr<JarvoSmartSceneModel>());
        item->setCustomData(Value::dict({ { "buttonHidden", row.buttonHidden || !model || editorSession()->isAddingNewScene() } }));
        break;
    }
    default:
        break;
    }
    switch (row.kind) {
    case Kind::ConditionEmpty:
    case Kind::ActionEmpty:
        // The placeholder starts adding by its item's type (its cell's didSelectRow).
        item->setSelectBlock(nullptr);
        break;
    case Kind::Style:
        // Its cell opens the chooser (didSelectRow) on the edited rule.
        item->setRawModel(editorSession()->currentSceneModel());
        item->setSelectBlock(nullptr);
        break;
    case Kind::ConditionHead:
    case Kind::ActionHead:
    case Kind::ConditionEnd:
    case Kind::ActionEnd:
    case Kind::Delete:
    case Kind::LocalNote:
        // Only their own buttons act.
        item->setSelectBlock([](const std::shared_ptr<JVTableViewCellItem>&) { });
        break;
    // A condition's or action's row: its kind's handlers.
    case Kind::Condition:
        return weatherConditionItem(item);
    case Kind::NoticeAction:
        return notifyActionItem(item);
    case Kind::SceneAction:
        return sceneOrAutoActionItem(item);
    case Kind::DeviceAction:
        return deviceActionItem(item);
    case Kind::DelayAction:
        return delayActionItem(item);
    case Kind::NotSupported:
        return emptyActionItem(item);
    default:
        setRowTap(*item);
        break;
    }
    setRowDelete(*item);
    return item;
}

void JVEditSceneViewController::setRowTap(JVTableViewCellItem& item)
{
    std::weak_ptr<JVEditSceneViewController> weak = weakFromThis<JVEditSceneViewController>();
    item.setSelectBlock([weak](const std::shared_ptr<JVTableViewCellItem>& tapped) {
        auto self = weak.lock();
        const JVSceneEditRow* at = self && tapped && tapped->indexPath() ? self->rowAt(*tapped->indexPath()) : nullptr;
        // While reordering, rows only move.
        if (at && !self->m_reordering)
            self->tapRow(JVSceneEditRow(*at));
    });
}

void JVEditSceneViewController::setRowDelete(JVTableViewCellItem& item)
{
    std::weak_ptr<JVEditSceneViewController> weak = weakFromThis<JVEditSceneViewController>();
    std::string id = item.accessibilityIdentifier();
    item.setDeleteBlock([weak, id](const std::shared_ptr<JVTableViewCellItem>&) {
        if (auto self = weak.lock())
            self->deleteRow(id);
    });
}

std::shared_ptr<JVTableViewCellItem> JVEditSceneViewController::installRowBlocks(std::shared_ptr<JVTableViewCellItem> item, bool tap)
{
    if (!item)
        return item;
    if (tap)
        setRowTap(*item);
    else
        // The row only goes by its swipe; a tap opens nothing.
        item->setSelectBlock(nullptr);
    setRowDelete(*item);
    return item;
}

// What a cell shows for its row beyond its item: the names tests and
// screen readers know its parts by, its kind's overlay, the room its text
// leaves the reorder handle, the looks of the bands under the cards.
void JVEditSceneViewController::dressCell(JVTableViewCell& cell, const JVSceneEditRow& row)
{
    using Kind = JVSceneEditRow::Kind;
    using Base = JVSceneEditSceneBaseTableViewCell;
    double width = cell.bounds().size.width > 0 ? cell.bounds().size.width : m_tableView->bounds().size.width;
    // No editor row greys on a press, whatever the row base shows elsewhere.
    cell.setSelectionStyle(UITableViewCellSelectionStyle::None);
    // The kind's name covers the row and lets its touches through, so the
    // row itself keeps the identifier that tells it apart.
    constexpr int kKindOverlayTag = 0x4B494E44;
    if (auto old = cell.viewWithTag(kKindOverlayTag))
        old->removeFromSuperview();
    if (!row.elementIdentifier.empty()) {
        auto element = std::make_shared<UIView>();
        element->setTag(kKindOverlayTag);
        element->setFrame(cell.bounds());
        element->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        element->setUserInteractionEnabled(false);
        element->setAccessibilityIdentifier(row.elementIdentifier);
        cell.addSubview(element);
    }
    // A cell that names itself (the period's) keeps that name on its
    // content; the row carries the plan's.
    if (!row.identifier.empty() && cell.accessibilityIdentifier() != row.identifier) {
        cell.contentView()->setAccessibilityIdentifier(cell.accessibilityIdentifier());
        cell.setAccessibilityIdentifier(row.identifier);
    }
    nameFrameCellParts(cell, row);
    if (auto* entry = dynamic_cast<Base*>(&cell); entry && (row.condition || (row.action && row.kind != Kind::NotSupported))) {
        // The arrow is the rightmost element; while reordering, an action's
        // handle stands before it.
        double edge = row.arrow ? width - Base::kArrowInset : width;
        double right = m_reordering && row.movable && row.actionShowKey == firstShowKey(row) ? 48 : 16;
        right += width - edge;
        // The texts wrap at the width the plan measured the row's height at.
        double left = JVSceneEditRows::textLeft(row);
        double textWidth = row.arrow ? JVSceneEditRows::textWidth(row, width) : std::max(0.0, width - left - right);
        entry->setEditingRoom(width - Base::kArrowInset - Base::kArrowWidth - Base::kArrowGap - left - textWidth);
        entry->setNeedsLayout();
        entry->layoutIfNeeded();
        entry->arrowImageView()->setAccessibilityIdentifier(row.identifier + "_arrow");
        if (auto* device = dynamic_cast<JVSceneActionDeviceTableViewCell*>(entry)) {
            device->colorView()->setAccessibilityIdentifier(row.identifier + "_swatch");
            device->stateLabel()->setAccessibilityIdentifier(row.identifier + "_offline");
        }
        cell.setReorderControlPlacement(UITableViewCell::ReorderControlPlacement { width - edge + 16, { 28, 28 } });
        if (auto handle = cell.reorderControl())
            handle->setAccessibilityLabel(jv_localized("scene_reorder"));
    }
    if (row.kind == Kind::Delete) {
        cell.layer()->setCornerRadius(8);
        if (auto* remove = dynamic_cast<JVSceneDeleteTableViewCell*>(&cell)) {
            std::weak_ptr<JVEditSceneViewController> weak = weakFromThis<JVEditSceneViewController>();
            // Deleted, the editor closes as it does.
            remove->setDidDelete([weak] {
                if (auto self = weak.lock())
                    self->close();
            });
        }
    } else if (row.kind == Kind::LocalNote) {
        if (auto* note = dynamic_cast<JVSceneLocalSceneDescCell*>(&cell))
            note->setIsLocalScene(row.localScene);
    }
}

void JVEditSceneViewController::JVtableView_moveRowAtIndexPath_toIndexPath(UITableView& tableView, const NSIndexPath& from,
    const NSIndexPath& to)
{
    if (&tableView != m_tableView.get())
        return;
    bool actions = from.section() == to.section() && from.section() >= 0 && std::size_t(from.section()) < m_sections.size()
        && m_sections[std::size_t(from.section())].name == "actions";
    if (!(actions && from != to && moveActionRow(std::size_t(from.row()), std::size_t(to.row()))))
        rebuild();
}

// The names tests and screen readers know a cell's parts by.
void JVEditSceneViewController::nameFrameCellParts(JVTableViewCell& cell, const JVSceneEditRow& row)
{
    if (auto head = dynamic_cast<JVSceneSectionHeadCell*>(&cell))
        head->bottomLine()->setAccessibilityIdentifier(row.identifier + "_line");
    if (auto head = dynamic_cast<JVSceneAddConditionTableViewCell*>(&cell))
        // While the actions are reordered rows only move.
        head->setMatchTypeEnabled(!m_reordering);
    if (auto empty = dynamic_cast<JVSceneEmptyActionTableViewCell*>(&cell))
        empty->background()->setAccessibilityIdentifier(row.identifier + "_picture");
    if (auto warning = dynamic_cast<JVSceneUnknownActionTableViewCell*>(&cell))
        warning->background()->setAccessibilityIdentifier(row.identifier + "_band");
    if (auto name = dynamic_cast<JVSceneNameTableViewCell*>(&cell)) {
        name->nameLabel()->setAccessibilityIdentifier(row.identifier + "_text");
        name->indicator()->setAccessibilityIdentifier(row.identifier + "_arrow");
    }
    if (auto period = dynamic_cast<JVSceneValidTimeTableViewCell*>(&cell))
        period->indicator()->setAccessibilityIdentifier(row.identifier + "_arrow");
}

// What the action head and placeholder add by: the kind chooser, or for a
// scene its gateway keeps, that gateway's devices (all the home's when it
// may use any).
Value JVEditSceneViewController::addActionData(const std::string& titleKey) const
{
    Value data = Value::dict({ { "type", m_sceneType == 1 ? "action_zigbee" : "auto_action" } });
    if (!titleKey.empty())
        data.set("add_title", jv_localized(titleKey));
    if (m_sceneType == 1) {
        auto device = m_zigBeeDevId.empty() ? nullptr : JarvoSmartDevice::deviceWithDeviceId(m_zigBeeDevId);
        auto model = device ? device->deviceModel() : nullptr;
        std::string gateway = model && !model->parentId().empty() ? model->parentId() : m_zigBeeDevId;
        data.set("parentId", gateway.empty() ? Value() : Value(gateway));
        data.set("allowAllDevice", m_allowAll);
    }
    return data;
}

void JVEditSceneViewController::tapRow(const JVSceneEditRow& row)
{
    using Kind = JVSceneEditRow::Kind;
    switch (row.kind) {
    case Kind::ConditionHead:
    case Kind::ActionHead:
        // Only the head's buttons act; the row itself is inert.
        break;
    case Kind::ConditionEmpty:
        addCondition();
        break;
    case Kind::ActionEmpty:
        addAction();
        break;
    case Kind::Condition:
        openConditionPicker(row);
        break;
    case Kind::DeviceAction:
    case Kind::DelayAction:
    case Kind::SceneAction:
    case Kind::NoticeAction:
        editAction(row.action, row.index);
        break;
    case Kind::Name:
        editName();
        break;
    case Kind::Delete:
        // Only its button deletes.
        break;
    case Kind::LocalNote:
        JVAlertView::showSimpleAlertViewWithTitle(row.detail, "", JVAlertViewStyle::Alert, jv_localized("jv_alert_confirm"));
        break;
    case Kind::ValidTime:
        openConditionPicker(row);
        break;
    default:
        break;
    }
}

void JVEditSceneViewController::addCondition()
{
    // The add-item chooser: the default kinds at once, the catalogue's after.
    std::weak_ptr<JVEditSceneViewController> weak = weakFromThis<JVEditSceneViewController>();
    auto util = JVSceneAddActionUtil::sharedInstance();
    util->setConditionChosen([weak](const JVSceneItemTypeModel& item) {
        if (auto self = weak.lock())
            self->chooseConditionKind(item);
    });
    util->addActionWithItem({ "auto_condition", Value(), false });
}

void JVEditSceneViewController::chooseConditionKind(const JVSceneItemTypeModel& item)
{
    using T = JVSceneItemTypeModel;
    switch (item.itemType) {
    case T::TapToRun: {
        // Tap-to-run stands alone: with other conditions, or actions a tap
        // cannot run, it is refused and nothing is dropped.
        if (auto refusal = JVSelConditionViewController::manualRefusal()) {
            JVProgressHUD::showSimpleMessage(*refusal, nullptr);
            return;
        }
        auto model = editorSession()->currentSceneModel();
        if (model && !model->conditions.empty())
            editorSession()->removeConditions(model->conditions);
        editorSession()->addCondition(JarvoSmartSceneConditionFactory::createManualExecuteCondition(), -1);
        return;
    }
    case T::DeviceStatus: {
        auto model = editorSession()->currentSceneModel();
        if (model && model->isManualScene() && !model->conditions.empty())
            editorSession()->removeConditions(model->conditions);
        JVSmartSceneUtil::gotoSelectConditionDeviceStatus();
        return;
    }
    case T::Timer:
    case T::Weather:
    case T::Location: {
        JVSceneEditRow kind;
        kind.key = item.itemType == T::Timer ? "condition_timer" : item.itemType == T::Weather ? "condition_weather" : "condition_geofence";
        openConditionPicker(kind);
        return;
    }
    case T::MemberHome:
        // The home's locks, then their members.
        JVSmartSceneUtil::gotoSelectConditionHomeMemberWithDpModel(item.dpModel);
        return;
    case T::Face:
        JVSmartSceneUtil::gotoSelectConditionFaceDetect();
        return;
    case T::MoreConditions:
        // Every kind the cloud's catalogue offers, each weather kind among them.
        if (auto nav = navigationController())
            JVSceneConditionRoutes::openConditionMenu(*nav);
        return;
    default:
        return;
    }
}

// The condition pickers of features/scene/condition: a new timer, weather
// or geofence (a row without a condition, named by its key), an existing
// timer or geofence, or the effective period.
void JVEditSceneViewController::openConditionPicker(const JVSceneEditRow& row)
{
    auto nav = navigationController();
    auto model = editorSession()->currentSceneModel();
    if (!nav || !model)
        return;
    if (row.kind == JVSceneEditRow::Kind::ValidTime) {
        JVSceneConditionRoutes::openValidTime(*nav, *model);
        return;
    }
    if (row.condition && (row.condition->entityType == 1 || row.condition->entityType == 7 || row.condition->entityType == 13
                             || row.condition->entityType == 3)) {
        // A data point or held point of a device the home no longer has
        // opens nothing; a motion point opens all the same.
        std::int64_t kind = row.condition->entityType;
        if ((kind == 1 || kind == 13) && !JarvoSmartDevice::deviceWithDeviceId(row.condition->entityId))
            return;
        if (kind == 3) {
            auto user = JarvoSmartUser::sharedInstance();
            row.condition->extraInfo = JVSceneEditRows::weatherExtraInfo(*row.condition, user ? user->tempUnit() : 0);
        }
        // A data point, held point or weather value reopens its value picker.
        auto picker = std::make_shared<JVConditionSelectDPViewController>();
        picker->setSelectType(row.condition->entityType == 3 ? 2 : 1);
        picker->setConditionModel(row.condition);
        picker->setRow(row.index);
        nav->pushViewController(picker, true);
    } else if (!row.condition && row.key == "condition_weather")
        JVSmartSceneUtil::gotoSelectConditionWhether();
    else if (!row.condition && row.key == "condition_geofence")
        JVSmartSceneUtil::gotoSelectConditionLocaltion();
    else if (row.condition && row.condition->entityType == 10)
        JVSceneConditionRoutes::openGeofence(*nav, row.condition);
    else if (row.condition && row.condition->entityType == 11) {
        auto picker = std::make_shared<JVSelectLockMemberViewController>();
        picker->setDevId(row.condition->entityId);
        picker->setEntitySubIds(row.condition->entitySubIds);
        picker->setSelectedIds(JVSelectLockMemberViewController::selectedIdsOf(*row.condition));
        nav->pushViewController(picker, true);
    } else if (row.condition && row.condition->entityType == 9) {
        auto picker = std::make_shared<JVSelectFaceViewController>();
        picker->setCameraDevId(row.condition->entityId);
        nav->pushViewController(picker, true);
    }
    else if (!row.condition || row.condition->entityType == 6)
        JVSceneConditionRoutes::openTimer(*nav, row.condition, row.index);
}

void JVEditSceneViewController::addAction()
{
    // The add-action list: each kind opens its picker, which hands its
    // actions to the session and comes back here.
    const Value data = addActionData("");
    JVSceneAddActionUtil::sharedInstance()->addActionWithItem(
        { data["type"].stringValue(), data["parentId"], data["allowAllDevice"].boolValue() });
}

void JVEditSceneViewController::editAction(const std::shared_ptr<JarvoSmartSceneActionModel>& action, std::int64_t position)
{
    JVSceneActionPickers::editAction(action, position);
}

void JVEditSceneViewController::chooseMatchType()
{
    auto model = editorSession()->currentSceneModel();
    if (!model || model->isManualScene())
        return;
    JVSceneAddActionUtil::sharedInstance()->conditionSwitch();
}

void JVEditSceneViewController::editName()
{
    // The name row's own dialog.
    JVSceneNameTableViewCell::showRenameDialog();
}

void JVEditSceneViewController::deleteRow(const std::string& identifier)
{
    for (const auto& section : m_sections)
        for (const auto& row : section.rows) {
            if (row.identifier != identifier || !row.deletable)
                continue;
            // One change of the rule; its report rebuilds the rows once.
            // An offline Zigbee sub-device's action stays until it is back.
            if (row.action && JVSceneActionPickers::editRefusal(*row.action) == JVSceneActionPickers::EditRefusal::OfflineZigbee) {
                JVSceneActionPickers::showRefusal(JVSceneActionPickers::EditRefusal::OfflineZigbee);
                return;
            }
            if (row.condition)
                editorSession()->removeCondition(row.condition);
            else if (auto rest = row.action ? JVSceneEditRows::withoutPoint(*row.action, row.actionShowKey) : nullptr)
                // One point's row of a device action: the action keeps its other points.
                editorSession()->addAction(rest, row.index);
            else if (row.action)
                editorSession()->removeAction(row.action);
            return;
        }
}

bool JVEditSceneViewController::moveActionRow(std::size_t fromRow, std::size_t toRow)
{
    auto move = JVSceneEditRows::actionMove(actionRows(), fromRow, toRow);
    return move && editorSession()->moveAction(move->from, move->to);
}

void JVEditSceneViewController::backItemAction(JVNavigationBarItem&) { leave(); }

void JVEditSceneViewController::saveItemAction(JVNavigationBarItem&)
{
    if (m_reordering)
        finishReorder();
    else
        sceneSave();
}

void JVEditSceneViewController::sceneSave()
{
    if (!m_opened)
        return;
    m_saver->save(m_changed);
}

void JVEditSceneViewController::leave()
{
    if (!m_changed || !m_opened) {
        close();
        jv_usageEvent(m_sceneType != 0 ? kEventLeftPanelScene : kEventLeftScene);
        jv_usageEvent(kEventBackFromAddCondition);
        return;
    }
    remindSave();
}

void JVEditSceneViewController::remindSave()
{
    std::weak_ptr<JVEditSceneViewController> weak = weakFromThis<JVEditSceneViewController>();
    auto alert = JVAlertView::initWithTitle(jv_localized("is_save_smart_update"), "", JVAlertViewStyle::Alert, {}, "",
        [](const JVAlertView::Ptr&, long) {});
    auto notSave = JVAlertAction::actionWithTitle_alertAciton(jv_localized("not_save"), [weak] {
        if (auto self = weak.lock())
            self->close();
    });
    notSave->setAccessibilityIdentifier("scene_update_notsave");
    auto save = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("save"), nullptr,
        UIFont::boldSystemFontOfSize(16), [weak] {
            auto self = weak.lock();
            if (!self)
                return;
            if (self->m_reordering)
                self->finishReorder();
            else
                self->sceneSave();
        });
    save->setAccessibilityIdentifier("scene_update_save");
    alert->addAlertAction(notSave);
    alert->addAlertAction(save);
    alert->show();
}

void JVEditSceneViewController::close(bool saved)
{
    if (m_leaving)
        return;
    m_leaving = true;
    endEditing(true);
    auto self = sharedFromThis<JVEditSceneViewController>();
    auto nav = navigationController();
    auto stack = nav ? nav->viewControllers() : std::vector<std::shared_ptr<UIViewController>> {};
    if (stack.size() >= 2 && stack.back() == self) {
        nav->popViewControllerAnimated(true);
    } else if (nav && nav->presentingViewController()) {
        // Saved from the add-smart page's flow: the whole presented stack
        // goes, not just the editor back to that page.
        auto below = nav->presentingViewController();
        auto belowNav = std::dynamic_pointer_cast<UINavigationController>(below);
        auto belowTop = belowNav ? belowNav->topViewController() : below;
        if (saved && belowTop && belowTop->isKindOfClass("JVAddSmartViewController") && below->presentingViewController())
            below->presentingViewController()->dismissViewControllerAnimated(true);
        else
            nav->dismissViewControllerAnimated(true);
    } else {
        dismissViewControllerAnimated(true);
    }
}
