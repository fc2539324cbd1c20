/*
 * Makes the cloud page behind a plain UIViewController pointer and gets its presenter back through
 * a downcast.
 */
#include "features/camera/cloud/page/JVCameraCloudPage.h"

#include "features/camera/cloud/page/JVCameraCloudViewController.h"

std::shared_ptr<UIViewController> jv_cloud_pageWithPresenter(const std::string& devId,
    std::shared_ptr<JVCameraCloudPresenter> presenter)
{
    auto page = std::make_shared<JVCameraCloudViewController>();
    page->setDevId(devId);
    page->setPresenter(std::move(presenter));
    return page;
}

std::shared_ptr<JVCameraCloudPresenter> jv_cloud_presenterOfPage(const std::shared_ptr<UIViewController>& page)
{
    auto cloud = std::dynamic_pointer_cast<JVCameraCloudViewController>(page);
    // A null page fails the cast as well; a cloud page without a presenter creates one here.
    return cloud ? cloud->presenter() : nullptr;
}
