// The live page's more menu: the navigation bar's more item drops it down
// under the bar; its entries open the camera's playback, alarms, album and
// settings, and put the camera to sleep where it can.
#include <algorithm>

#include "features/camera/live/page/JVCameraViewController.h"
#include "features/camera/panel/JVCameraPanelSDK.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

constexpr double kMenuRowHeight = 48.5;

struct MenuEntry {
    const char* title;
    const char* identifier;
    void (JVCameraViewController::*action)();
};

} // namespace

JVNavigationBarItemPtr JVCameraViewController::makeMoreItem()
{
    auto item = JVNavigationBarItem::itemWithMaker([&](JVNavigationBarItemMaker& make) {
        if (auto more = jv_ipc_panel_imageNamed("jvsmart_more"))
            make.normalImage(more);
        else
            make.normalTitle("⋯");
        make.normalTintColor(UIColor::whiteColor());
    });
    item->setAccessibilityIdentifier("jarvo_ipc_more");
    item->setTarget(sharedFromThis<JVCameraViewController>());
    item->setAction([](NSObject& target, JVNavigationBarItem&) {
        auto& self = static_cast<JVCameraViewController&>(target);
        if (self.m_moreMenu)
            self.m_moreMenu->setHidden(!self.m_moreMenu->isHidden());
    });
    return item;
}

void JVCameraViewController::addMoreMenu()
{
    std::vector<MenuEntry> entries = {
        { "pps_flashback", "jarvo_ipc_more_list_playback", &JVCameraViewController::pushPlaybackVC },
        { "ipc_panel_button_message", "jarvo_ipc_more_list_message", &JVCameraViewController::pushMessageVC },
        { "ipc_album_settings", "jarvo_ipc_more_list_album", &JVCameraViewController::presentAlbumVC },
        { "setup", "jarvo_ipc_more_list_setting", &JVCameraViewController::pushSettingVC },
    };
    if (presenter()->isSupportSleep())
        entries.insert(entries.begin() + 2,
            { "ipc_panel_button_hibernate", "jarvo_ipc_more_list_privacy", &JVCameraViewController::privacyAction });

    // The holder covers the page; a tap anywhere in it closes the menu,
    // and a tap on an entry runs the entry as well.
    m_moreMenu = std::make_shared<UIView>(view()->bounds());
    m_moreMenu->setBackgroundColor(UIColor::clearColor());
    m_moreMenu->setHidden(true);
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->setCancelsTouchesInView(false);
    tap->addTarget(weakly([](JVCameraViewController& self, UIGestureRecognizer&) { self.m_moreMenu->setHidden(true); }));
    m_moreMenu->addGestureRecognizer(tap);

    auto font = UIFont::systemFontOfSize(16);
    double width = 157;
    for (const auto& entry : entries) {
        auto measure = std::make_shared<UILabel>();
        measure->setFont(font);
        measure->setText(jv_localized(entry.title));
        width = std::max(width, measure->intrinsicContentSize().width + 54 + 15);
    }
    double w = JV_ScreenWidth();
    auto menu = std::make_shared<UIView>(CGRect { w - width - 8, JV_NaviBarHeight() + 13, width,
        double(entries.size()) * kMenuRowHeight - 1 });
    menu->setBackgroundColor(JV_HexColor(0x1B1B1B));
    menu->layer()->setCornerRadius(4);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto button = std::make_shared<UIButton>(CGRect { 0, double(i) * kMenuRowHeight, width, kMenuRowHeight - 1 });
        button->setTitle(jv_localized(entries[i].title), UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        button->titleLabel()->setFont(font);
        button->setAccessibilityIdentifier(entries[i].identifier);
        button->addTarget(weakly([action = entries[i].action](JVCameraViewController& self, UIControl&) {
            self.m_moreMenu->setHidden(true);
            (self.*action)();
        }), UIControlEventTouchUpInside);
        menu->addSubview(button);
    }
    m_moreMenu->addSubview(menu);
    view()->addSubview(m_moreMenu);
}

void JVCameraViewController::pushPlaybackVC()
{
    openEntryAfterRecording(Entry::Playback);
}

void JVCameraViewController::pushMessageVC()
{
    openEntryAfterRecording(Entry::Messages);
}

void JVCameraViewController::presentAlbumVC()
{
    openEntryAfterRecording(Entry::Album);
}

void JVCameraViewController::openEntryAfterRecording(Entry entry)
{
    showRecordingAlert(weakly([entry](JVCameraViewController& self, bool leave) {
        if (leave)
            self.openEntry(entry);
    }));
}

void JVCameraViewController::pushSettingVC()
{
    showRecordingAlert(weakly([](JVCameraViewController& self, bool leave) {
        auto delegate = JVCameraPanelSDK::sharedInstance()->delegate();
        auto device = self.smartDevice();
        if (leave && delegate && device)
            delegate->deviceGotoSettingPanel(device->deviceModel());
    }));
}
