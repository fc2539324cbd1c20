#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/home/JVHomeIndexDataProvider.h"
#include "features/home/skeleton/JVTSBaseCombineView.h"
#include "features/home/skeleton/JVTSProtocolTable.h"
#include "features/home/skeleton/JVTSUISkinManager.h"
#include "platform/foundation/NSObject.h"
#include "tests/features/home/ScopedSkinBindings.h"

namespace {

// A skin's network-tips view: height 0 unless the tip shows.
class JVHomeTestTipsView : public UIView, public JVTSIViewComponent {
    JV_CLASS(JVHomeTestTipsView, UIView)
public:
    void refreshWithData(const JVTSViewDataPtr& data) override { shown = data; }
    JVTSViewDataPtr shown;
};
JV_REGISTER_CLASS(JVHomeTestTipsView);

TEST(JVHomeHeaderConfigTest, OnlyComponentsTheSkinProvidesAreConfigured)
{
    JVHomeHeaderConfig::declareProtocols();
    ScopedSkinBindings skin;
    skin.clear();
    EXPECT_EQ(JVHomeHeaderConfig::getViewConfig()->getConfigItemCount(), 0u) << "nothing bound yet";

    JVTSProtocolTable::shared().registerClass("JVHomeTestTipsView", { kJVSHHeader1stIViewComponent });
    JVTSBindViewImplClsToIViewComponent("JVHomeTestTipsView", kJVSHHeader1stIViewComponent);
    JVTSComponentClasses::registerComponent("JVHomeTestTipsView",
        { [] { return std::make_shared<JVHomeTestTipsView>(); }, [](const JVTSViewDataPtr& data, CGSize prefer) {
             auto header = std::dynamic_pointer_cast<JVHICommonHeaderEntity>(data);
             bool show = header && header->networkTips && header->networkTips->isShowError;
             return CGSize { prefer.width, show ? 36.0 : 0.0 };
         } });
    auto config = JVHomeHeaderConfig::getViewConfig();
    ASSERT_EQ(config->getConfigItemCount(), 1u);
    EXPECT_EQ(config->getConfigItemAtIndex(0)->viewIndentify, kJVSHHeader1stIViewComponent);
    EXPECT_EQ(config->getConfigItemAtIndex(0)->dataProtocol, kJVSHCommonHeaderIViewData);

    auto provider = std::make_shared<JVHomeIndexDataProvider>();
    auto header = JVTSBaseCombineView::create(provider, config, {}, {}, 375);
    EXPECT_EQ(header->getExpectSize().height, 0) << "no tip: an empty header";
    EXPECT_FALSE(header->getViewByViewIndentify(kJVSHHeader1stIViewComponent));

    provider->headerEntity->networkTips = std::make_shared<JVHIHeaderNetworkTipsEntity>("offline", true);
    header->reloadData();
    auto tips = std::dynamic_pointer_cast<JVHomeTestTipsView>(header->getViewByViewIndentify(kJVSHHeader1stIViewComponent));
    ASSERT_TRUE(tips);
    EXPECT_EQ(tips->shown, provider->headerEntity);
    EXPECT_EQ(header->frame().size.height, 36);
}

TEST(JVHomeHeaderConfigTest, ProviderAnswersByDataProtocol)
{
    auto provider = std::make_shared<JVHomeIndexDataProvider>();
    auto& entity = *provider->headerEntity;
    entity.networkTips = std::make_shared<JVHIHeaderNetworkTipsEntity>();
    entity.weather = std::make_shared<JVHIHeaderWeatherEntity>();
    entity.scenes = std::make_shared<JVHIHeaderScenesListEntity>();
    struct { const char* protocol; JVTSViewDataPtr expected; } cases[] = {
        { kJVSHCommonHeaderIViewData, provider->headerEntity },
        { kJVSHNetworkTipsIViewData, entity.networkTips },
        { kJVSHWeatherIViewData, entity.weather },
        { kJVSHScenesIViewData, entity.scenes },
        { "JVSHTabRoomsIViewData", nullptr },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(provider->getViewData(c.protocol, "any"), c.expected) << c.protocol;
        if (c.expected) {
            EXPECT_TRUE(JVTSComponentClasses::dataAdopts(c.expected, c.protocol)) << c.protocol;
        }
    }
}

} // namespace
