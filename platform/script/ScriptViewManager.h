#pragma once
// View managers: native view components that scripts place with
// h("<Component>", props) beside the host components. A manager class
// registers by name when its library loads (JV_REGISTER_SCRIPT_VIEW_MANAGER);
// its component is the class name without the trailing "Manager", and it
// makes one new view for every element of that component.
//
// Each property is declared with a type; a script value passes through
// set_<property> (the conversion below) to the property's implementation,
// or, when the manager has none, logs "property <name> of <class> is not
// implemented". Conversions: "NSInteger", "float", "double", "BOOL" read the
// value's integer, number or boolean; "NSString", "NSArray", "NSDictionary"
// and "id" pass it unchanged; "UIColor" and "UIImage" become a colour
// (hex text) or an image (by name). A property the script removes arrives
// as nil, 0 or false and is applied like any other value. Event properties
// ("bubbling") reach the script's handler through sendEvent.
//
//   class JVRCTDialManager : public ScriptViewManager {
//       JV_CLASS(JVRCTDialManager, ScriptViewManager)
//   public:
//       JVRCTDialManager() { exportProperty("value", "float", [](UIView& v, const Value& x) { ... }); }
//       std::shared_ptr<UIView> view() override { return UIView::make<JVDialView>(); }
//   };
//   JV_REGISTER_SCRIPT_VIEW_MANAGER(JVRCTDialManager)
//
// Thread rule: main queue only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIImage.h"

class UIView;

class ScriptViewManager : public NSObject {
    JV_CLASS(ScriptViewManager, NSObject)
public:
    using Setter = std::function<void(UIView& view, const Value& converted)>;

    // The class name without "Manager".
    virtual std::string componentName() const;
    // A new view for one element.
    virtual std::shared_ptr<UIView> view() = 0;

    // Declared properties, in export order.
    const std::vector<std::string>& propertyNames() const { return m_order; }
    std::string propertyType(const std::string& name) const;
    bool isEventProperty(const std::string& name) const { return propertyType(name) == "bubbling"; }
    // set_<name>: converts `raw` by the declared type and applies it; false
    // when the property is undeclared or has no implementation.
    bool setProperty(UIView& view, const std::string& name, const Value& raw);

    // Calls the script's handler of the event property `name` of `view` with
    // `body`; false when the script listens to none.
    static bool sendEvent(UIView& view, const std::string& name, const Value& body);

    // The runtime's conversions.
    static Value convert(const std::string& type, const Value& raw);
    static UIColorPtr colorOf(const Value& raw);
    static UIImagePtr imageOf(const Value& raw);

protected:
    // Declares a property; an empty setter declares it unimplemented.
    void exportProperty(std::string name, std::string type, Setter setter);
    void exportEvent(std::string name) { exportProperty(std::move(name), "bubbling", nullptr); }

private:
    std::vector<std::string> m_order;
    std::map<std::string, std::pair<std::string, Setter>> m_properties;
};

class ScriptViewManagerRegistry {
public:
    using Factory = std::function<std::shared_ptr<ScriptViewManager>()>;
    static void registerManager(const std::string& className, Factory factory);
    // The manager serving `component` (one instance per process), or nullptr.
    static std::shared_ptr<ScriptViewManager> managerForComponent(const std::string& component);
    static std::vector<std::string> componentNames();
};

#define JV_REGISTER_SCRIPT_VIEW_MANAGER(Cls)                                                             \
    namespace {                                                                                          \
    const bool jvScriptViewManagerRegistered_##Cls = (ScriptViewManagerRegistry::registerManager(#Cls,  \
                                                         [] { return std::make_shared<Cls>(); }),       \
        true);                                                                                           \
    }
