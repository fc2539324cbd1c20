/*
 * Maps a style number to a generator type and fires the matching haptic feedback through one
 * shared engine. The engine caches a single generator with its type; both are replaced together
 * when another type is asked for.
 */
#include "uikit/core/JVImpactEngine.h"

#include "platform/uikit/app/UIDevice.h"
#include "platform/uikit/feedback/UIImpactFeedbackGenerator.h"
#include "platform/uikit/feedback/UISelectionFeedbackGenerator.h"

JV_REGISTER_CLASS(JVImpactEngine);

namespace {

constexpr unsigned long kSelectionType = 4;

} // namespace

std::shared_ptr<JVImpactEngine> JVImpactEngine::shareInstance()
{
    // Allocated once and never deleted, so it stays valid while other statics are destroyed at
    // exit.
    static auto& engine = *new auto(std::make_shared<JVImpactEngine>());
    return engine;
}

unsigned long JVImpactEngine::_generatorTypeWityStyle(long style)
{
    switch (style) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    case 3: return kSelectionType;
    default: return 0;
    }
}

void JVImpactEngine::impactWithStyle(long style)
{
    // Feedback generators exist from iOS 10 on.
    if (UIDevice::currentDevice()->systemVersionNumber() < 10)
        return;
    unsigned long type = _generatorTypeWityStyle(style);
    if (type == 0)
        return;
    auto engine = shareInstance();
    // Style 0 after style 3 asks for type 1 while 4 is cached, so a new generator is made and
    // prepared.
    if (engine->currentGeneratorType() != type || !engine->currentGenerator()) {
        std::shared_ptr<UIFeedbackGenerator> generator;
        if (type == kSelectionType)
            generator = std::make_shared<UISelectionFeedbackGenerator>();
        else
            generator = std::make_shared<UIImpactFeedbackGenerator>(static_cast<UIImpactFeedbackStyle>(style));
        generator->prepare();
        engine->setCurrentGenerator(generator);
        engine->setCurrentGeneratorType(type);
    }
    auto generator = engine->currentGenerator();
    if (auto impact = std::dynamic_pointer_cast<UIImpactFeedbackGenerator>(generator))
        impact->impactOccurred();
    else if (auto selection = std::dynamic_pointer_cast<UISelectionFeedbackGenerator>(generator))
        selection->selectionChanged();
}
