/*
 * Registers the group class and creates groups with no members yet.
 */
#include "platform/uikit/animation/CAAnimationGroup.h"

JV_REGISTER_CLASS(CAAnimationGroup);

std::shared_ptr<CAAnimationGroup> CAAnimationGroup::animation() { return std::make_shared<CAAnimationGroup>(); }
