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

#include <unordered_map>

#include "features/scene/edit/JVSceneEditManager.h"
#include "features/scene/condition/JVSceneConditionRoutes.h"
#include "features/scene/condition/JVSelConditionViewController.h"
#include "features/scene/condition/JVSelectFaceViewController.h"
#include "features/scene/condition/JVSelectLockMemberViewController.h"
#include "features/scene/action/JVSceneActionPickers.h"
#include "features/scene/action/JVSmartSceneUtil.h"
#include "features/scene/condition/JVConditionSelectDPViewController.h"
#include "features/scene/edit/JVSceneCustomStyleVC.h"
#include "features/scene/edit/JVSceneDeleteTableViewCell.h"
#include "features/scene/edit/JVSceneRowSwipe.h"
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
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/scroll/UIScrollView.h"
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
JV_INSTANCE_VARIABLES(JVEditSceneViewController, m_scroll, m_saveBar, m_saveButton)

namespace {

std::shared_ptr<JVSceneEditManager> editorSession() { return JVSceneEditManager::sharedInstance(); }

constexpr double kSaveBarHeight = 69;

// Leaving an unchanged editor: of a panel's scene or of the scene tab's, then the way back.
constexpr const char* kEventLeftPanelScene = "JV_EVENT_10000107";
constexpr const char* kEventLeftScene = "JV_EVENT_10000119";
constexpr const char* kEventBackFromAddCondition = "JV_EVENT_SCENE_BACK_FROM_ADDCONDITION";
// Deleting from the editor: a tap-to-run scene, an automation.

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

// Whether a row's view, made for `a`, shows and does exactly what one made for `b` would.
bool sameRow(const JVSceneEditRow& a, const JVSceneEditRow& b)
{
    return a.kind == b.kind && a.key == b.key && a.title == b.title && a.detail == b.detail && a.height == b.height
        && a.iconUrl == b.iconUrl && a.alpha == b.alpha && a.badge == b.badge && a.swatch == b.swatch && a.cover == b.cover
        && a.condition == b.condition && a.action == b.action && a.actionShowKey == b.actionShowKey && a.index == b.index
        && a.deletable == b.deletable && a.movable == b.movable && a.identifier == b.identifier
        && a.buttonHidden == b.buttonHidden && a.localScene == b.localScene && a.bottomLine == b.bottomLine
        && a.addRefused == b.addRefused && a.arrow == b.arrow && a.detailWarns == b.detailWarns
        && a.elementIdentifier == b.elementIdentifier && firstShowKey(a) == firstShowKey(b);
}

// The end rows have no identifier; their kinds tell them apart.
std::string reuseKey(const JVSceneEditRow& row) { return row.identifier + '#' + std::to_string(int(row.kind)); }

// A cell hosted in a row of the editor: its controls take their touches,
// the rest fall to the row under it.
template<class Cell> class HostedCell final : public Cell {
public:
    std::shared_ptr<UIView> hitTest(CGPoint point, const UIEvent* event) override
    {
        auto hit = Cell::hitTest(point, event);
        return std::dynamic_pointer_cast<UIControl>(hit) ? hit : nullptr;
    }
};

// A cell filled as a table would fill it, at the row's size.
template<class Cell>
std::shared_ptr<Cell> hosted(std::shared_ptr<Cell> cell, std::shared_ptr<JVTableViewCellItem> item,
    const JVSceneEditRow& row, double width)
{
    item->setHeight(row.height);
    cell->setFrame(CGRect::make(0, 0, width, row.height));
    cell->setItem(item);
    item->setTableViewCell(cell);
    cell->jv_initViewIfNeeded();
    cell->cellWillAppear();
    return cell;
}

template<class Cell> std::shared_ptr<JVTableViewCell> makeHosted() { return std::make_shared<HostedCell<Cell>>(); }

// The hosted cell of a built item's cell class, as a table makes a cell
// by its registered name; null for a name no row of the cards uses.
std::shared_ptr<JVTableViewCell> hostedCellOfClass(const std::string& cellClass)
{
    using Make = std::shared_ptr<JVTableViewCell> (*)();
    struct Entry {
        const char* cellClass;
        Make make;
    };
    static const Entry kCells[] = {
        { JVSceneAddConditionTableViewCell::kClassName, &makeHosted<JVSceneAddConditionTableViewCell> },
        { JVSceneAddActionTableViewCell::kClassName, &makeHosted<JVSceneAddActionTableViewCell> },
        { JVSceneEmptyActionTableViewCell::kClassName, &makeHosted<JVSceneEmptyActionTableViewCell> },
        { JVSceneEndActionTableViewCell::kClassName, &makeHosted<JVSceneEndActionTableViewCell> },
        { JVSceneUnknownActionTableViewCell::kClassName, &makeHosted<JVSceneUnknownActionTableViewCell> },
        { JVSceneNotSupportActionTableViewCell::kClassName, &makeHosted<JVSceneNotSupportActionTableViewCell> },
        { JVSceneManualConditionTableViewCell::kClassName, &makeHosted<JVSceneManualConditionTableViewCell> },
        { JVSceneTimerConditionTableViewCell::kClassName, &makeHosted<JVSceneTimerConditionTableViewCell> },
        { JVSceneConditionGeofenceCell::kClassName, &makeHosted<JVSceneConditionGeofenceCell> },
        { JVSceneDefaultConditionTableViewCell::kClassName, &makeHosted<JVSceneDefaultConditionTableViewCell> },
        { JVSceneActionDeviceTableViewCell::kClassName, &makeHosted<JVSceneActionDeviceTableViewCell> },
        { JVSceneNotifyActionTableViewCell::kClassName, &makeHosted<JVSceneNotifyActionTableViewCell> },
        { JVSceneCallActionTableViewCell::kClassName, &makeHosted<JVSceneCallActionTableViewCell> },
        { JVSceneDelayActionTableViewCell::kClassName, &makeHosted<JVSceneDelayActionTableViewCell> },
        { JVSceneSceneActionTableViewCell::kClassName, &makeHosted<JVSceneSceneActionTableViewCell> },
        { JVSceneStyleTableViewCell::kClassName, &makeHosted<JVSceneStyleTableViewCell> },
    };
    for (const Entry& e : kCells)
        if (cellClass == e.cellClass)
            return e.make();
    return nullptr;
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

std::shared_ptr<UIView> JVEditSceneViewController::animationView() const { return m_scroll; }

void JVEditSceneViewController::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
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
    m_scroll = std::make_shared<UIScrollView>();
    // Down to the bottom; a new rule's Save bar takes its part (showBottomLargeSaveButton).
    m_scroll->setFrame(CGRect::make(16, top, width - 32, height - top));
    view()->addSubview(m_scroll);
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
    rebuild();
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
    auto frame = m_scroll->frame();
    frame.size.height = height - frame.origin.y - barHeight;
    m_scroll->setFrame(frame);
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
                // Every row is drawn again for the other mode.
                self->m_rowWidth = -1;
                self->rebuild();
            },
            nullptr, DispatchQueue::main());
}

void JVEditSceneViewController::beginReorder()
{
    NSNotificationCenter::defaultCenter().post(JVTableViewBeginReorderNotification);
}

void JVEditSceneViewController::finishReorder()
{
    NSNotificationCenter::defaultCenter().post(JVTableViewFinishReorderNotification);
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
    if (what == "conditions")
        updateTitle();
    rebuild();
}

const std::vector<JVSceneEditRow>& JVEditSceneViewController::actionRows() const
{
    static const std::vector<JVSceneEditRow> kNone;
    for (const auto& section : m_sections)
        if (section.name == "actions")
            return section.rows;
    return kNone;
}

void JVEditSceneViewController::rebuild()
{
    auto model = editorSession()->currentSceneModel();
    if (!m_scroll || !model || m_leaving)
        return;
    ++m_rebuilds;
    // A slid row and its buttons would stand in the way of the new layout.
    closeOpenSwipe();
    m_sections = JVSceneEditRows::plan(*model, m_sceneType, editorSession()->isAddingNewScene(), m_allowAll);
    double width = m_scroll->frame().size.width;
    // A row whose plan is unchanged keeps its view (and its laid-out text):
    // a reorder or a single edit then makes views only for the rows it touched.
    std::unordered_map<std::string, std::size_t> reusable;
    if (width == m_rowWidth)
        for (std::size_t i = 0; i < m_viewRows.size(); ++i)
            reusable.emplace(reuseKey(m_viewRows[i]), i);
    // Which old view each planned row keeps, if any.
    constexpr std::size_t kNew = std::size_t(-1);
    std::vector<const JVSceneEditRow*> planned;
    std::vector<std::size_t> from;
    std::vector<bool> kept(m_rowViews.size(), false);
    for (const auto& section : m_sections)
        for (const auto& row : section.rows) {
            std::size_t old = kNew;
            if (auto it = reusable.find(reuseKey(row)); it != reusable.end() && !kept[it->second]
                && sameRow(m_viewRows[it->second], row)) {
                kept[it->second] = true;
                old = it->second;
            }
            planned.push_back(&row);
            from.push_back(old);
        }
    std::size_t keptCount = 0;
    for (std::size_t i = 0; i < m_rowViews.size(); ++i) {
        if (kept[i])
            ++keptCount;
        else
            m_rowViews[i]->removeFromSuperview();
    }
    // The rows stay the scroll view's last subviews, in plan order, as a full
    // rebuild leaves them; each new row joins at once, so no detached tree
    // waits for layout beside the others.
    std::size_t base = m_scroll->subviews().size() - keptCount;
    std::vector<std::shared_ptr<UIView>> views;
    std::vector<JVSceneEditRow> rows;
    std::vector<double> tops;
    double y = 0;
    std::size_t i = 0;
    for (const auto& section : m_sections) {
        y += section.headerHeight;
        for (std::size_t n = 0; n < section.rows.size(); ++n, ++i) {
            const auto& row = *planned[i];
            std::shared_ptr<UIView> v;
            if (from[i] != kNew) {
                v = m_rowViews[from[i]];
                if (v->frame().origin.y != y || v->frame().size.height != row.height)
                    v->setFrame(CGRect::make(0, y, width, row.height));
            } else {
                v = makeRow(row, y, width);
            }
            const auto& subviews = m_scroll->subviews();
            if (base + i >= subviews.size() || subviews[base + i] != v)
                m_scroll->insertSubviewAtIndex(v, base + i);
            views.push_back(std::move(v));
            rows.push_back(row);
            tops.push_back(y);
            y += row.height;
        }
    }
    m_rowViews = std::move(views);
    m_viewRows = std::move(rows);
    m_rowTops = std::move(tops);
    m_rowWidth = width;
    m_scroll->setContentSize({ width, y + 20 });
}

std::shared_ptr<UIView> JVEditSceneViewController::makeRow(const JVSceneEditRow& row, double y, double width)
{
    using Kind = JVSceneEditRow::Kind;
    std::weak_ptr<JVEditSceneViewController> weak = weakFromThis<JVEditSceneViewController>();
    auto control = std::make_shared<UIControl>();
    control->setFrame(CGRect::make(0, y, width, row.height));
    bool frame = row.kind == Kind::ConditionEnd || row.kind == Kind::ActionEnd;
    control->setBackgroundColor(row.kind == Kind::Delete ? UIColor::clearColor() : JV_HexColor(0xFFFFFF));
    if (!row.identifier.empty())
        control->setAccessibilityIdentifier(row.identifier);
    if (!row.elementIdentifier.empty()) {
        // The kind's name covers the row and lets its touches through,
        // so the row itself keeps the identifier that tells it apart.
        auto element = std::make_shared<UIView>();
        element->setFrame(control->bounds());
        element->setUserInteractionEnabled(false);
        element->setAccessibilityIdentifier(row.elementIdentifier);
        control->addSubview(element);
    }
    if (auto cell = frameCell(row, width)) {
        // The cell paints the row; the row takes the taps its controls leave.
        control->setBackgroundColor(UIColor::clearColor());
        control->addSubview(cell);
        cell->layoutIfNeeded();
        nameFrameCellParts(*cell, row);
        if (!frame && row.kind != Kind::ConditionHead && row.kind != Kind::ActionHead) {
            auto copy = row;
            std::weak_ptr<JVTableViewCell> weakCell = cell;
            control->addTarget(
                [weak, copy, weakCell](UIControl&) {
                    auto self = weak.lock();
                    if (!self || self->m_reordering)
                        return;
                    if (copy.kind == Kind::ConditionEmpty || copy.kind == Kind::ActionEmpty) {
                        // The placeholder starts adding by its item's type.
                        if (auto placeholder = weakCell.lock())
                            placeholder->didSelectRow();
                        return;
                    }
                    self->tapRow(copy);
                },
                UIControlEventTouchUpInside);
        }
        return control;
    }
    if (row.kind == Kind::LocalNote) {
        auto note = std::make_shared<JVSceneLocalSceneDescCell>();
        note->setFrame(control->bounds());
        if (row.item) {
            note->setItem(row.item);
            row.item->setTableViewCell(note);
        }
        note->setIsLocalScene(row.localScene);
        control->addSubview(note);
        return control;
    }
    if (row.kind == Kind::Delete) {
        addDeleteButton(*control, row, width);
        return control;
    }
    // A condition's or action's row is its class's cell, its arrow the
    // rightmost element; while reordering, the handle stands before it.
    std::shared_ptr<JVSceneEditSceneBaseTableViewCell> cell = entryCell(row, width);
    if (cell) {
        // The cell paints the row's white itself.
        control->setBackgroundColor(UIColor::clearColor());
        control->addSubview(cell);
    }
    double edge = row.arrow ? width - JVSceneEditSceneBaseTableViewCell::kArrowInset : width;
    double right = 16;
    bool actionsFirstRow = row.movable && row.actionShowKey == firstShowKey(row);
    if (m_reordering) {
        if (actionsFirstRow) {
            addReorderHandle(*control, row, edge);
            right = 48;
        }
    }
    right += width - edge;
    if (cell) {
        // The texts wrap at the width the plan measured the row's height at.
        double left = JVSceneEditRows::textLeft(row);
        double textWidth = row.arrow ? JVSceneEditRows::textWidth(row, width) : std::max(0.0, width - left - right);
        using Base = JVSceneEditSceneBaseTableViewCell;
        cell->setEditingRoom(width - Base::kArrowInset - Base::kArrowWidth - Base::kArrowGap - left - textWidth);
        cell->layoutIfNeeded();
        cell->arrowImageView()->setAccessibilityIdentifier(row.identifier + "_arrow");
        if (auto device = std::dynamic_pointer_cast<JVSceneActionDeviceTableViewCell>(cell)) {
            device->colorView()->setAccessibilityIdentifier(row.identifier + "_swatch");
            device->stateLabel()->setAccessibilityIdentifier(row.identifier + "_offline");
        }
    } else if (row.kind == Kind::NotSupported) {
        // Shown blank: it can only be deleted.
        if (auto blank = row.item ? hostedCellOfClass(row.item->cellClass()) : nullptr) {
            hosted(blank, row.item, row, width);
            control->setBackgroundColor(UIColor::clearColor());
            control->insertSubviewAtIndex(blank, 0);
        }
    } else if (row.kind == Kind::Style) {
        // A half-clear rounded band under its cell: title bold and further in, the preview at the right.
        control->setBackgroundColor(UIColor::colorWithRed(1, 1, 1, 0.5));
        control->layer()->setCornerRadius(12);
        if (auto style = row.item ? hostedCellOfClass(row.item->cellClass()) : nullptr) {
            hosted(style, row.item, row, width);
            control->addSubview(style);
        }
    }
    if (row.deletable && !m_reordering)
        addRowSwipe(control, row);
    auto copy = row;
    control->addTarget(
        [weak, copy](UIControl&) {
            auto self = weak.lock();
            // While reordering, rows only move; a tap on an open row closes it.
            if (!self || self->m_reordering || self->closeOpenSwipe())
                return;
            self->tapRow(copy);
        },
        UIControlEventTouchUpInside);
    return control;
}

void JVEditSceneViewController::addRowSwipe(const std::shared_ptr<UIControl>& control, const JVSceneEditRow& row)
{
    std::weak_ptr<JVEditSceneViewController> weak = weakFromThis<JVEditSceneViewController>();
    std::string id = row.identifier;
    std::vector<JVSceneRowSwipe::Button> buttons;
    buttons.push_back({ jv_localized("jv_delete"), UIColor::colorWithHex(0xFF3B30), id + "_delete", [weak, id] {
                           if (auto self = weak.lock())
                               self->deleteRow(id);
                       } });
    // The item's second swipe action starts the reorder of the table.
    if (row.item && row.item->multiSwipeAction() && row.item->moreForTableOrder())
        buttons.push_back({ jv_localized("scene_reorder"), UIColor::colorWithHex(0xC7C7CC), id + "_reorder", [weak] {
                               if (auto self = weak.lock())
                                   self->beginReorder();
                           } });
    auto swipe = JVSceneRowSwipe::attach(control, std::move(buttons));
    if (!swipe)
        return;
    // One row open at a time.
    swipe->setWillOpen([weak](JVSceneRowSwipe& opening) {
        auto self = weak.lock();
        if (!self)
            return;
        if (auto open = self->m_openSwipe.lock(); open && open.get() != &opening)
            open->close();
        self->m_openSwipe = opening.weak_from_this();
    });
}

bool JVEditSceneViewController::closeOpenSwipe()
{
    auto open = m_openSwipe.lock();
    m_openSwipe.reset();
    if (!open || open->offset() == 0)
        return false;
    open->close();
    return true;
}

// The cell of a card's head, placeholder, end or warning row, or of a band
// under the cards, filled as a table would fill it; null for the others.
std::shared_ptr<JVTableViewCell> JVEditSceneViewController::frameCell(const JVSceneEditRow& row, double width)
{
    using Kind = JVSceneEditRow::Kind;
    std::shared_ptr<JVTableViewCell> cell;
    std::shared_ptr<JVTableViewCellItem> item = std::make_shared<JVTableViewCellItem>();
    switch (row.kind) {
    case Kind::ConditionHead:
    case Kind::ConditionEmpty:
    case Kind::ConditionEnd:
    case Kind::ActionEnd:
    case Kind::UnknownExecutor:
        if (!row.item)
            return nullptr;
        item = row.item;
        cell = hostedCellOfClass(item->cellClass());
        break;
    case Kind::ActionHead:
    case Kind::ActionEmpty: {
        if (!row.item)
            return nullptr;
        item = row.item;
        cell = hostedCellOfClass(item->cellClass());
        // The head and placeholder add by the editor's own gateway.
        Value data = item->customData();
        const Value gateway = addActionData("");
        for (const auto& [key, value] : gateway.dictionaryValue())
            data.set(key, value);
        item->setCustomData(data);
        break;
    }
    case Kind::Name:
        cell = std::make_shared<HostedCell<JVSceneNameTableViewCell>>();
        if (row.item)
            item = row.item;
        break;
    case Kind::HomePageSwitch:
        cell = std::make_shared<HostedCell<JVSceneSwitchTableViewCell>>();
        item = row.item ? row.item : std::make_shared<JVSceneSwitchTableViewCellItem>();
        break;
    case Kind::ValidTime:
        cell = std::make_shared<HostedCell<JVSceneValidTimeTableViewCell>>();
        item = row.item ? row.item : std::make_shared<JVSceneValidTimeTableViewCellItem>();
        item->setCustomData(Value::dict({ { "title", row.title }, { "detail", row.detail } }));
        break;
    default:
        return nullptr;
    }
    return hosted(std::move(cell), std::move(item), row, width);
}

// The names tests and screen readers know a hosted cell's parts by.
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

// The cell of a condition's or an action's row, made by its item's class
// and handed that item as a table would; null for the other rows. It takes
// no touches: the row under it does (its swipe, its taps), and the reorder
// handle over it.
std::shared_ptr<JVSceneEditSceneBaseTableViewCell> JVEditSceneViewController::entryCell(const JVSceneEditRow& row, double width)
{
    if (!row.item || (!row.condition && !(row.action && row.kind != JVSceneEditRow::Kind::NotSupported)))
        return nullptr;
    auto cell = std::dynamic_pointer_cast<JVSceneEditSceneBaseTableViewCell>(hostedCellOfClass(row.item->cellClass()));
    auto item = row.item;
    if (!cell)
        return nullptr;
    return hosted(std::move(cell), std::move(item), row, width);
}

// The last row: the delete row, its button hidden for a rule never saved
// (the row keeps its height). Deleted, the editor closes as it does.
void JVEditSceneViewController::addDeleteButton(UIControl& control, const JVSceneEditRow& row, double width)
{
    auto model = editorSession()->currentSceneModel();
    std::shared_ptr<JVTableViewCellItem> item = std::dynamic_pointer_cast<JVSceneDeleteTableViewCellItem>(row.item);
    if (!item)
        item = std::make_shared<JVSceneDeleteTableViewCellItem>();
    item->setRawModel(model ? model->copyRecord() : std::shared_ptr<JarvoSmartSceneModel>());
    item->setCustomData(Value::dict({ { "buttonHidden", row.buttonHidden || !model || editorSession()->isAddingNewScene() } }));
    auto cell = std::make_shared<JVSceneDeleteTableViewCell>();
    cell->setItem(item);
    item->setTableViewCell(cell);
    cell->jv_initViewIfNeeded();
    cell->setFrame(CGRect::make(0, 0, width, row.height));
    cell->cellWillAppear();
    std::weak_ptr<JVEditSceneViewController> weak = weakFromThis<JVEditSceneViewController>();
    cell->setDidDelete([weak] {
        if (auto self = weak.lock())
            self->close();
    });
    control.layer()->setCornerRadius(8);
    control.addSubview(cell);
    cell->layoutIfNeeded();
}

std::size_t JVEditSceneViewController::actionRowCount() const
{
    std::size_t n = 0;
    for (const auto& r : actionRows())
        if (r.movable && r.actionShowKey == firstShowKey(r))
            ++n;
    return n;
}

// The handle an action's first row is dragged by while reordering: the row
// follows the finger and, let go over another action's row, takes its place.
void JVEditSceneViewController::addReorderHandle(UIControl& control, const JVSceneEditRow& row, double edge)
{
    auto handle = std::make_shared<UIImageView>(UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_scene_reorder_handle"));
    handle->setFrame(CGRect::make(edge - 44, (row.height - 28) / 2, 28, 28));
    handle->setContentMode(UIViewContentMode::Center);
    handle->setUserInteractionEnabled(true);
    handle->setAccessibilityLabel(jv_localized("scene_reorder"));
    handle->setAccessibilityIdentifier(row.identifier + "_handle");
    control.addSubview(handle);
    std::weak_ptr<JVEditSceneViewController> weak = weakFromThis<JVEditSceneViewController>();
    std::weak_ptr<UIView> rowView = std::static_pointer_cast<UIView>(control.sharedFromThis<UIControl>());
    auto pan = std::make_shared<UIPanGestureRecognizer>();
    auto startY = std::make_shared<double>(0);
    std::string id = row.identifier;
    pan->addTarget([weak, rowView, startY, id](UIGestureRecognizer& g) {
        auto self = weak.lock();
        auto view = rowView.lock();
        if (!self || !view || !self->m_scroll)
            return;
        auto& drag = static_cast<UIPanGestureRecognizer&>(g);
        CGPoint centre = view->center();
        switch (drag.state()) {
        case UIGestureRecognizerState::Began:
            *startY = centre.y;
            self->m_scroll->bringSubviewToFront(view.get());
            break;
        case UIGestureRecognizerState::Changed:
            centre.y = *startY + drag.translationInView(self->m_scroll.get()).y;
            view->setCenter(centre);
            break;
        default: {
            double dropped = *startY + drag.translationInView(self->m_scroll.get()).y;
            if (drag.state() != UIGestureRecognizerState::Ended || !self->dropActionRow(id, dropped))
                self->m_rowWidth = -1, self->rebuild();
            break;
        }
        }
    });
    handle->addGestureRecognizer(pan);
}

bool JVEditSceneViewController::dropActionRow(const std::string& identifier, double y)
{
    const auto& rows = actionRows();
    std::optional<std::size_t> from, to;
    double best = 1e9;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].movable || rows[i].actionShowKey != firstShowKey(rows[i]))
            continue;
        if (rows[i].identifier == identifier)
            from = i;
        // The action whose first row lies nearest to where the row was let go.
        for (std::size_t v = 0; v < m_viewRows.size(); ++v)
            if (m_viewRows[v].identifier == rows[i].identifier && m_viewRows[v].kind == rows[i].kind) {
                double distance = std::abs(m_rowTops[v] + rows[i].height / 2 - y);
                if (distance < best)
                    best = distance, to = i;
            }
    }
    return from && to && *from != *to && moveActionRow(*from, *to);
}

void JVEditSceneViewController::showStyleSheet()
{
    // A new panel at every tap: it asks the cloud again and starts on the colours.
    m_styleVC = std::make_shared<JVSceneCustomStyleVC>();
    auto sheet = JVAlertView::initWithViewAndTitle("", "", m_styleVC->view(), JVAlertViewStyle::ActionSheet, {}, "",
        [](const JVAlertView::Ptr&, long) { });
    sheet->show();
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
    case Kind::Style:
        showStyleSheet();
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
