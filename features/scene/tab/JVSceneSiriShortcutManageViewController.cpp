/*
 * Lists the user's own scenes in a table, one voice shortcut card each, with an optional help item
 * in the bar. viewDidLoad copies the scenes from the home's data once, then builds the table over
 * that list and shows an empty view if there are none. When a shortcut changes, a notification
 * reloads the table; each card is filled again and asks the voice service for its phrase, so this
 * controller keeps no phrases itself. The help item arrives separately, through a callback from
 * the domain service.
 */
#include "features/scene/tab/JVSceneSiriShortcutManageViewController.h"

#include "features/scene/list/JVSmartSceneHomeBiz.h"
#include "features/scene/tab/JVSceneSiriShortcutCell.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "foundation/domains/JVDomainQueryProtocol.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/core/UIViewJVEmptyView.h"
#include "uikit/empty/JVEmptyView.h"

JV_REGISTER_CLASS(JVSceneSiriShortcutManageViewController);
JV_INSTANCE_VARIABLES(JVSceneSiriShortcutManageViewController, m_tableView)

namespace {

constexpr double kSectionGap = 8;
// The same key serves the lookup and the opening of the page, so the two have to stay in step.
constexpr const char* kHelpKey = "siri_help_url";

// Makes a new view per call, since a view can have just one superview and the header and footer
// are on screen together.
std::shared_ptr<UIView> gapView()
{
    auto gap = std::make_shared<UIView>();
    gap->setFrame(CGRect::make(0, 0, JV_ScreenWidth(), kSectionGap));
    gap->setBackgroundColor(UIColor::clearColor());
    return gap;
}

} // namespace

JVSceneSiriShortcutManageViewController::~JVSceneSiriShortcutManageViewController()
{
    // Ends the registration made in initData. The block there holds the controller weakly, so it
    // does nothing if it still runs after this.
    NSNotificationCenter::defaultCenter().removeObserver(m_observer.get());
}

void JVSceneSiriShortcutManageViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF8F8F8));
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("jv_siri_shortcut")));
    // The data comes first: the table reads m_sceneList as soon as it asks for rows, and the check
    // for an empty list below needs it filled.
    initData();
    initView();
    if (m_sceneList.empty()) {
        auto empty = std::make_shared<JVEmptyView>();
        empty->setImage(UIImage::imageNamed("jv_list_empty"));
        setJv_emptyView(*view(), empty);
        jv_showEmptyView(*view(), false);
    }
}

// Reads what the home already holds and fetches nothing. Scenes are appended without clearing the
// list, so a second call would show each of them twice.
void JVSceneSiriShortcutManageViewController::initData()
{
    // The home's own scenes; templates are not the user's yet.
    for (const auto& scene : JVSmartSceneHomeBiz::sharedInstance()->pages().scenes)
        if (scene && scene->recommendType == 0 && scene->collectionType == 0)
            m_sceneList.push_back(scene);
    std::weak_ptr<JVSceneSiriShortcutManageViewController> weak = weakFromThis<JVSceneSiriShortcutManageViewController>();
    // Delivered on the main queue because the handler reloads the table. The weak capture keeps
    // the notification centre from holding the screen alive.
    NSNotificationCenter::defaultCenter().addObserver(m_observer, kNotificationSceneShortcutDidUpdateData,
        [weak](const NSNotification&) {
            if (auto self = weak.lock())
                self->receiveShortcutUpdateNotification();
        },
        nullptr, DispatchQueue::main());
    checkIfHasSiriHelp();
}

void JVSceneSiriShortcutManageViewController::initView()
{
    // The table starts under the navigation bar and fills the rest: a bar of 88 on an 812 high
    // screen leaves 724.
    double top = JV_NaviBarHeight();
    m_tableView = std::make_shared<UITableView>(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top),
        UITableViewStyle::Grouped);
    m_tableView->setBackgroundColor(UIColor::clearColor());
    m_tableView->setSeparatorColor(UIColor::clearColor());
    m_tableView->registerClass<JVSceneSiriShortcutCell>(JVSceneSiriShortcutCell::kReuseIdentifier);
    // sharedFromThis needs a controller already owned by a shared_ptr, so this cannot run from the
    // constructor.
    m_tableView->setDataSource(sharedFromThis<JVSceneSiriShortcutManageViewController>());
    m_tableView->setDelegate(sharedFromThis<JVSceneSiriShortcutManageViewController>());
    view()->addSubview(m_tableView);
}

void JVSceneSiriShortcutManageViewController::receiveShortcutUpdateNotification()
{
    // The observer is registered before initView makes the table, so there may be nothing to
    // reload yet.
    if (m_tableView)
        m_tableView->reloadData();
}

long JVSceneSiriShortcutManageViewController::tableView_numberOfRowsInSection(UITableView&, long)
{
    return long(m_sceneList.size());
}

std::shared_ptr<UITableViewCell> JVSceneSiriShortcutManageViewController::tableView_cellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<JVSceneSiriShortcutCell>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath(JVSceneSiriShortcutCell::kReuseIdentifier, indexPath));
    // Covers a dequeue that gives nothing or a cell of another class, so the code below can rely
    // on having a card.
    if (!cell)
        cell = std::make_shared<JVSceneSiriShortcutCell>();
    // The cast also turns a negative row into a huge number, so the one check below catches both
    // ends of the range.
    const auto row = std::size_t(indexPath.row());
    if (row >= m_sceneList.size())
        return cell;
    cell->setSceneModel(m_sceneList[row]);
    // Identifiers follow the row and are written at each fill, because a reused cell still carries
    // those of its former row. Row 2 gives scene_shortcut_2.
    const std::string index = std::to_string(row);
    cell->setAccessibilityIdentifier("scene_shortcut_" + index);
    cell->backImageView()->setAccessibilityIdentifier("scene_shortcut_picture_" + index);
    cell->arrowImageView()->setAccessibilityIdentifier("scene_shortcut_arrow_" + index);
    return cell;
}

std::optional<double> JVSceneSiriShortcutManageViewController::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    // The 92 are the 76 high card plus the gap of 8 that the cell leaves above and below it.
    return JVSceneSiriShortcutCell::kRowHeight;
}

std::optional<double> JVSceneSiriShortcutManageViewController::tableView_heightForHeaderInSection(UITableView&, long)
{
    // Given explicitly, together with the clear views below, because a grouped table otherwise
    // uses its own default spacing around a section.
    return kSectionGap;
}

std::optional<double> JVSceneSiriShortcutManageViewController::tableView_heightForFooterInSection(UITableView&, long)
{
    return kSectionGap;
}

std::shared_ptr<UIView> JVSceneSiriShortcutManageViewController::tableView_viewForHeaderInSection(UITableView&, long)
{
    return gapView();
}

std::shared_ptr<UIView> JVSceneSiriShortcutManageViewController::tableView_viewForFooterInSection(UITableView&, long)
{
    return gapView();
}

// A help page is offered only when the domain list knows one.
void JVSceneSiriShortcutManageViewController::checkIfHasSiriHelp()
{
    // Without the domain service the bar gets no help item, and the rest of the screen works the
    // same.
    auto domains = JVModule::serviceOfProtocol<JVDomainQueryProtocol>();
    if (!domains)
        return;
    // The answer may come after the screen has closed; the weak pointer then makes the callback do
    // nothing.
    std::weak_ptr<JVSceneSiriShortcutManageViewController> weak = weakFromThis<JVSceneSiriShortcutManageViewController>();
    domains->getURLWithKey(kHelpKey, [weak](const std::optional<std::string>&) {
        if (auto self = weak.lock())
            self->addNavRightHelpItem();
    }, nullptr);
}

void JVSceneSiriShortcutManageViewController::addNavRightHelpItem()
{
    auto help = JVNavigationBarItem::itemWithTitle(jv_localized("ipc_qrpair_help"));
    help->setAccessibilityIdentifier("ipc_qrpair_help");
    // Without a theme the item keeps its own colour.
    if (auto theme = JVTheme::theme())
        help->setNormalTintColor(theme->status_font_color());
    help->setTargetAction(sharedFromThis<JVSceneSiriShortcutManageViewController>(),
        &JVSceneSiriShortcutManageViewController::siriHelplinkButtonAction);
    setJv_topBarRightItem(*this, help);
}

void JVSceneSiriShortcutManageViewController::siriHelplinkButtonAction(JVNavigationBarItem&)
{
    // The service is looked up again at the tap rather than kept from the earlier check.
    if (auto domains = JVModule::serviceOfProtocol<JVDomainQueryProtocol>())
        domains->gotoWebViewWithKey(kHelpKey, jv_localized("scene_siri_help"), nullptr, nullptr);
}
