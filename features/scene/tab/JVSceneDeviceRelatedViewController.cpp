/*
 * Filters the rules the home store holds down to those that touch one device or group, and shows
 * them as cards in up to two sections. initData fills the scene and automation lists, and
 * reloadList then shows the collection or the empty view from them, so they run in that order on
 * loading, on return and after a fetch. The data source methods and taps read the same two lists:
 * listOf turns a section into its list, flatIndex turns a card's place into an index of rules().
 * Running, editing and switching are handed to shared objects.
 */
#include "features/scene/tab/JVSceneDeviceRelatedViewController.h"

#include "features/scene/guide/JVAddSmartViewController.h"
#include "features/scene/list/JVSmartSceneHomeBiz.h"
#include "features/scene/list/UIImageJVSceneDefaultSkin.h"
#include "features/scene/module/JVSceneScreens.h"
#include "features/scene/module/JVSmartSceneModuleImpl.h"
#include "features/scene/module/JVJXHomeSceneActionUtil.h"
#include "features/scene/run/JVSceneRunner.h"
#include "features/scene/list/JVSceneCardLook.h"
#include "features/scene/tab/JVSceneRelatedSceneCollectionCell.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CALayer.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIViewJVEmptyView.h"
#include "uikit/empty/JVEmptyView.h"

JV_REGISTER_CLASS(JVSceneDeviceRelatedViewController);
JV_INSTANCE_VARIABLES(JVSceneDeviceRelatedViewController, m_empty, m_collection, m_addSmart)

namespace {

// The padding is added on both sides of the title, so it adds 60 to the button's width.
constexpr double kAddSmartHeight = 36, kAddSmartMinWidth = 120, kAddSmartPadding = 30;

// Condition kinds that name a device: data point, PIR, a device's
// numeric and enum values.
bool namesADevice(std::int64_t entityType)
{
    return entityType == 1 || entityType == 7 || entityType == 9 || entityType == 11;
}

// A rule with either type field set is left out of both lists, even when it names the device.
bool ownRule(const std::shared_ptr<JarvoSmartSceneModel>& rule)
{
    return rule && rule->recommendType == 0 && rule->collectionType == 0;
}

} // namespace

// The function returned captures nothing and looks the group up on each call, so its answer
// follows the cache of that moment. A group that is not found, or has no model, counts as not
// holding the device.
JVSceneDeviceRelatedViewController::Membership JVSceneDeviceRelatedViewController::kitMembership()
{
    return [](const std::string& groupId, const std::string& devId) {
        auto group = JarvoSmartGroup::groupWithGroupId(groupId);
        auto model = group ? group->groupModel() : nullptr;
        if (!model)
            return false;
        for (const auto& member : JVHomeCacheService::sharedInstance()->getDeviceListWithGroupId(model->groupIdValue()))
            if (member && member->devId() == devId)
                return true;
        return false;
    };
}

// The first match settles it, conditions before actions. On a group page conditions never count:
// for group "g1" only a deviceGroupDpIssue action whose entityId is "g1" relates the rule. Null
// conditions and actions are skipped, and executors not listed here relate nothing.
bool JVSceneDeviceRelatedViewController::isRelated(const JarvoSmartSceneModel& rule, const std::string& entityId,
    int entityType, const Membership& members)
{
    // Without this check an empty id would equal the entityId of a condition or action that has
    // none filled in.
    if (entityId.empty())
        return false;
    bool devicePage = entityType == kDevice;
    for (const auto& c : rule.conditions)
        if (devicePage && c && namesADevice(c->entityType) && c->entityId == entityId)
            return true;
    for (const auto& a : rule.actions) {
        if (!a)
            continue;
        const std::string& executor = a->actionExecutor;
        if (executor == "dpIssue" || executor == "irIssue" || executor == "irIssueVii") {
            if (devicePage && a->entityId == entityId)
                return true;
        } else if (executor == "deviceGroupDpIssue") {
            // The action's entityId is a group here. On the page of device "d1" an action on "g1"
            // matches when members("g1", "d1") is true; on a group page the ids are compared
            // directly. An empty members function means no match on a device page.
            if (devicePage ? members && members(a->entityId, entityId) : a->entityId == entityId)
                return true;
        }
    }
    return false;
}

// Scenes come before automations, the order flatIndex counts in; changing one without the other
// would make a tap open the wrong rule.
JVSceneLists::SceneList JVSceneDeviceRelatedViewController::rules() const
{
    auto out = m_sceneList;
    out.insert(out.end(), m_automationList.begin(), m_automationList.end());
    return out;
}

// The order matters: reloadList hands out the button made by makeAddSmartButton and uses the
// collection made by initView, and it decides from the lists initData filled. All of them must
// exist before it first runs.
void JVSceneDeviceRelatedViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF8F8F8));
    m_empty = std::make_shared<JVEmptyView>();
    m_empty->setImage(jv_scene_default_skin_imageNamed("jv_empty_no_add"));
    m_empty->setTitle(jv_localized("jv_scene_no_related_scenes"));
    makeAddSmartButton();
    initData();
    initView();
    reloadList();
    auto store = JVSmartSceneHomeBiz::sharedInstance();
    if (!store->all().empty())
        return;
    // Nothing held yet for the home: its list once, then filtered as usual.
    std::weak_ptr<JVSceneDeviceRelatedViewController> weak = weakFromThis<JVSceneDeviceRelatedViewController>();
    // The list passed to the success block is ignored, since initData reads the store's pages
    // again. The weak pointer lets the page go away while the request is running; the answer then
    // changes nothing here.
    store->getSceneListWithHomeId_withSuccess_failure(store->homeId(),
        [weak](const JVSmartSceneHomeBiz::SceneList&) {
            if (auto self = weak.lock()) {
                self->initData();
                self->reloadList();
            }
        },
        [](const NSError& error) { JXProgressUtils::showError(error); });
}

void JVSceneDeviceRelatedViewController::viewDidAppearNotAtFirstTime(bool animated)
{
    JXBaseViewController::viewDidAppearNotAtFirstTime(animated);
    // Back from the editor or a run: what the lists hold now.
    initData();
    reloadList();
}

// Rebuilds the title, m_entityFound and both lists from nothing. An id that resolves to no device
// or group shows an error and leaves the title empty, but the filter still runs, so rules that
// name the id are listed. Only an empty id stops before the filter.
void JVSceneDeviceRelatedViewController::initData()
{
    // Clearing comes before the early return below, so an empty id leaves no rules from an earlier
    // pass, and repeated calls do not add a rule twice.
    m_sceneList.clear();
    m_automationList.clear();
    std::string name;
    bool found = false;
    if (m_entityType != kDevice) {
        auto group = m_entityId.empty() ? nullptr : JarvoSmartGroup::groupWithGroupId(m_entityId);
        if (auto model = group ? group->groupModel() : nullptr) {
            found = true;
            name = model->name();
        }
    } else {
        auto device = m_entityId.empty() ? nullptr : JarvoSmartDevice::deviceWithDeviceId(m_entityId);
        if (auto model = device ? device->deviceModel() : nullptr) {
            found = true;
            name = model->name();
        }
    }
    m_entityFound = found && !m_entityId.empty();
    if (!m_entityFound)
        JXProgressUtils::showError(jv_localized("scene_not_find_dev_info"));
    setTitle(name);
    if (m_entityId.empty())
        return;
    auto members = kitMembership();
    const auto& pages = JVSmartSceneHomeBiz::sharedInstance()->pages();
    for (const auto& rule : pages.automations)
        if (ownRule(rule) && isRelated(*rule, m_entityId, m_entityType, members))
            m_automationList.push_back(rule);
    for (const auto& rule : pages.scenes)
        if (ownRule(rule) && isRelated(*rule, m_entityId, m_entityType, members))
            m_sceneList.push_back(rule);
}

void JVSceneDeviceRelatedViewController::initView()
{
    CGFloat width = JV_ScreenWidth();
    // The 48 is the 16 inset on the left, the 16 on the right and the 16 between two cards, which
    // gives two to a row. A width of 375 gives cards 163.5 wide and about 122.6 high; changing an
    // inset or the spacing below means changing this number too.
    CGFloat side = (width - 48) / 2;
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setItemSize({ side, side * 0.75 });
    layout->setSectionInset({ 0, 16, 8, 16 });
    layout->setMinimumInteritemSpacing(16);
    layout->setMinimumLineSpacing(16);
    layout->setHeaderReferenceSize({ width, 44 });
    CGFloat top = JV_NaviBarHeight();
    // The list starts under the navigation bar and takes the rest of the view; the lower bound
    // keeps its height from going negative when the view is shorter than the bar.
    m_collection = std::make_shared<UICollectionView>(
        CGRect::make(0, top, width, std::max<CGFloat>(0, view()->bounds().size.height - top)), layout);
    m_collection->setBackgroundColor(UIColor::clearColor());
    m_collection->registerClass<JVSceneRelatedSceneCollectionCell>(JVSceneRelatedSceneCollectionCell::kIdentifier);
    m_collection->registerSupplementaryClass<JVSceneRelatedCollectionViewHeaderView>(UICollectionElementKindSectionHeader,
        JVSceneRelatedCollectionViewHeaderView::kIdentifier);
    // The page owns the collection, so it passes itself as a weak pointer; a strong one held there
    // would keep both alive.
    m_collection->setDataSource(weakFromThis<JVSceneDeviceRelatedViewController>());
    m_collection->setDelegate(weakFromThis<JVSceneDeviceRelatedViewController>());
    view()->addSubview(m_collection);
    setJv_emptyView(*view(), m_empty);
}

// Shows exactly one of the two: the collection when either list has a rule, otherwise the empty
// view. Both branches set the hidden state, because a later pass can go from rules to none or
// back.
void JVSceneDeviceRelatedViewController::reloadList()
{
    if (!m_sceneList.empty() || !m_automationList.empty()) {
        m_collection->setHidden(false);
        jv_hideEmptyView(*view(), false);
        m_collection->reloadData();
        return;
    }
    m_collection->setHidden(true);
    // A new rule starts here only for one who may make it, and only from a
    // device or group that is there.
    bool offer = m_entityFound && JVSmartSceneModuleImpl::mayManageRules();
    // Set on each empty pass, as the entity or the user's rights may have changed since the last
    // one; nullptr withdraws a button offered earlier.
    m_empty->setActionArr(offer ? std::make_shared<std::vector<std::shared_ptr<UIView>>>(
                                      std::vector<std::shared_ptr<UIView>> { m_addSmart })
                                : nullptr);
    jv_showEmptyView(*view(), false);
}

void JVSceneDeviceRelatedViewController::makeAddSmartButton()
{
    m_addSmart = UIButton::buttonWithType(UIButtonType::Custom);
    m_addSmart->setTitle(jv_localized("jv_add_smart"), UIControlStateNormal);
    m_addSmart->titleLabel()->setFont(UIFont::boldSystemFontOfSize(14));
    m_addSmart->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    auto theme = JVTheme::theme();
    m_addSmart->setBackgroundColor(theme ? theme->primary_button_bg_color() : JV_HexColor(0x1E6FFF));
    m_addSmart->layer()->setCornerRadius(kAddSmartHeight / 2);
    m_addSmart->setAccessibilityIdentifier("related_add_smart");
    // The title's own width plus the padding, then kept between 120 and the screen's width less
    // 32. A title 80 wide gives 140, one 40 wide gives 100 and is raised to 120; on a screen 375
    // wide the button stops at 343.
    double width = m_addSmart->titleLabel()->sizeThatFits({ JV_ScreenWidth(), kAddSmartHeight }).width + 2 * kAddSmartPadding;
    m_addSmart->setFrame(CGRect::make(0, 0, std::min(std::max(width, kAddSmartMinWidth), JV_ScreenWidth() - 32), kAddSmartHeight));
    std::weak_ptr<JVSceneDeviceRelatedViewController> weak = weakFromThis<JVSceneDeviceRelatedViewController>();
    m_addSmart->addTarget(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->presentAddSmart();
        },
        UIControlEventTouchUpInside);
}

void JVSceneDeviceRelatedViewController::presentAddSmart()
{
    // Presented in a stack of its own: its cards push the guide there, and
    // a save in the editor closes the whole stack back to this page.
    auto chooser = std::make_shared<JVAddSmartViewController>();
    JVSceneScreens::present(chooser);
}

// Sections close up when a list is empty. With 2 scenes and 3 automations, section 0 is the scenes
// and section 1 the automations; with no scenes, section 0 is the automations and section 1 is
// nullptr. The result points at the member itself, so callers can compare addresses to learn which
// list they got.
const JVSceneLists::SceneList* JVSceneDeviceRelatedViewController::listOf(long section) const
{
    if (section == 0)
        return !m_sceneList.empty() ? &m_sceneList : (!m_automationList.empty() ? &m_automationList : nullptr);
    if (section == 1 && !m_sceneList.empty() && !m_automationList.empty())
        return &m_automationList;
    return nullptr;
}

// Answers nullptr for a section or item outside the lists, so a stale index path does not read
// past their end.
std::shared_ptr<JarvoSmartSceneModel> JVSceneDeviceRelatedViewController::ruleAt(const NSIndexPath& indexPath) const
{
    const auto* list = listOf(indexPath.section());
    if (!list || indexPath.item() < 0 || std::size_t(indexPath.item()) >= list->size())
        return nullptr;
    return (*list)[std::size_t(indexPath.item())];
}

// Automations are counted after the scenes: with 2 scenes, item 1 of the automations is index 3 of
// rules(). With no scenes the offset is 0. The item is not checked here; tapRule checks the
// resulting index.
std::size_t JVSceneDeviceRelatedViewController::flatIndex(const NSIndexPath& indexPath) const
{
    return std::size_t(indexPath.item()) + (listOf(indexPath.section()) == &m_automationList ? m_sceneList.size() : 0);
}

long JVSceneDeviceRelatedViewController::numberOfSectionsInCollectionView(UICollectionView&)
{
    // Must agree with listOf: the sections counted here are exactly those for which it returns a
    // list.
    return long(!m_sceneList.empty()) + long(!m_automationList.empty());
}

long JVSceneDeviceRelatedViewController::collectionView_numberOfItemsInSection(UICollectionView&, long section)
{
    const auto* list = listOf(section);
    return list ? long(list->size()) : 0;
}

std::shared_ptr<UICollectionViewCell> JVSceneDeviceRelatedViewController::collectionView_cellForItemAtIndexPath(
    UICollectionView& view, const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<JVSceneRelatedSceneCollectionCell>(
        view.dequeueReusableCellWithReuseIdentifier_forIndexPath(JVSceneRelatedSceneCollectionCell::kIdentifier, indexPath));
    auto rule = ruleAt(indexPath);
    if (!cell || !rule)
        return cell;
    cell->setSceneModel(rule);
    cell->setIndex(flatIndex(indexPath));
    std::weak_ptr<JVSceneDeviceRelatedViewController> weak = weakFromThis<JVSceneDeviceRelatedViewController>();
    // The handlers capture the rule, not its index path, so they still act on the card's own rule
    // after the lists are rebuilt. The page is captured weakly because it owns the collection that
    // shows the cell.
    cell->setOnEdit([weak, rule] {
        if (auto self = weak.lock())
            self->edit(rule);
    });
    cell->setOnSwitch([weak, rule](bool on) {
        if (auto self = weak.lock())
            self->switchRule(rule, on);
    });
    return cell;
}

std::shared_ptr<UICollectionReusableView> JVSceneDeviceRelatedViewController::collectionView_viewForSupplementaryElementOfKind_atIndexPath(
    UICollectionView& view, const std::string& kind, const NSIndexPath& indexPath)
{
    if (kind != UICollectionElementKindSectionHeader)
        return nullptr;
    auto header = std::dynamic_pointer_cast<JVSceneRelatedCollectionViewHeaderView>(
        view.dequeueReusableSupplementaryViewOfKind_withReuseIdentifier_forIndexPath(kind,
            JVSceneRelatedCollectionViewHeaderView::kIdentifier, indexPath));
    if (header)
        header->setTitle(jv_localized(listOf(indexPath.section()) == &m_sceneList ? "jv_scene" : "jv_automatic"));
    return header;
}

void JVSceneDeviceRelatedViewController::collectionView_didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& indexPath)
{
    tapRule(flatIndex(indexPath));
}

// The index is one of rules(), scenes first, and an index past the end does nothing. What happens
// depends on the rule's own isManualScene, not on the section it was tapped in.
void JVSceneDeviceRelatedViewController::tapRule(std::size_t index)
{
    auto all = rules();
    if (index >= all.size())
        return;
    auto rule = all[index];
    if (rule->isManualScene())
        JVSceneRunner::shared()->run(rule);
    else
        edit(rule);
}

void JVSceneDeviceRelatedViewController::edit(const std::shared_ptr<JarvoSmartSceneModel>& rule)
{
    JVJXHomeSceneActionUtil::sharedInstance()->editScene(rule);
}

// The home store gets the change; the page's two lists are not filtered again here, and only an
// error has a handler.
void JVSceneDeviceRelatedViewController::switchRule(const std::shared_ptr<JarvoSmartSceneModel>& rule, bool on)
{
    // The card keeps what the user chose; a refusal is only told.
    JVSmartSceneHomeBiz::sharedInstance()->setAuto_enable_success_failure(rule, on, nullptr,
        [](const NSError& error) { JXProgressUtils::showError(error); });
}
