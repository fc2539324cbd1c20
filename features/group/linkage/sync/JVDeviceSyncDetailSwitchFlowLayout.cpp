/*
 * Keeps the spacing between items equal to m_lineWidth, which the constructor applies at its
 * default and setLineWidth changes together with the spacing.
 */
#include "features/group/linkage/sync/JVDeviceSyncDetailSwitchFlowLayout.h"

JV_REGISTER_CLASS(JVDeviceSyncDetailSwitchFlowLayout);

JVDeviceSyncDetailSwitchFlowLayout::JVDeviceSyncDetailSwitchFlowLayout()
{
    setSectionInset({ 1, 1, 1, 1 });
    setMinimumLineSpacing(0);
    setMinimumInteritemSpacing(m_lineWidth);
}

void JVDeviceSyncDetailSwitchFlowLayout::setLineWidth(double width)
{
    m_lineWidth = width;
    setMinimumInteritemSpacing(width);
}
