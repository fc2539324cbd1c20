#pragma once
// What a home skin is: for each of the home screen's nine components, the
// name of the view class that draws it. A skin overrides the operations it
// answers; one it leaves alone answers nothing, and binding skips that
// component, so a brand skin can replace the default classes one by one.
//
//   class BrandSkin : public JVSHUISkeletonBindable {
//       std::optional<std::string> viewClassForTopBarSkeleton() const override { return "BrandTopBar"; }
//   };
//   JVSHUIBinder::bindUISkin(BrandSkin());
//
// Thread-safety: main thread.

#include <optional>
#include <string>

class JVSHUISkeletonBindable {
public:
    virtual ~JVSHUISkeletonBindable() = default;
    virtual std::optional<std::string> viewClassForTopBarSkeleton() const { return std::nullopt; }
    virtual std::optional<std::string> viewClassForHeader1stSkeleton() const { return std::nullopt; }
    virtual std::optional<std::string> viewClassForHeader2ndSkeleton() const { return std::nullopt; }
    virtual std::optional<std::string> viewClassForHeader3rdSkeleton() const { return std::nullopt; }
    virtual std::optional<std::string> viewClassForTabHoverSkeleton() const { return std::nullopt; }
    virtual std::optional<std::string> viewClassForDeviceNormalSkeleton() const { return std::nullopt; }
    virtual std::optional<std::string> viewClassForDeviceShareTipSkeleton() const { return std::nullopt; }
    virtual std::optional<std::string> viewClassForDeviceSimpleSkeleton() const { return std::nullopt; }
    virtual std::optional<std::string> viewClassForDeviceEmptyTipSkeleton() const { return std::nullopt; }
};
