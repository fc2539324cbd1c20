#pragma once
// JVMultiLineTipsView: the multi-line chart's tip: a title and one row per
// series, each with its colour dot; 80 points wide, 16 per row plus 32.
//
// Thread rule: main queue.
#include <string>

#include "platform/foundation/Value.h"
#include "platform/uikit/view/UIView.h"

class JVMultiLineTipsView : public UIView {
    JV_CLASS(JVMultiLineTipsView, UIView)
public:
    // `rows`: {"color": hex text, "text": text} each.
    static std::shared_ptr<JVMultiLineTipsView> make(const std::string& title, const Value& rows);
};
