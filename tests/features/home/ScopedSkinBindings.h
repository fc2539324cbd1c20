#pragma once
// Keeps the skin's bindings (component protocol -> view class) as they are
// and puts them back when it goes away. The default skin binds once a
// process, so a test that binds its own classes, or starts with none,
// holds one of these; the tests after it then see the skin as it was.
//
//   ScopedSkinBindings skin;
//   skin.clear();                         // nothing bound while it lives
//   JVTSBindViewImplClsToIViewComponent("JVTestTile", kJVSHDeviceNormalCellIViewComponent);

#include <map>
#include <string>

#include "features/home/skeleton/JVTSUISkinManager.h"

class ScopedSkinBindings {
public:
    ScopedSkinBindings() = default;
    ~ScopedSkinBindings() { JVTSUISkinManager::restoreBindings(m_saved); }
    ScopedSkinBindings(const ScopedSkinBindings&) = delete;
    ScopedSkinBindings& operator=(const ScopedSkinBindings&) = delete;

    void clear() { JVTSUISkinManager::restoreBindings({}); }

private:
    std::map<std::string, std::string> m_saved { JVTSUISkinManager::bindings() };
};
