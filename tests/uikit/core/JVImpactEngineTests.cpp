/*
 * Checks how a style number becomes haptic feedback, and when the engine makes a new generator or
 * keeps the one it has. The engine is one shared instance, so the fixture resets its generator,
 * its type and the log of played feedback before each test. A call maps the style to a type,
 * replaces the generator if the type differs, and plays it. Type 0 stands for no feedback and
 * leaves the generator as it is.
 */
#include <gtest/gtest.h>

#include "platform/uikit/feedback/UIImpactFeedbackGenerator.h"
#include "platform/uikit/feedback/UISelectionFeedbackGenerator.h"
#include "tests/uikit/core/UIKitCoreFixture.h"
#include "uikit/core/JVImpactEngine.h"

using namespace uikit_core_test;

namespace {

struct ImpactTest : UIKitCoreTest {
    void SetUp() override
    {
        UIKitCoreTest::SetUp();
        auto engine = JVImpactEngine::shareInstance();
        // Without this reset a generator left by an earlier test would be reused, which would
        // upset the prepare count and the check for a null generator.
        engine->setCurrentGenerator(nullptr);
        engine->setCurrentGeneratorType(0);
        UIFeedbackGenerator::clearPlayedFeedback();
    }
};

} // namespace

TEST_F(ImpactTest, StylesMapToGeneratorTypes)
{
    struct Case {
        long style;
        unsigned long type;
    } cases[] = { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 4 }, { 4, 0 }, { -1, 0 }, { 99, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(JVImpactEngine::_generatorTypeWityStyle(c.style), c.type) << c.style;
    EXPECT_EQ(JVImpactEngine::shareInstance(), JVImpactEngine::shareInstance());
}

TEST_F(ImpactTest, OneGeneratorServesRepeatsOfAStyle)
{
    JVImpactEngine::impactWithStyle(1);
    // Holding this pointer keeps the first generator alive, so a newly made one could not share
    // its address and pass as the same object.
    auto medium = JVImpactEngine::shareInstance()->currentGenerator();
    JVImpactEngine::impactWithStyle(1);
    EXPECT_EQ(JVImpactEngine::shareInstance()->currentGenerator(), medium) << "kept";
    auto impact = std::dynamic_pointer_cast<UIImpactFeedbackGenerator>(medium);
    ASSERT_NE(impact, nullptr);
    EXPECT_EQ(impact->style(), UIImpactFeedbackStyle::Medium);
    EXPECT_EQ(impact->prepareCount(), 1) << "prepared once, when made";

    auto played = UIFeedbackGenerator::playedFeedback();
    ASSERT_EQ(played.size(), 2u);
    for (const auto& e : played) {
        EXPECT_EQ(e.kind, UIFeedbackEvent::Kind::Impact);
        EXPECT_EQ(e.style, 1);
        EXPECT_EQ(e.generator, medium.get());
    }

    JVImpactEngine::impactWithStyle(3);
    auto selection = JVImpactEngine::shareInstance()->currentGenerator();
    EXPECT_NE(std::dynamic_pointer_cast<UISelectionFeedbackGenerator>(selection), nullptr) << "a change of style replaces it";
    EXPECT_EQ(JVImpactEngine::shareInstance()->currentGeneratorType(), 4u);
    EXPECT_EQ(UIFeedbackGenerator::playedFeedback().back().kind, UIFeedbackEvent::Kind::Selection);

    // The log holds two impacts and one selection so far, so it must still count 3 after these two
    // calls.
    JVImpactEngine::impactWithStyle(4);
    JVImpactEngine::impactWithStyle(-1);
    EXPECT_EQ(UIFeedbackGenerator::playedFeedback().size(), 3u) << "unknown styles play nothing";
    EXPECT_EQ(JVImpactEngine::shareInstance()->currentGenerator(), selection) << "and keep the generator";

    JVImpactEngine::impactWithStyle(2);
    auto heavy = std::dynamic_pointer_cast<UIImpactFeedbackGenerator>(JVImpactEngine::shareInstance()->currentGenerator());
    ASSERT_NE(heavy, nullptr);
    EXPECT_EQ(heavy->style(), UIImpactFeedbackStyle::Heavy);
}

TEST_F(ImpactTest, OldSystemsPlayNothing)
{
    // Feedback generators came with iOS 10. On an older system the engine must not even create
    // one, although style 0 is otherwise valid.
    UIDevice::currentDevice()->setSystemVersion("9.3");
    JVImpactEngine::impactWithStyle(0);
    EXPECT_TRUE(UIFeedbackGenerator::playedFeedback().empty());
    EXPECT_EQ(JVImpactEngine::shareInstance()->currentGenerator(), nullptr);
}
