/*
 * Pushes a context when constructed and pops it when destroyed; copying is disabled because a copy
 * would pop a second time.
 */
#pragma once
// Makes a context current (UIGraphicsGetCurrentContext) for a scope.

#include "platform/uikit/graphics/CGContext.h"

class UIGraphicsContextScope {
public:
    explicit UIGraphicsContextScope(CGContext* context) { UIGraphicsPushContext(context); }
    ~UIGraphicsContextScope() { UIGraphicsPopContext(); }
    UIGraphicsContextScope(const UIGraphicsContextScope&) = delete;
    UIGraphicsContextScope& operator=(const UIGraphicsContextScope&) = delete;
};
