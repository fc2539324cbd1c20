/*
 * Each entry point turns its query into one kind of editor and hands it to present(), which finds
 * the top screen and shows the editor there. No state is kept between calls, and the query goes to
 * the editor as it came, so checking its keys is left to the editor.
 */
#include "features/group/JVGroupHandleProtocolImpl.h"

#include "features/group/mesh/JVBleMeshAddGroupDeviceViewController.h"
#include "features/group/mesh/JVBleMeshGroupHandleViewController.h"
#include "features/group/mesh/JVSIGMeshAddGroupDeviceViewController.h"
#include "features/group/standard/JVAddGroupDeviceViewController.h"
#include "features/group/zigbee/JVZigbeeAddGroupController.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVGroupHandleProtocolImpl);

namespace {

// The editor is already built when the top screen is looked up. With no top screen nothing is
// presented, no error is reported, and the editor is released when the caller's temporary goes.
void present(const std::shared_ptr<UIViewController>& editor)
{
    if (auto top = JV_TopViewController())
        top->presentViewController(JVNavigationController::initWithRootViewController(editor), true, nullptr);
}

} // namespace

void JVGroupHandleProtocolImpl::presentGroupWithQueryData(const Value& query, bool)
{
    present(JVAddGroupDeviceViewController::initWithQuery(query));
}

void JVGroupHandleProtocolImpl::presentMeshGroupWithQueryData(const Value& query, bool)
{
    present(JVBleMeshAddGroupDeviceViewController::initWithQuery(query));
}

void JVGroupHandleProtocolImpl::presentZigbeeGroupWithQueryData(const Value& query, bool)
{
    present(JVZigbeeAddGroupController::initWithQuery(query));
}

void JVGroupHandleProtocolImpl::presentSIGMeshGroupWithQueryData(const Value& query, bool)
{
    present(JVSIGMeshAddGroupDeviceViewController::initWithQuery(query));
}

void JVGroupHandleProtocolImpl::presentMeshLocalGroupWithQueryData(const Value& query, bool)
{
    present(JVBleMeshGroupHandleViewController::initWithQuery(query));
}
