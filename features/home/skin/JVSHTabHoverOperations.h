#pragma once
// What the home screen may ask of a room tab strip beyond showing its data.
// Every operation is optional: a brand skin's strip overrides the ones it
// answers, and the others do nothing, so the home screen never needs to know
// which skin it runs with. The scroll share comes through JVSHScrollFitting.
//
// Thread-safety: main thread.

#include <cstddef>
#include <functional>
#include <memory>

class UIScrollView;

class JVSHTabHoverOperations {
public:
    virtual ~JVSHTabHoverOperations() = default;
    // Receives the index of a tab the user chose.
    virtual void setTabDidChangeCallback(std::function<void(std::size_t)>) { }
    virtual std::function<void(std::size_t)> tabDidChangeCallback() const { return nullptr; }
    virtual void updateCurrentTabIndex(std::size_t) { }
    virtual void setTopLineHidden(bool) { }
    virtual void setContentScrollView(const std::shared_ptr<UIScrollView>&) { }
    virtual void contentViewBeginRefreshing() { }
    virtual void contentViewEndRefreshing() { }
};
