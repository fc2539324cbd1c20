#pragma once
// JVJXMapViewController: a home's place on the map, for other modules
// (JVFamilyProtocol). The shared map screen without search. With needSave
// the right item saves the named place as the home's place (its name
// kept), tells the delegate only once the cloud took it, asks the home
// screen to reload its weather, and closes; a refused save shows the
// error and closes without telling the delegate. Without needSave the
// delegate hears the place and the screen closes.
//
//   auto map = std::make_shared<JVJXMapViewController>();
//   map->setDelegate(delegate);
//   map->setNeedSave(true);
//   map->setHomeId(homeId);
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>

#include "features/family/ui/JVMapBaseViewController.h"

class JVJXMapViewController : public JVMapBaseViewController {
    JV_CLASS(JVJXMapViewController, JVMapBaseViewController)
public:
    static constexpr const char* kThrottleKey = "JVJXMapViewController.geocode";

    void setDelegate(std::weak_ptr<JVSelectMapAddressDelegate> delegate) { m_delegate = std::move(delegate); }
    bool isNeedSave() const { return m_needSave; }
    void setNeedSave(bool needSave) { m_needSave = needSave; }
    std::int64_t homeId() const { return m_homeId; }
    void setHomeId(std::int64_t homeId) { m_homeId = homeId; }

    void uploadLocation();

protected:
    std::string rightItemIdentifier() const override { return "familyset_save"; }
    std::string throttleKey() const override { return kThrottleKey; }
    void confirm() override;

private:
    std::weak_ptr<JVSelectMapAddressDelegate> m_delegate;
    bool m_needSave { false };
    std::int64_t m_homeId { 0 };
};
