#include "foundation/blocks/UIViewBlocksKit.h"

#include <memory>

#include "platform/uikit/gestures/UITapGestureRecognizer.h"

namespace {

const char kTapBlockKey = 0;

bool isSingleTap(const UIGestureRecognizer& recognizer)
{
    auto* tap = dynamic_cast<const UITapGestureRecognizer*>(&recognizer);
    return tap && tap->numberOfTapsRequired() == 1 && tap->numberOfTouchesRequired() == 1;
}

} // namespace

void bk_whenTapped(UIView& view, Task block)
{
    auto recognizer = std::make_shared<UITapGestureRecognizer>([](UIGestureRecognizer& g) {
        if (auto* tapped = g.view())
            jv_didReviceTapGesture(*tapped);
    });
    recognizer->setNumberOfTapsRequired(1);
    recognizer->setNumberOfTouchesRequired(1);
    for (const auto& existing : view.gestureRecognizers())
        if (existing && isSingleTap(*existing))
            recognizer->requireGestureRecognizerToFail(existing);
    if (block)
        view.setAttached(&kTapBlockKey, std::move(block));
    else
        view.removeAttached(&kTapBlockKey);
    view.addGestureRecognizer(recognizer);
}

void jv_didReviceTapGesture(UIView& view)
{
    if (auto block = view.attached<Task>(&kTapBlockKey); block && *block)
        (*block)();
}
