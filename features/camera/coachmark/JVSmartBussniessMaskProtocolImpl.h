#pragma once
// JVSmartBussniessMaskProtocolImpl: the coach-mark service. Made (as a
// launch task too), it starts the run's one settings fetch. Asked with the
// current home's devices and the home screen's view, it shows the overlay
// and darkens the tab bar when: the signed-in user has not seen it, the
// cloud switched it on, a threshold is stored and the home has at least
// that many cameras (category "sp"), and the view is the top screen's
// under a tab bar. Showing records the user at once.
//
// Thread-safety: main thread only.

#include <memory>
#include <vector>

#include "features/camera/coachmark/JVSmartBussniessIPCMaskView.h"
#include "features/camera/coachmark/JVSmartBussniessMaskRequest.h"
#include "modulekit/services/JVSmartBusinessMaskModuleProtocol.h"
#include "platform/foundation/NSObject.h"

class JVSmartBussniessMaskProtocolImpl : public NSObject, public JVSmartBusinessMaskModuleProtocol {
    JV_CLASS(JVSmartBussniessMaskProtocolImpl, NSObject)
public:
    JVSmartBussniessMaskProtocolImpl();

    void showIPCMaskViewWithDevice_onView(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices,
        const std::shared_ptr<UIView>& view) override;
    void hideIPCMaskView() override { }

    // At least `threshold` cameras; nil never meets it.
    static bool isDevice_meetThreshold(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices,
        const Value& threshold);
    // Shows the overlay on `view` when it is the top screen's under a tab
    // bar; false when it showed nothing.
    bool showIPCMaskViewOnView(const std::shared_ptr<UIView>& view);
    const std::shared_ptr<JVSmartBussniessIPCMaskView>& maskView() const { return m_mask; }

private:
    std::shared_ptr<JVSmartBussniessMaskRequest> m_request;
    std::shared_ptr<JVSmartBussniessIPCMaskView> m_mask;
};
