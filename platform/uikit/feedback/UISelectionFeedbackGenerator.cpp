/*
 * Registers the selection generator's class; its behaviour is inline in the header.
 */
#include "platform/uikit/feedback/UISelectionFeedbackGenerator.h"

JV_REGISTER_CLASS(UISelectionFeedbackGenerator);
