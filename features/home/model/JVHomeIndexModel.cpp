/*
 * Maps the data protocols of a page's table to the stored entities: single ones by protocol, lists
 * by protocol and identifier. An unknown protocol gives null or an empty list.
 */
#include "features/home/model/JVHomeIndexModel.h"

#include "features/home/model/JVHomeListProtocols.h"

namespace {

template <typename T>
std::vector<JVTSViewDataPtr> asData(const std::vector<std::shared_ptr<T>>& list)
{
    // The list is new but its pointers are shared with the model.
    return { list.begin(), list.end() };
}

} // namespace

JVTSViewDataPtr JVHomeIndexModel::getViewData(const std::string& dataProtocol, const std::string&)
{
    if (dataProtocol == kJVSHDeviceShareTipCellData)
        return shareEntity;
    if (dataProtocol == kJVSHDeviceListEmptyTipData)
        return emptyEntity;
    return nullptr;
}

std::vector<JVTSViewDataPtr> JVHomeIndexModel::getGroupViewData(const std::string& dataProtocol,
    const std::string& identifier)
{
    // Any identifier other than the share one gets the home's own lists.
    bool shared = identifier == kJVHomeShareIdentify;
    if (dataProtocol == kJVSHDeviceNormalCellData)
        return asData(shared ? simpleShareData : simpleData);
    if (dataProtocol == kJVSHDeviceSimpleCellContainerData)
        return asData(shared ? multipleShareData : multipleData);
    return {};
}
