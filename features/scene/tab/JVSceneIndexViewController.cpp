#include "features/scene/tab/JVSceneIndexViewController.h"

#include "features/scene/edit/JVSceneSaver.h"
#include "features/scene/tab/JVSceneCardControls.h"
#include "uikit/refresh/JVSmartRefreshHeader.h"

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/home/JVSmartHouseHomeBiz.h"
#include "features/scene/guide/JVAddSmartViewController.h"
#include "features/scene/list/JVSceneListStore.h"
#include "features/scene/module/JVSceneRoutes.h"
#include "features/scene/module/JVSceneScreens.h"
#include "features/scene/module/JVSmartSceneModuleImpl.h"
#include "features/scene/module/JVSmartSceneProtocolImpl.h"
#include "features/scene/run/JVSceneRunner.h"
#include "features/scene/tab/JVScenePopMenuLayout.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVSceneIndexViewController);

namespace {

constexpr double kBarHeight = 52;

std::shared_ptr<UIButton> textButton(const std::string& title, const std::string& id)
{
    auto button = std::make_shared<UIButton>();
    button->setTitle(title, UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    button->setTitleColor(JV_HexColor(0x495054), UIControlStateNormal);
    button->setTitleColor(JV_HexColor(0x22242C), UIControlStateSelected);
    button->setAccessibilityIdentifier(id);
    return button;
}

void openRoute(const char* host)
{
    if (auto routes = JVModule::routeService())
        routes->openRoute(host, Value());
}

} // namespace

void JVSceneIndexViewController::addItemAction(JVNavigationBarItem&) { addRule(); }

void JVSceneIndexViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xFFFFFF));
    double top = JV_NaviBarHeight();
    double width = JV_ScreenWidth();

    std::weak_ptr<JVSceneIndexViewController> weak = weakFromThis<JVSceneIndexViewController>();
    m_addItem = JVNavigationBarItem::itemWithTitle(std::string("+"));
    m_addItem->setAccessibilityIdentifier("scenepage_add");
    m_addItem->setTargetAction(sharedFromThis<JVSceneIndexViewController>(), &JVSceneIndexViewController::addItemAction);
    setJv_topBarRightItem(*this, m_addItem);

    m_scenesTab = textButton(jv_localized("scene_ui_one_click_excute"), "scenepage_tab_scenes");
    m_scenesTab->setFrame(CGRect::make(12, top, (width - 80) / 2, kBarHeight));
    m_autosTab = textButton(jv_localized("jv_automatic"), "scenepage_tab_autos");
    m_autosTab->setFrame(CGRect::make(12 + (width - 80) / 2, top, (width - 80) / 2, kBarHeight));
    for (auto [button, index] : { std::pair { m_scenesTab, 0 }, std::pair { m_autosTab, 1 } }) {
        button->addTarget(
            [weak, index](UIControl&) {
                if (auto self = weak.lock())
                    self->selectPage(index);
            },
            UIControlEventTouchUpInside);
        view()->addSubview(button);
    }
    m_menu = textButton("...", "scenepage_menu");
    m_menu->setFrame(CGRect::make(width - 13.5 - 27, top + 12, 27, 27));
    m_menu->addTarget(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->showMenu();
        },
        UIControlEventTouchUpInside);
    view()->addSubview(m_menu);

    m_scroll = std::make_shared<UIScrollView>();
    m_scroll->setFrame(CGRect::make(0, top + kBarHeight, width, JV_ScreenHeight() - top - kBarHeight - JV_TabBarHeight()));
    view()->addSubview(m_scroll);
    m_empty = std::make_shared<UILabel>();
    m_empty->setTextColor(JV_HexColor(0xA2A3AA));
    m_empty->setFont(UIFont::systemFontOfSize(13));
    m_empty->setTextAlignment(NSTextAlignment::Center);
    m_empty->setNumberOfLines(0);
    m_empty->setFrame(CGRect::make(16, 50, width - 32, 60));
    m_scroll->addSubview(m_empty);
    // Pulled down, the lists load again from the cloud.
    m_refresh = JVSmartRefreshHeader::headerWithRefreshingBlock([weak] {
        if (auto self = weak.lock())
            self->loadData();
    });
    setJv_refreshHeader(*m_scroll, m_refresh);

    auto store = JVSceneListStore::shared();
    store->setOnChange([weak](const std::string&) {
        if (auto self = weak.lock())
            self->rebuild();
    });
    store->followCloudChanges();
    auto& center = NSNotificationCenter::defaultCenter();
    auto reload = [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->loadData();
    };
    auto owner = sharedFromThis<JVSceneIndexViewController>();
    // Bursts of list, home, group and gateway changes end in one reload.
    store->followReloadNotifications([weak](bool withTemplates) {
        auto self = weak.lock();
        if (!self)
            return;
        if (withTemplates) {
            self->loadData();
            return;
        }
        JVSceneListStore::shared()->loadWithoutTemplates(nullptr, [](const NSError& error) { JXProgressUtils::showError(error); });
    });
    center.addObserver(owner, kNotificationSmartSceneRecomDeleted, reload, nullptr, DispatchQueue::main());
    center.addObserver(owner, "JVSmartSceneCreateSmartSuccess", reload, nullptr, DispatchQueue::main());
    selectPage(0);
    // The last list of the home shows at once; the cloud's follows.
    if (store->all().empty())
        store->showCached();
    rebuild();
    loadData();
}

void JVSceneIndexViewController::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    refreshTitle();
}

void JVSceneIndexViewController::refreshTitle()
{
    auto home = JVSmartHomeDataProtocolImpl::sharedInstance()->getCurrentHome();
    std::string name = home ? home->name() : "";
    if (name == m_titleText && m_titleItem)
        return;
    m_titleText = name;
    m_titleItem = JVNavigationBarItem::centerItem(name);
    setJv_topBarCenterItem(*this, m_titleItem);
}

void JVSceneIndexViewController::loadData()
{
    refreshTitle();
    std::weak_ptr<JVSceneIndexViewController> weak = weakFromThis<JVSceneIndexViewController>();
    JVSceneListStore::shared()->load(
        [weak](const JVSceneListStore::Result&) {
            if (auto self = weak.lock()) {
                if (self->m_refresh && self->m_refresh->isRefreshing())
                    self->m_refresh->endRefreshing();
                self->rebuild();
            }
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock(); self && self->m_refresh && self->m_refresh->isRefreshing())
                self->m_refresh->endRefreshingWithError();
            JXProgressUtils::showError(error);
        });
}

void JVSceneIndexViewController::selectPage(std::int64_t index)
{
    if (index != 0 && index != 1)
        return;
    m_page = index;
    m_scenesTab->setSelected(index == 0);
    m_autosTab->setSelected(index == 1);
    rebuild();
}

std::shared_ptr<UIControl> JVSceneIndexViewController::makeCard(const std::shared_ptr<JarvoSmartSceneModel>& scene,
    bool automation, std::size_t row, double y, bool isTemplate)
{
    double width = JV_ScreenWidth();
    auto size = automation ? JVSceneLists::autoCardSize(width) : JVSceneLists::sceneCardSize(width);
    double x = 16;
    if (!automation) {
        x = row % 2 == 0 ? 16 : 16 + size.width + 10;
    }
    auto card = std::make_shared<UIControl>();
    card->setFrame(CGRect::make(x, y, size.width, size.height));
    card->setBackgroundColor(jv_colorWithHexString(Value(JVSceneLists::cardColor(*scene))));
    card->layer()->setCornerRadius(12);
    card->layer()->setMasksToBounds(true);
    card->setAccessibilityIdentifier((automation ? "auto_card_" : "scene_card_") + std::to_string(row));

    auto name = std::make_shared<UILabel>();
    name->setText(scene->name);
    name->setTextColor(UIColor::whiteColor());
    name->setFont(UIFont::boldSystemFontOfSize(automation ? 16 : 15));
    name->setNumberOfLines(2);
    name->setFrame(CGRect::make(10, automation ? 13 : size.height - 10 - 17 - 36, size.width - 75, 36));
    card->addSubview(name);

    std::int64_t devices = automation ? JVSceneLists::autoDeviceCount(*scene) : JVSceneLists::sceneDeviceCount(*scene);
    auto count = std::make_shared<UILabel>();
    std::string format = jv_localized("_device");
    if (auto at = format.find("%@"); at != std::string::npos)
        format.replace(at, 2, std::to_string(devices));
    count->setText(format);
    count->setTextColor(UIColor::whiteColor()->colorWithAlphaComponent(0.6));
    count->setFont(UIFont::systemFontOfSize(12));
    count->setFrame(CGRect::make(10, automation ? 51 : size.height - 27, size.width - 20, 17));
    card->addSubview(count);

    std::weak_ptr<JVSceneIndexViewController> weak = weakFromThis<JVSceneIndexViewController>();
    if (!isTemplate) {
        // The way into the editor; the card itself runs or switches.
        auto edit = JVSceneCardControls::editButton(CGRect::make(size.width - 40, 4, 36, 28),
            (automation ? "auto_edit_" : "scene_edit_") + std::to_string(row), [weak, row] {
                if (auto self = weak.lock())
                    self->editRule(row);
            });
        card->addSubview(edit);
    }
    if (isTemplate) {
        // A template is opened, not run or switched (the caller adds the tap).
    } else if (automation) {
        auto toggle = JVSceneCardControls::automationSwitch(CGRect::make(size.width - 58, size.height - 46, 48, 29),
            scene->enabled, "auto_switch_" + std::to_string(row), [weak, row] {
                if (auto self = weak.lock())
                    self->tapAutomationSwitch(row);
            });
        card->addSubview(toggle);
    } else {
        card->addTarget(
            [weak, row](UIControl&) {
                if (auto self = weak.lock())
                    self->tapScene(row);
            },
            UIControlEventTouchUpInside);
    }
    return card;
}

void JVSceneIndexViewController::rebuild()
{
    if (!m_scroll)
        return;
    for (const auto& card : m_cards)
        card->removeFromSuperview();
    m_cards.clear();
    const auto& pages = JVSceneListStore::shared()->pages();
    bool automation = m_page == 1;
    auto plan = JVSceneLists::sections(automation ? pages.automations : pages.scenes, !automation);
    double width = JV_ScreenWidth();
    auto size = automation ? JVSceneLists::autoCardSize(width) : JVSceneLists::sceneCardSize(width);
    m_empty->setHidden(!plan.own.empty());
    m_empty->setText(jv_localized(automation ? "jv_auto_empty_tip" : "jv_scene_empty_tip"));
    double y = 9;
    for (std::size_t row = 0; row < plan.own.size(); ++row) {
        auto card = makeCard(plan.own[row], automation, row, y);
        m_scroll->addSubview(card);
        m_cards.push_back(card);
        if (automation || row % 2 == 1 || row + 1 == plan.own.size())
            y += size.height + 10;
    }
    if (plan.own.empty())
        y = JVSceneLists::kEmptyCellHeight;
    // The templates: collected first, then recommended, each under its title.
    std::weak_ptr<JVSceneIndexViewController> weak = weakFromThis<JVSceneIndexViewController>();
    std::size_t section = 1;
    for (const auto* list : { &plan.collected, &plan.recommended }) {
        if (list->empty())
            continue;
        auto title = std::make_shared<UILabel>();
        title->setFrame(CGRect::make(20, y + 14, width - 40, 32));
        title->setText(jv_localized(list == &plan.collected ? "scene_collected" : "recommend"));
        title->setFont(UIFont::boldSystemFontOfSize(16));
        title->setTextColor(JV_HexColor(0x22242C));
        auto holder = std::make_shared<UIControl>();
        holder->setFrame(title->frame());
        holder->addSubview(title);
        title->setFrame(CGRect::make(0, 0, width - 40, 32));
        holder->setUserInteractionEnabled(false);
        m_scroll->addSubview(holder);
        m_cards.push_back(holder);
        y += 58;
        for (std::size_t row = 0; row < list->size(); ++row) {
            auto card = makeCard((*list)[row], automation, row, y, true);
            card->setAccessibilityIdentifier("template_card_" + std::to_string(section) + "_" + std::to_string(row));
            card->addTarget(
                [weak, section, row](UIControl&) {
                    if (auto self = weak.lock())
                        self->openTemplate(section, row);
                },
                UIControlEventTouchUpInside);
            m_scroll->addSubview(card);
            m_cards.push_back(card);
            if (automation || row % 2 == 1 || row + 1 == list->size())
                y += size.height + 10;
        }
        ++section;
    }
    m_scroll->setContentSize({ width, y + 16 });
}

void JVSceneIndexViewController::openTemplate(std::size_t section, std::size_t row)
{
    auto scene = JVSceneListStore::shared()->entry(m_page == 0, section, row);
    if (!scene)
        return;
    if (auto routes = JVModule::routeService())
        routes->openRoute(JV_URL_SMARTSCENE_RECOMMEND_SMART_DETAIL, Value::dict({ { "sceneModel", scene->toJSON() } }));
}

void JVSceneIndexViewController::tapScene(std::size_t row)
{
    auto scene = JVSceneListStore::shared()->entry(true, 0, row);
    if (!scene)
        return;
    JVSceneRunner::shared()->run(scene);
}

void JVSceneIndexViewController::editRule(std::size_t row)
{
    auto scene = JVSceneListStore::shared()->entry(m_page == 0, 0, row);
    if (scene)
        std::make_shared<JVSmartSceneProtocolImpl>()->editScene(scene);
}

void JVSceneIndexViewController::tapAutomationSwitch(std::size_t row)
{
    auto scene = JVSceneListStore::shared()->entry(false, 0, row);
    if (!scene)
        return;
    JVSceneListStore::shared()->switchAutomation(scene->sceneId, !scene->enabled, nullptr,
        [](const NSError& error) { JXProgressUtils::showError(error); });
}

void JVSceneIndexViewController::hideMenu()
{
    if (m_menuLayer)
        m_menuLayer->removeFromSuperview();
    m_menuLayer.reset();
}

void JVSceneIndexViewController::showMenu()
{
    hideMenu();
    std::weak_ptr<JVSceneIndexViewController> weak = weakFromThis<JVSceneIndexViewController>();
    // A tap anywhere outside the menu closes it.
    m_menuLayer = std::make_shared<UIControl>();
    m_menuLayer->setFrame(view()->bounds());
    m_menuLayer->addTarget(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->hideMenu();
        },
        UIControlEventTouchUpInside);
    CGRect anchor = m_menu->frame();
    constexpr double kRow = 49, kWidth = 150;
    CGRect bounds = view()->bounds();
    auto place = JVScenePopMenuLayout::layout({ anchor.midX() - 2.5, anchor.maxY() - 2 }, kWidth, 2, kRow,
        { bounds.size.width, bounds.size.height });
    auto box = std::make_shared<UIView>();
    box->setFrame(CGRect::make(place.x, place.y + 7, place.width, place.height - 14));
    box->setBackgroundColor(UIColor::whiteColor());
    box->layer()->setCornerRadius(8);
    box->layer()->setBorderWidth(0.5);
    box->layer()->setBorderColor(JV_HexColor(0xDBDBDB));
    struct Row {
        const char* title;
        const char* id;
        bool log;
    } rows[] = { { "jv_scene_menu_manage", "scenepage_scenemanage", false }, { "jv_scene_menu_log", "scenepage_scenelog", true } };
    double y = 0;
    for (const auto& row : rows) {
        auto button = textButton(jv_localized(row.title), row.id);
        button->setFrame(CGRect::make(0, y, kWidth, kRow));
        bool log = row.log;
        button->addTarget(
            [weak, log](UIControl&) {
                auto self = weak.lock();
                if (!self)
                    return;
                self->hideMenu();
                if (log)
                    openRoute(JV_URL_SMARTSCENE_JV_SCENE_LOG);
                else
                    openRoute(self->m_page == 0 ? JV_URL_SMARTSCENE_JVSH_SCENE_EDIT : JV_URL_SMARTSCENE_JVSH_AUTO_EDIT);
            },
            UIControlEventTouchUpInside);
        box->addSubview(button);
        y += kRow;
    }
    m_menuLayer->addSubview(box);
    view()->addSubview(m_menuLayer);
}

void JVSceneIndexViewController::addRule()
{
    // The chooser of a tap-to-run scene or an automation; its cards take
    // the add routes, which check the user's rights.
    JVSceneScreens::present(std::make_shared<JVAddSmartViewController>());
}
