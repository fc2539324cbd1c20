/*
 * Turns raw camera frames into a de-warped picture inside a view the tile owns. The first frame
 * that has an image creates the renderer, with the lens template read from the camera at that
 * moment; later frames reuse it and are just converted to I420 and handed over. close() tears the
 * renderer down, and a frame that arrives afterwards builds a new one.
 */
#include "features/camera/grid/JVMultiCameraFisheyeTile.h"

#include "features/camera/fisheye/JVFisheyeFrameConverter.h"
#include "platform/media/PixelBuffer.h"
#include "platform/vision/FisheyeLensTemplate.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

JVMultiCameraFisheyeTile::JVMultiCameraFisheyeTile(std::weak_ptr<JarvoSmartCamera> camera)
    : m_camera(std::move(camera))
    , m_view(std::make_shared<UIView>())
{
    m_view->setBackgroundColor(UIColor::blackColor());
    m_view->setClipsToBounds(true);
    m_view->setUserInteractionEnabled(false);
    m_view->setAccessibilityIdentifier("jarvo_ipc_grid_fisheye");
}

JVMultiCameraFisheyeTile::~JVMultiCameraFisheyeTile() { close(); }

bool JVMultiCameraFisheyeTile::isFisheye(const JarvoSmartDeviceModel& record) { return record.uiName() == kFisheyePanel; }

std::string JVMultiCameraFisheyeTile::lensTemplateOf(const Value& panoramicInfo)
{
    // An entry that is not a string, or is an empty one, is passed over, so an empty "SD" still
    // lets "HD" decide.
    for (const char* clarity : { "SD", "HD" }) {
        const Value& lens = panoramicInfo[clarity];
        if (lens.isString() && !lens.stringValue().empty())
            return lens.stringValue();
    }
    return kFisheyeDefaultLensTemplate;
}

void JVMultiCameraFisheyeTile::close()
{
    // A second call ends here: the page closes a replaced tile, and the destructor closes it
    // again.
    if (!m_renderer)
        return;
    m_renderer->uninitEpRenderer();
    if (auto gl = m_renderer->GLView())
        gl->removeFromSuperview();
    // Released last, since the GL view is still asked for after the renderer is shut down.
    m_renderer.reset();
}

void JVMultiCameraFisheyeTile::camera_didReceiveVideoFrame(JarvoSmartCamera& camera, const SampleBufferRef& sample,
    const JarvoSmartVideoFrameInfo&)
{
    if (!sample || !sample->imageBuffer())
        return;
    if (!m_renderer) {
        // The lens is known once the camera's configuration came, which is
        // before any frame.
        m_renderer = EPSingleFishRendererSDK::initEpRendererByEid_templateString(
            "", lensTemplateOf(camera.panoramicInfoDic()["panoramicInfo"]));
        m_renderer->epBallScalePosWithPlayType_min_max_initDis(0, 0.5, 4.0, 1.0);
        m_renderer->epSingleFishFixType(0);
        m_renderer->epSingleFishPlayerType(0);
        auto gl = m_renderer->GLView();
        gl->setFrame(m_view->bounds());
        // The GL view follows the tile when it changes size, as between one and four tiles a page.
        gl->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        m_view->addSubview(gl);
    }
    const PixelBuffer& f = *sample->imageBuffer();
    Bytes i420 = JVFisheyeFrameConverter::toI420({ f.lumaPlane(), std::size_t(f.lumaStride()), f.chromaPlane(),
        std::size_t(f.chromaStride()), f.width(), f.height() });
    if (!i420.empty())
        m_renderer->epTranslateYUVData_width_height(i420, f.width(), f.height());
}
