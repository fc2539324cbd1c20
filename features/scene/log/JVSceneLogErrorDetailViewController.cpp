#include "features/scene/log/JVSceneLogErrorDetailViewController.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVSceneLogErrorDetailViewController);

namespace {

std::shared_ptr<UILabel> subResultLabel(const std::string& text, double size, std::shared_ptr<UIColor> colour, CGRect frame)
{
    auto label = std::make_shared<UILabel>();
    label->setText(text);
    label->setFont(UIFont::systemFontOfSize(size));
    label->setTextColor(std::move(colour));
    label->setFrame(frame);
    return label;
}

} // namespace

void JVSceneLogErrorDetailViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF8F8F8));
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("jv_scene_error_detail")));
    auto done = JVNavigationBarItem::itemWithTitle(jv_localized("done"));
    done->setAccessibilityIdentifier("scene_error_detail_done");
    done->setTargetAction(sharedFromThis<JVSceneLogErrorDetailViewController>(), &JVSceneLogErrorDetailViewController::doneAction);
    setJv_topBarBackItem(*this, done);

    double width = JV_ScreenWidth(), top = JV_NaviBarHeight();
    auto list = std::make_shared<UIScrollView>();
    list->setFrame(CGRect::make(0, top, width, JV_ScreenHeight() - top));
    double y = 0;
    for (std::size_t i = 0; i < m_dataSource.size(); ++i) {
        const auto& sub = m_dataSource[i];
        bool hasId = !sub.detailId.empty();
        double height = hasId ? 104 : 86;
        auto card = std::make_shared<UIView>();
        card->setFrame(CGRect::make(11, y + 10, width - 22, height - 10));
        card->setBackgroundColor(UIColor::whiteColor());
        card->layer()->setCornerRadius(6);
        card->setClipsToBounds(true);
        card->setAccessibilityIdentifier("scene_error_detail_" + std::to_string(i));
        double x = 16 + 36 + 16, textWidth = width - 22 - x - 16;
        card->addSubview(subResultLabel(sub.detailName, 15, JV_HexColor(0x22242C), CGRect::make(x, 20, textWidth, 20)));
        double messageY = 42;
        if (hasId) {
            card->addSubview(subResultLabel(sub.detailId, 12, JV_HexColor(0x81828B), CGRect::make(x, 42, textWidth, 16)));
            messageY = 60;
        }
        auto colour = sub.status == 1 ? JV_HexColor(0xA2A3AA) : jv_colorWithHexString(Value("#FF584F"));
        card->addSubview(subResultLabel(sub.msg, 12, colour, CGRect::make(x, messageY, textWidth, 16)));
        list->addSubview(card);
        y += height;
    }
    list->setContentSize(CGSize { width, y });
    view()->addSubview(list);
}

void JVSceneLogErrorDetailViewController::doneAction(JVNavigationBarItem&)
{
    dismissViewControllerAnimated(true);
}
