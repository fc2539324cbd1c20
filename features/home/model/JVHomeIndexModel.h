#pragma once
// The rows of one device page (the whole home, or one room): the home's own
// tiles and the shared ones, each as list tiles and as grid rows, the
// shared section's header and the empty-page tip. The page's table asks it
// by data protocol; the identifier "JVHomeShareIdentify" selects the shared
// lists.
//
// Thread-safety: main thread.

#include <memory>
#include <vector>

#include "features/home/JVJXHomeDataEntity.h"
#include "features/home/model/JVHomeRowEntities.h"
#include "features/home/skeleton/JVTSComponent.h"

class JVHomeIndexModel : public JVTSIViewDataProvider {
public:
    using Tiles = std::vector<std::shared_ptr<JVJXHomeDataEntity>>;
    using Rows = std::vector<std::shared_ptr<JVHomeDeviceContainerEntity>>;

    JVTSViewDataPtr getViewData(const std::string& dataProtocol, const std::string& identifier) override;
    std::vector<JVTSViewDataPtr> getGroupViewData(const std::string& dataProtocol, const std::string& identifier) override;

    Tiles simpleData;
    Rows multipleData;
    Tiles simpleShareData;
    Rows multipleShareData;
    std::shared_ptr<JVHomeEmptyEntity> emptyEntity;
    std::shared_ptr<JVHomeShareHeaderEntity> shareEntity;
};
