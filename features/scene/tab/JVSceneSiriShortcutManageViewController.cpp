#include "features/scene/tab/JVSceneSiriShortcutManageViewController.h"

#include "features/scene/list/JVSceneListStore.h"
#include "features/scene/tab/JVSiriShortcutProtocol.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/core/UIViewJVEmptyView.h"
#include "uikit/empty/JVEmptyView.h"

JV_REGISTER_CLASS(JVSceneSiriShortcutManageViewController);

namespace {

constexpr double kCardHeight = 76;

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
        card->setBackgroundColor(
            scene->displayColor.empty() ? JV_HexColor(0x1C8BFF) : jv_colorWithHexString(Value(scene->displayColor)));
        card->layer()->setCornerRadius(8);
        card->setAccessibilityIdentifier("scene_shortcut_" + std::to_string(i));
        card->addTarget([weak, i](UIControl&) { if (auto self = weak.lock()) self->addButtonClicked(i); },
            UIControlEventTouchUpInside);
        auto name = std::make_shared<UILabel>();
        name->setFrame(CGRect::make(16, 16, width - 120, 22));
        name->setText(scene->name);
        name->setFont(UIFont::boldSystemFontOfSize(16));
        name->setTextColor(UIColor::whiteColor());
        card->addSubview(name);
        // The phrase and the button are the provider's; without one, neither.
        if (voice) {
            if (auto phrase = voice->getSiriPhraseWithSceneId(scene->sceneId)) {
                auto line = std::make_shared<UILabel>();
                line->setFrame(CGRect::make(16, 42, width - 120, 18));
                line->setText(*phrase);
                line->setFont(UIFont::systemFontOfSize(14));
                line->setTextColor(UIColor::whiteColor());
                line->setAlpha(0.6);
                card->addSubview(line);
            } else if (auto button = voice->getDefaultAddToSiriButton()) {
                button->setFrame(CGRect::make(width - 112, 20, 96, 36));
                button->addTarget([weak, i](UIControl&) { if (auto self = weak.lock()) self->addButtonClicked(i); },
                    UIControlEventTouchUpInside);
                card->addSubview(button);
            }
        }
        m_list->addSubview(card);
        y += kCardHeight + 12;
    }
    m_list->setContentSize(CGSize { JV_ScreenWidth(), y });
}

void JVSceneSiriShortcutManageViewController::addButtonClicked(std::size_t index)
{
    auto voice = provider();
    if (!voice || index >= m_sceneList.size())
        return;
    voice->handleSiriShortcutWithScene_cantainerController(m_sceneList[index], sharedFromThis<JVSceneSiriShortcutManageViewController>());
}
