#pragma once
// What the playback pages' cellular-tip tests share: the phone's network
// in the test's hand (Wi-Fi until set) and the phone turned as a user turns
// it, the screen and its window first, then the pages; both as they were
// when the scene ends. Header-only.
//
//   CellularTipScene scene;
//   scene.net->setState(NetworkState::viaWWAN());
//   CellularTipScene::turnPhone(UIInterfaceOrientation::LandscapeRight);

#include <memory>

#include "features/camera/panel/JVBaseCameraViewController.h"
#include "platform/foundation/ManualReachabilitySource.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Reachability.h"
#include "platform/uikit/app/UIDevice.h"
#include "platform/uikit/app/UIScreenTurner.h"
#include "platform/uikit/view/UIWindow.h"

class CellularTipScene {
public:
    CellularTipScene() { Reachability::setSource(net); }
    ~CellularTipScene()
    {
        turnPhone(UIInterfaceOrientation::Portrait);
        Reachability::setSource(m_before);
    }
    CellularTipScene(const CellularTipScene&) = delete;
    CellularTipScene& operator=(const CellularTipScene&) = delete;

    static void turnPhone(UIInterfaceOrientation to)
    {
        auto device = UIDevice::currentDevice();
        device->setOrientation(0);
        device->setOrientation(long(to));
        NSNotificationCenter::defaultCenter().post(kJVStatusBarOrientationNotification);
    }
    // Where a view lies in its window.
    static CGRect inWindow(const UIView& view) { return view.convertRect_toView(view.bounds(), nullptr); }
    // Whether a touch at `point` of the window lands on `view` or inside it.
    static bool touches(UIWindow& window, CGPoint point, const UIView& view)
    {
        for (auto hit = window.hitTest(point, nullptr); hit; hit = hit->superview())
            if (hit.get() == &view)
                return true;
        return false;
    }

    const std::shared_ptr<ManualReachabilitySource> net = std::make_shared<ManualReachabilitySource>(NetworkState::viaWiFi());

private:
    std::shared_ptr<ReachabilitySource> m_before = Reachability::source();
    // Made before any page hears a turn, so the screen has turned first.
    std::shared_ptr<UIScreenTurner> m_turner = UIScreenTurner::install();
};
