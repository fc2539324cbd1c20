#pragma once
// JVRCTChartViewManager<View>: what the chart components' managers share.
// Each script property writes one member of the chart, converted by the
// member's type (text, flag, float, integer, or an array: anything else
// there reads as none, and with `ObjectsToo` an object passes as well); a
// change shows at the chart's next layout pass.
//
//   class JVRCTLineChartViewManager : public JVRCTChartViewManager<JVRCTLineChartView> { ...
//       field("pointArray", "NSArray", &JVRCTLineChartView::pointArray);
//
// Thread-safety: the runtime calls the setters on the main queue.

#include <string>
#include <type_traits>

#include "platform/script/ScriptViewManager.h"

template<class View, bool ObjectsToo = false> class JVRCTChartViewManager : public ScriptViewManager {
protected:
    template<class T> void field(const char* name, const char* type, T View::*member)
    {
        exportProperty(name, type, [member](UIView& view, const Value& v) {
            auto& chart = static_cast<View&>(view);
            if constexpr (std::is_same_v<T, std::string>)
                chart.*member = v.stringValue();
            else if constexpr (std::is_same_v<T, Value>)
                chart.*member = v.isArray() || (ObjectsToo && v.isDictionary()) ? v : Value();
            else if constexpr (std::is_same_v<T, bool>)
                chart.*member = v.boolValue();
            else if constexpr (std::is_same_v<T, float>)
                chart.*member = float(v.doubleValue());
            else
                chart.*member = T(v.intValue());
            chart.setNeedsLayout();
        });
    }
};
