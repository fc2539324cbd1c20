#pragma once
// UISelectionFeedbackGenerator: the light tick of a changing selection.

#include "platform/uikit/feedback/UIFeedbackGenerator.h"

class UISelectionFeedbackGenerator : public UIFeedbackGenerator {
    JV_CLASS(UISelectionFeedbackGenerator, UIFeedbackGenerator)
public:
    void selectionChanged() { record(UIFeedbackEvent::Kind::Selection, 0); }
};
