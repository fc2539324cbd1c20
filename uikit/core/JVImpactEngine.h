#pragma once
// JVImpactEngine: plays a short haptic feedback by style number, keeping
// the last generator prepared so repeated feedback of one style (a drag
// ticking on every row) reuses it.
//
//   JVImpactEngine::impactWithStyle(3);   // selection tick
//
// Styles: 0 light, 1 medium, 2 heavy impact, 3 selection; anything else
// plays nothing and keeps the generator.
//
// Thread-safety: shareInstance() is safe from any thread; impactWithStyle
// runs on the main thread.

#include <memory>

#include "platform/foundation/NSObject.h"
#include "platform/uikit/feedback/UIFeedbackGenerator.h"

class JVImpactEngine : public NSObject {
    JV_CLASS(JVImpactEngine, NSObject)
public:
    static std::shared_ptr<JVImpactEngine> shareInstance();

    static void impactWithStyle(long style);
    // 0 none, 1-3 light/medium/heavy impact, 4 selection.
    static unsigned long _generatorTypeWityStyle(long style);

    std::shared_ptr<UIFeedbackGenerator> currentGenerator() const { return m_currentGenerator; }
    void setCurrentGenerator(std::shared_ptr<UIFeedbackGenerator> generator) { m_currentGenerator = std::move(generator); }
    unsigned long currentGeneratorType() const { return m_currentGeneratorType; }
    void setCurrentGeneratorType(unsigned long type) { m_currentGeneratorType = type; }

private:
    std::shared_ptr<UIFeedbackGenerator> m_currentGenerator;
    unsigned long m_currentGeneratorType { 0 };
};
