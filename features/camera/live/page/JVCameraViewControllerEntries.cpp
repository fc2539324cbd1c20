// The live page's way to the camera's recordings, alarms and album: the
// SD card's page runs on the live page's own presenter (one camera link);
// the panel's delegate (the camera module's responder) opens the others.
#include "features/camera/live/page/JVCameraViewController.h"
#include "features/camera/live/presenter/JVCameraPresenterHolder.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "features/camera/panel/JVCameraPanelSDK.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/core/JVUIKitFunctions.h"

// Builds the two sets of controls that lead away from the live picture, a bar of four buttons and
// a drop-down menu, and opens what the user picks. From either place playback, messages and the
// album go through showRecordingAlert and, when its answer is to leave, on to openEntry. That
// method pushes the playback page itself and hands messages and the album to the panel's delegate.
// Taps hold the controller weakly, so a button or a late answer does not keep the page alive. The
// menu is built hidden by addMoreMenu and then toggled by rightItem2Clicked.
void JVCameraViewController::addEntryBar()
{
    m_entryBar = std::make_shared<UIView>();
    m_entryBar->setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    m_entryBar->layer()->setCornerRadius(4);
    struct Item {
        Entry entry;
        const char* title;
        const char* identifier;
    } items[] = {
        { Entry::Cloud, "ipc_panel_entry_cloud", "jarvo_ipc_entry_cloud" },
        { Entry::Playback, "ipc_panel_entry_playback", "jarvo_ipc_entry_playback" },
        { Entry::Messages, "ipc_panel_entry_messages", "jarvo_ipc_entry_messages" },
        { Entry::Album, "ipc_panel_entry_album", "jarvo_ipc_entry_album" },
    };
    for (const auto& item : items) {
        auto button = std::make_shared<UIButton>();
        button->setTitle(jv_localized(item.title), UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        button->setTitleColor(UIColor::colorWithWhite(1, 0.4), UIControlStateDisabled);
        // Four entries share the room between the definition and the signal.
        button->titleLabel()->setFont(UIFont::systemFontOfSize(12));
        button->setAccessibilityIdentifier(item.identifier);
        // The button sits in a view the controller owns, so a strong capture here would form a
        // cycle and neither would be freed. The entry is copied into the handler because the
        // loop's item is gone by the time of a tap.
        std::weak_ptr<JVCameraViewController> weak = sharedFromThis<JVCameraViewController>();
        // The cloud page asks about a running recording itself.
        button->addTarget([weak, entry = item.entry](UIControl&) {
            if (auto self = weak.lock())
                entry == Entry::Cloud ? self->cloudAction() : self->openEntryAfterRecording(entry);
        }, UIControlEventTouchUpInside);
        m_entryBar->addSubview(button);
    }
    view()->addSubview(m_entryBar);
}

// Opens an entry at once, without asking about a recording; callers that need the question go
// through openEntryAfterRecording or the menu's own guard. Cloud and playback are settled before
// the delegate is looked up, so they work even when no delegate is set, while messages and the
// album then do nothing.
void JVCameraViewController::openEntry(Entry entry)
{
    if (entry == Entry::Cloud) {
        cloudAction();
        return;
    }
    if (entry == Entry::Playback) {
        pushPlaybackPage();
        return;
    }
    auto delegate = JVCameraPanelSDK::sharedInstance()->delegate();
    auto device = smartDevice();
    if (!delegate || !device)
        return;
    auto model = device->deviceModel();
    switch (entry) {
    // Cloud and playback have returned above and do not get here; their cases just keep the switch
    // complete.
    case Entry::Cloud: break;
    case Entry::Playback: break;
    case Entry::Messages: delegate->deviceGotoCameraMessageCenterPanel(model); break;
    case Entry::Album: delegate->deviceGotoPhotoLibrary(model); break;
    }
}

void JVCameraViewController::pushPlaybackPage()
{
    auto nav = navigationController();
    // The page is made from its registered class name, so this code needs no header of it. The two
    // casts below then reach it as a camera page and as a presenter holder; if either fails, or
    // there is no navigation controller, nothing is pushed.
    auto page = ClassRegistry::shared().createAs<UIViewController>("JVCameraNewPlaybackViewController");
    auto camera = std::dynamic_pointer_cast<JVBaseCameraViewController>(page);
    auto holder = std::dynamic_pointer_cast<JVCameraPresenterHolder>(page);
    if (!nav || !camera || !holder)
        return;
    // The device and the presenter are set before the push, so the page has both by the time it
    // comes on screen.
    camera->setDevId(devId());
    // The card plays over the link the live picture already holds.
    holder->setPresenter(presenter());
    nav->pushViewController(page, true);
}

// --- More menu ------------------------------------------------------------------------

void JVCameraViewController::moreMenutap(UIGestureRecognizer&) { m_moreMenu->setHidden(true); }

// Lays a clear, full-size view over the page with the menu box inside it, so a tap beside the box
// closes the menu. The rows depend on what the camera supports at this moment; a later change does
// not alter them.
void JVCameraViewController::addMoreMenu()
{
    m_moreMenu = std::make_shared<UIView>(view()->bounds());
    m_moreMenu->setBackgroundColor(UIColor::clearColor());
    m_moreMenu->setHidden(true);
    auto tap = std::make_shared<UITapGestureRecognizer>();
    // Without this the recognizer would cancel the touch once it sees a tap, and a row of the menu
    // would lose its press.
    tap->setCancelsTouchesInView(false);
    tap->addTarget(weakly([](JVCameraViewController& self, UIGestureRecognizer& recognizer) { self.moreMenutap(recognizer); }));
    m_moreMenu->addGestureRecognizer(tap);
    // Every way out passes the recording guard first.
    auto leaving = [this](Entry entry) {
        return weakly([entry](JVCameraViewController& self) {
            self.showRecordingAlert(self.weakly([entry](JVCameraViewController& page, bool leave) {
                if (leave)
                    page.openEntry(entry);
            }));
        });
    };
    // A chosen entry closes the menu before it acts.
    auto closing = [this](std::function<void()> action) {
        return weakly([action](JVCameraViewController& self) {
            self.m_moreMenu->setHidden(true);
            action();
        });
    };
    std::vector<JVCameraMenuButtonItem> items {
        { jv_ipc_panel_imageNamed("jv_camera_playback"), jv_localized("pps_flashback"), "jarvo_ipc_more_list_playback",
            closing(leaving(Entry::Playback)) },
        { jv_ipc_panel_imageNamed("jv_camera_message"), jv_localized("ipc_panel_button_message"), "jarvo_ipc_more_list_message",
            closing(leaving(Entry::Messages)) },
        { jv_ipc_panel_imageNamed("ipc_camera_panel_menu_gallery"), jv_localized("ipc_album_settings"),
            "jarvo_ipc_more_list_album", closing(leaving(Entry::Album)) },
        { jv_ipc_panel_imageNamed("jv_camera_setting"), jv_localized("setup"), "jarvo_ipc_more_list_setting",
            closing(weakly([](JVCameraViewController& self) { self.pushSettingVC(); })) },
    };
    // Inserted before the last row, so settings stays at the bottom.
    if (couldMultiPlay())
        items.insert(items.end() - 1, { jv_ipc_panel_imageNamed("multi_view"), jv_localized("ipc_bases_mutli_view"),
                                          "jarvo_ipc_more_list_multiview",
                                          closing(weakly([](JVCameraViewController& self) { self.pushMultiVC(); })) });
    // Position 2 is right after messages. With both optional rows the order is playback, message,
    // sleep, album, multi-view, settings.
    if (presenter()->isSupportSleep())
        items.insert(items.begin() + 2, { jv_ipc_panel_imageNamed("jv_camera_sleep"), jv_localized("ipc_panel_button_hibernate"),
                                            "jarvo_ipc_more_list_privacy",
                                            closing(weakly([](JVCameraViewController& self) { self.privacyAction(); })) });
    // Measured after the optional rows are in and before the items are moved away, since both
    // width and height come from them. On a screen 400 wide a box of 160 starts at x = 400 - 160 -
    // 8 = 232, which leaves 8 at its right edge.
    double w = JVCameraMenuView::widthForItems(items);
    m_menuView = std::make_shared<JVCameraMenuView>(CGRect { JV_ScreenWidth() - w - 8, JV_StatusBarHeight() + 44 + 13, w,
        JVCameraMenuView::heightForItems(items.size()) });
    m_menuView->setItems(std::move(items));
    m_moreMenu->addSubview(m_menuView);
    view()->addSubview(m_moreMenu);
}

// Toggles the menu; before addMoreMenu has run there is nothing to toggle. It is brought to the
// front because views added to the page after it would otherwise cover it.
void JVCameraViewController::rightItem2Clicked()
{
    if (!m_moreMenu)
        return;
    m_moreMenu->setHidden(!m_moreMenu->isHidden());
    view()->bringSubviewToFront(m_moreMenu.get());
}
