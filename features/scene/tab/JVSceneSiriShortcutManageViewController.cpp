#include "features/scene/tab/JVSceneSiriShortcutManageViewController.h"

#include "features/scene/list/JVSceneCardLook.h"
#include "features/scene/list/JVSceneListStore.h"
#include "features/scene/tab/JVSiriShortcutProtocol.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "foundation/domains/JVDomainQueryProtocol.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/core/UIViewJVEmptyView.h"
#include "uikit/empty/JVEmptyView.h"

JV_REGISTER_CLASS(JVSceneSiriShortcutManageViewController);
JV_INSTANCE_VARIABLES(JVSceneSiriShortcutManageViewController, m_list)

namespace {

constexpr double kCardHeight = 76;


constexpr const char* kHelpKey = "siri_help_url";

std::shared_ptr<JVSiriShortcutProtocol> provider() { return JVModule::serviceOfProtocol<JVSiriShortcutProtocol>(); }

} // namespace

JVSceneSiriShortcutManageViewController::~JVSceneSiriShortcutManageViewController()
{
    NSNotificationCenter::defaultCenter().removeObserver(m_observer.get());
}

void JVSceneSiriShortcutManageViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF8F8F8));
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("jv_siri_shortcut")));
    // The home's own scenes; templates are not the user's yet.
    for (const auto& scene : JVSceneListStore::shared()->pages().scenes)
        if (scene && scene->recommendType == 0 && scene->collectionType == 0)
            m_sceneList.push_back(scene);
    std::weak_ptr<JVSceneSiriShortcutManageViewController> weak = weakFromThis<JVSceneSiriShortcutManageViewController>();
    NSNotificationCenter::defaultCenter().addObserver(m_observer, kNotificationSceneShortcutDidUpdateData,
        [weak](const NSNotification&) {
            if (auto self = weak.lock())
                self->reload();
        },
        nullptr, DispatchQueue::main());
    double top = JV_NaviBarHeight();
    m_list = std::make_shared<UIScrollView>();
    m_list->setFrame(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top));
    view()->addSubview(m_list);
    checkIfHasSiriHelp();
    auto empty = std::make_shared<JVEmptyView>();
    empty->setImage(UIImage::imageNamed("jv_list_empty"));
    setJv_emptyView(*view(), empty);
    reload();
}

void JVSceneSiriShortcutManageViewController::reload()
{
    auto views = m_list->subviews();
    for (const auto& v : views)
        v->removeFromSuperview();
    if (m_sceneList.empty()) {
        jv_showEmptyView(*view(), false);
        return;
    }
    auto voice = provider();
    double width = JV_ScreenWidth() - 32, y = 16;
    std::weak_ptr<JVSceneSiriShortcutManageViewController> weak = weakFromThis<JVSceneSiriShortcutManageViewController>();
    for (std::size_t i = 0; i < m_sceneList.size(); ++i) {
        const auto& scene = m_sceneList[i];
        auto card = std::make_shared<UIButton>();
        card->setFrame(CGRect::make(16, y, width, kCardHeight));
        card->layer()->setCornerRadius(8);
        card->setClipsToBounds(true);
        card->setAccessibilityIdentifier("scene_shortcut_" + std::to_string(i));
        card->addTarget([weak, i](UIControl&) { if (auto self = weak.lock()) self->addButtonClicked(i); },
            UIControlEventTouchUpInside);
        auto back = JVSceneCardLook::addBackground(*card, scene->displayColor, scene->background, CGRect::make(0, 0, width, kCardHeight));
        back->setAccessibilityIdentifier("scene_shortcut_picture_" + std::to_string(i));

        auto arrow = std::make_shared<UIImageView>();
        auto arrowImage = UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_white_arrow");
        arrow->setImage(arrowImage);
        CGSize arrowSize = arrowImage ? arrowImage->size() : CGSize { 8, 14 };
        arrow->setFrame(CGRect::make(width - 16 - arrowSize.width, (kCardHeight - arrowSize.height) / 2, arrowSize.width, arrowSize.height));
        arrow->setAccessibilityIdentifier("scene_shortcut_arrow_" + std::to_string(i));
        arrow->setHidden(true);
        auto name = std::make_shared<UILabel>();
        name->setText(scene->name);
        name->setFont(UIFont::boldSystemFontOfSize(16));
        name->setTextColor(UIColor::whiteColor());
        auto sub = std::make_shared<UILabel>();
        sub->setFont(UIFont::systemFontOfSize(14));
        sub->setTextColor(UIColor::whiteColor());
        sub->setHidden(true);
        // The phrase and the button are the provider's; without one, neither.
        std::optional<std::string> phrase = voice ? voice->getSiriPhraseWithSceneId(scene->sceneId) : std::nullopt;
        std::shared_ptr<UIButton> add;
        if (phrase && !phrase->empty()) {
            sub->setText("\"" + *phrase + "\"");
            sub->setHidden(false);
            arrow->setHidden(false);
        } else if (voice) {
            if ((add = voice->getDefaultAddToSiriButton())) {
                add->setFrame(CGRect::make(width - 16 - 96, (kCardHeight - 36) / 2, 96, 36));
                add->addTarget([weak, i](UIControl&) { if (auto self = weak.lock()) self->addButtonClicked(i); },
                    UIControlEventTouchUpInside);
            }
        }
        double right = (add ? add->frame().origin.x : arrow->frame().origin.x) - 8;
        name->setFrame(CGRect::make(16, sub->isHidden() ? (kCardHeight - 22) / 2 : kCardHeight / 2 - 11 - 11, right - 16, 22));
        sub->setFrame(CGRect::make(16, kCardHeight / 2 + 11 - 10, arrow->frame().origin.x - 8 - 16, 20));
        card->addSubview(name);
        card->addSubview(sub);
        if (add)
            card->addSubview(add);
        card->addSubview(arrow);
        m_list->addSubview(card);
        y += kCardHeight + 12;
    }
    m_list->setContentSize(CGSize { JV_ScreenWidth(), y });
}

// A help page is offered only when the domain list knows one.
void JVSceneSiriShortcutManageViewController::checkIfHasSiriHelp()
{
    auto domains = JVModule::serviceOfProtocol<JVDomainQueryProtocol>();
    if (!domains)
        return;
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
    if (auto theme = JVTheme::theme())
        help->setNormalTintColor(theme->status_font_color());
    help->setTargetAction(sharedFromThis<JVSceneSiriShortcutManageViewController>(),
        &JVSceneSiriShortcutManageViewController::siriHelplinkButtonAction);
    setJv_topBarRightItem(*this, help);
}

void JVSceneSiriShortcutManageViewController::siriHelplinkButtonAction(JVNavigationBarItem&)
{
    if (auto domains = JVModule::serviceOfProtocol<JVDomainQueryProtocol>())
        domains->gotoWebViewWithKey(kHelpKey, jv_localized("scene_siri_help"), nullptr, nullptr);
}

void JVSceneSiriShortcutManageViewController::addButtonClicked(std::size_t index)
{
    auto voice = provider();
    if (!voice || index >= m_sceneList.size())
        return;
    voice->handleSiriShortcutWithScene_cantainerController(m_sceneList[index], sharedFromThis<JVSceneSiriShortcutManageViewController>());
}
