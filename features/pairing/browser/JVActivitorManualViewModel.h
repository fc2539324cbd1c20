#pragma once
// JVActivitorManualViewModel: what the category browser shows: the level-1
// categories (cached, then the cloud's), the groups of each category as
// they arrive, and which category is selected. A refreshed list shorter
// than the selection brings the selection back to the first category, so
// the page never reads past its list.
//
//   model->setOnChange([weak] { reload the page });
//   model->reload([](const auto& level1) { ... }, nullptr);
//   model->select(2);
//
// Thread rule: main queue.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "features/pairing/service/JVPairingCatalogService.h"

class JVActivitorManualViewModel {
public:
    using Level1List = std::vector<JVACategoryLevel1Model>;
    using Level2List = std::vector<JVACategoryLevel2Model>;

    JVActivitorManualViewModel();
    // A page that goes while it waits takes its HUD with it.
    ~JVActivitorManualViewModel();

    // Runs whenever the shown content changes.
    void setOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }
    // Cache first (completion at once when it holds categories), then the cloud.
    void reload(std::function<void(const Level1List&)> completion, std::function<void(const NSError&)> error);
    // A menu tap: memory, else the cache then the cloud (under the key
    // window's HUD while neither has the category's groups).
    void select(std::size_t row);

    const Level1List& dataArray() const { return m_dataArray; }
    std::size_t selectedMenuIndex() const { return m_selected; }
    // The groups of the selected category; empty while none arrived.
    Level2List selectedGroups() const;
    bool loadingGroups() const { return m_loading; }

    JVPairingCatalogService& service() { return *m_service; }
    std::shared_ptr<JVPairingCatalogService> serviceHandle() const { return m_service; }

private:
    void setLevel1(Level1List list);
    void changed();
    void stopLoading();

    std::shared_ptr<JVPairingCatalogService> m_service;
    Level1List m_dataArray;
    std::map<std::string, Level2List> m_dataDict;
    std::size_t m_selected { 0 };
    bool m_loading { false };
    std::function<void()> m_onChange;
    std::shared_ptr<int> m_alive { std::make_shared<int>(0) };
};
