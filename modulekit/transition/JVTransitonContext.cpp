/*
 * Stores the source and destination view lists of one transition and builds an index by transition
 * identifier for each, skipping null views and views without an identifier.
 */
#include "modulekit/transition/JVTransitonContext.h"

#include "modulekit/transition/UIViewJVTransition.h"

JV_REGISTER_CLASS(JVTransitonContext);

namespace {

JVTransitonContext::ViewsById indexById(const JVTransitonContext::Views& views)
{
    JVTransitonContext::ViewsById index;
    for (const auto& view : views)
        if (view)
            if (std::string id = jv_transitionId(*view); !id.empty())
                index[id] = view;
    return index;
}

} // namespace

void JVTransitonContext::configureFromViews_toViews(Views fromViews, Views toViews)
{
    m_fromViews = std::move(fromViews);
    m_toViews = std::move(toViews);
    // Built from the members, because the moves above have emptied the parameters.
    m_fromViewsHeroId = indexById(m_fromViews);
    m_toViewsHeroId = indexById(m_toViews);
}
