/*
 * Stores the colour block and copies it to the sub-models present at that moment; one assigned
 * later doesn't receive it.
 */
#include "features/panel/actiondialog/JVSmartActionDialogDefaultModels.h"

bool JVSmartActionDialogThreeSliderDefaultModel::setColorBlock(JVSmartActionDialogColorBlock b)
{
    m_colorBlock = b;
    if (!b)
        return true;
    if (auto m = coloursModel())
        m->setColorBlock(b);
    if (auto m = intensityModel())
        m->setColorBlock(b);
    if (auto m = saturabilityModel())
        m->setColorBlock(b);
    return true;
}
