#pragma once
// What the panel factory hands a new panel screen: its device, group, ids
// and the caller's extra properties. A screen overrides what it takes and
// ignores the rest (the defaults do nothing), as a screen that lacks a
// setter simply does not get that value.
//
// Thread-safety: main queue only.

#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"

class JVPanelScreenSetters {
public:
    virtual ~JVPanelScreenSetters() = default;
    virtual void setGwId(const std::string&) { }
    virtual void setDevId(const std::string&) { }
    virtual void setDevice(const std::shared_ptr<JarvoSmartDeviceModel>&) { }
    virtual void setUiId(const std::string&) { }
    virtual void setUiVersion(const std::string&) { }
    virtual void setGroupId(const std::string&) { }
    virtual void setGroup(const std::shared_ptr<JarvoSmartGroupModel>&) { }
    virtual void setUserInfo(const Value&) { }
    virtual void setExtraContextProps(const Value&) { }
    virtual void setExtraInitialProps(const Value&) { }
    // The bundle address a developer route names.
    virtual void setUrl(const std::string&) { }
};
