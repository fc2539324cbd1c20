/*
 * Starts a new appearance with a bold font, a normal tint and a paler disable tint.
 */
#include "modulekit/navigation/JVNavigationBarItemAppearance.h"

#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVNavigationBarItemAppearance);

JVNavigationBarItemAppearance::JVNavigationBarItemAppearance()
    : m_titleFont(UIFont::boldSystemFontOfSize(17))
    , m_normalTintColor(JV_HexColor(0x495054))
{
    // Worked out once from the starting tint: a later setNormalTintColor leaves this 0.2-alpha
    // colour unchanged.
    m_disableTintColor = m_normalTintColor->colorWithAlphaComponent(0.2);
}
