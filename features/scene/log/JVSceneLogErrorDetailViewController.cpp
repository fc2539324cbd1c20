#include "features/scene/log/JVSceneLogErrorDetailViewController.h"

#include <algorithm>
#include <cmath>

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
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

std::string JVSceneLogErrorDetailViewController::subtitleOf(const JarvoSmartSceneLogDetailData& member)
{
    auto device = member.detailId.empty() ? nullptr : JarvoSmartDevice::deviceWithDeviceId(member.detailId);
    auto model = device ? device->deviceModel() : nullptr;
    std::string now = model ? model->name() : std::string();
    return now == member.detailName ? std::string() : now;
}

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
    // Cell coordinates: the icon 27 in and 32 down, the texts 16 right of it
    // and 27 short of the right edge, as many lines as they need; the cell
    // ends 20 below the message. The card starts 11 in and 10 down.
    const double cardX = 11, cardTop = 10, textX = 27 + 36 + 16, textWidth = width - textX - 27;
    for (std::size_t i = 0; i < m_dataSource.size(); ++i) {
        const auto& sub = m_dataSource[i];
        std::string subtitle = subtitleOf(sub);
        auto card = std::make_shared<UIView>();
        card->setBackgroundColor(UIColor::whiteColor());
        card->layer()->setCornerRadius(6);
        card->setClipsToBounds(true);
        card->setAccessibilityIdentifier("scene_error_detail_" + std::to_string(i));
        auto place = [&](const std::shared_ptr<UILabel>& label, double top, bool wraps) {
            label->setNumberOfLines(wraps ? 0 : 1);
            double h = std::ceil(label->sizeThatFits({ textWidth, 1e6 }).height);
            label->setFrame(CGRect::make(textX - cardX, top - cardTop, textWidth, h));
            card->addSubview(label);
            return top + h;
        };
        double bottom = place(subResultLabel(sub.detailName, 15, JV_HexColor(0x22242C), {}), 30, true);
        if (!subtitle.empty())
            bottom = place(subResultLabel(subtitle, 12, JV_HexColor(0x81828B), {}), bottom + 2, false);
        auto colour = sub.status == 1 ? JV_HexColor(0xA2A3AA) : jv_colorWithHexString(Value("#FF584F"));
        bottom = place(subResultLabel(sub.msg, 12, colour, {}), bottom + 2, true);
        auto icon = std::make_shared<UIImageView>();
        icon->setFrame(CGRect::make(27 - cardX, 32 - cardTop, 36, 36));
        icon->setAccessibilityIdentifier("scene_error_detail_icon_" + std::to_string(i));
        auto placeholder = UIImage::imageNamed("JVSmartSceneModule.bundle/images/scene_error_default");
        if (!sub.icon.empty())
            jv_setImageWithURL(icon, sub.icon, placeholder);
        else
            icon->setImage(placeholder);
        card->addSubview(icon);
        double height = std::max(bottom, 32.0 + 36) + 20;
        card->setFrame(CGRect::make(cardX, y + cardTop, width - 2 * cardX, height - cardTop));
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
