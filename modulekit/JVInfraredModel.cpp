#include "modulekit/JVInfraredModel.h"

JV_REGISTER_CLASS(JVInfraredModel);

void JVInfraredModel::clear()
{
    m_success = nullptr;
    m_failure = nullptr;
}
