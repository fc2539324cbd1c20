/*
 * Translates a skin object and its settings into calls on the component registry and the shared
 * skin manager. It holds no state of its own: bindUISkin() asks the skin for class names and binds
 * those it gets, while the two config methods store values under string keys for later reading.
 */
#include "features/home/skin/JVSHUIBinder.h"

#include <optional>
#include <utility>

#include "features/home/JVHomeIndexDataProvider.h"
#include "features/home/model/JVHomeListProtocols.h"
#include "features/home/skeleton/JVTSUISkinManager.h"

void JVSHUIBinder::bindUISkin(const JVSHUISkeletonBindable& skin)
{
    using Operation = std::optional<std::string> (JVSHUISkeletonBindable::*)() const;
    // Pairs each question to the skin with the protocol its answer is bound to. Calls through
    // these member pointers are still virtual, so a brand skin's overrides are reached. A new
    // component needs a row here, or its answer is never asked for.
    const std::pair<Operation, const char*> pairs[] = {
        { &JVSHUISkeletonBindable::viewClassForTopBarSkeleton, kJVSHTopBarIViewComponent },
        { &JVSHUISkeletonBindable::viewClassForHeader1stSkeleton, kJVSHHeader1stIViewComponent },
        { &JVSHUISkeletonBindable::viewClassForHeader2ndSkeleton, kJVSHHeader2ndIViewComponent },
        { &JVSHUISkeletonBindable::viewClassForHeader3rdSkeleton, kJVSHHeader3rdIViewComponent },
        { &JVSHUISkeletonBindable::viewClassForTabHoverSkeleton, kJVSHTabHoverIViewComponent },
        { &JVSHUISkeletonBindable::viewClassForDeviceNormalSkeleton, kJVSHDeviceNormalCellIViewComponent },
        { &JVSHUISkeletonBindable::viewClassForDeviceSimpleSkeleton, kJVSHDeviceSimpleCellIViewComponent },
        { &JVSHUISkeletonBindable::viewClassForDeviceShareTipSkeleton, kJVSHDeviceShareTipCellIViewComponent },
        { &JVSHUISkeletonBindable::viewClassForDeviceEmptyTipSkeleton, kJVSHDeviceListEmptyTipViewComponent },
    };
    for (const auto& [operation, protocol] : pairs)
        if (auto viewClass = (skin.*operation)())
            JVTSBindViewImplClsToIViewComponent(*viewClass, protocol);
}

void JVSHUIBinder::bindUIConfig(const std::any& config)
{
    // The pointer form of any_cast gives null instead of throwing. The type must match exactly: a
    // map from string to string is ignored, even though its values could be put in a std::any.
    const auto* pairs = std::any_cast<JVSHUIConfigDictionary>(&config);
    if (!pairs)
        return;
    auto skin = JVTSUISkinManager::sharedInstance();
    for (const auto& [key, value] : *pairs)
        skin->appendUIConfigWithKey(key, value);
}

void JVSHUIBinder::bindUIConfigForTabBarItemWithAttributesBuilder(JVSHTabBarAttributesBuilder builder)
{
    if (!builder)
        return;
    JVTSUISkinManager::sharedInstance()->appendUIConfigWithKey(JVSHUIConfigContentTabBarAttributesBuilderKey,
        std::move(builder));
}
