#pragma once
// The cloud page for pages that hand it their own cloud presenter (the live
// page's cloud tab) without taking in the page's class and its controls.
//
//   nav->pushViewController(jv_cloud_pageWithPresenter(devId, presenter), true);
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/camera/cloud/presenter/JVCameraCloudPresenter.h"
#include "platform/uikit/controllers/UIViewController.h"

std::shared_ptr<UIViewController> jv_cloud_pageWithPresenter(const std::string& devId,
    std::shared_ptr<JVCameraCloudPresenter> presenter);
// The presenter a cloud page plays through; nullptr for any other page.
std::shared_ptr<JVCameraCloudPresenter> jv_cloud_presenterOfPage(const std::shared_ptr<UIViewController>& page);
