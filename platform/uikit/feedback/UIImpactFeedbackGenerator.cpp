/*
 * Registers the impact generator's class; its behaviour is inline in the header.
 */
#include "platform/uikit/feedback/UIImpactFeedbackGenerator.h"

JV_REGISTER_CLASS(UIImpactFeedbackGenerator);
