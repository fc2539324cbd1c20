#pragma once
// One component of a template screen: its identifier, the protocol its data
// must answer, its view class (from the skin registry) and whether it shows
// one view or one per element of a list. Filled in a chained style:
//
//   auto item = JVTSViewConfigItem::configInstance()
//       ->setViewIndentify()("TabHoverViewIdentifier")
//       ->setViewClass()(JVTSUISkinManager::getViewClassWithIViewComponent("JVSHTabHoverIViewComponent"))
//       ->setDataProtocol()("JVSHTabRoomsIViewData");
//
// Protocols and classes are names (JVTSProtocolTable, ClassRegistry).
//
// Thread-safety: main thread.

#include <functional>
#include <memory>
#include <string>

class JVTSViewConfigItem : public std::enable_shared_from_this<JVTSViewConfigItem> {
public:
    using Self = std::shared_ptr<JVTSViewConfigItem>;

    static Self configInstance() { return std::make_shared<JVTSViewConfigItem>(); }

    std::function<Self(std::string)> setViewIndentify()
    {
        return [self = shared_from_this()](std::string v) { self->viewIndentify = std::move(v); return self; };
    }
    std::function<Self(std::string)> setDataProtocol()
    {
        return [self = shared_from_this()](std::string v) { self->dataProtocol = std::move(v); return self; };
    }
    // An empty name is "no view class".
    std::function<Self(std::string)> setViewClass()
    {
        return [self = shared_from_this()](std::string v) { self->viewClass = std::move(v); return self; };
    }
    std::function<Self(bool)> setIsMultipleInstance()
    {
        return [self = shared_from_this()](bool v) { self->isMultipleInstance = v; return self; };
    }

    std::string viewIndentify;
    std::string dataProtocol;
    std::string viewClass;
    bool isMultipleInstance { false };
};
