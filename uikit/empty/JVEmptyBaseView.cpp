#include "uikit/empty/JVEmptyBaseView.h"

JV_REGISTER_CLASS(JVEmptyBaseView);

void JVEmptyBaseView::jv_emptyViewShowAnimation(JVEmptyViewProtocol::Completion completion)
{
    setAlpha(0);
    setHidden(false);
    auto self = sharedFromThis<JVEmptyBaseView>();
    UIView::animateWithDuration_animations_completion(kFadeDuration, [self] { self->setAlpha(1); },
        [self, completion](bool finished) {
            self->setHidden(false);
            if (completion)
                completion(finished);
        });
}

void JVEmptyBaseView::jv_emptyViewHideAnimation(JVEmptyViewProtocol::Completion completion)
{
    setAlpha(1);
    auto self = sharedFromThis<JVEmptyBaseView>();
    UIView::animateWithDuration_animations_completion(kFadeDuration, [self] { self->setAlpha(0); },
        [self, completion](bool finished) {
            self->setHidden(true);
            if (completion)
                completion(finished);
        });
}
