#include "platform/gl/GLESLibrary.h"

#include "platform/foundation/LazyLibrary.h"

namespace {

void fill(GLESLibrary& table, LazyLibrary& files)
{
#define JV_GL_FIND(name) JV_LAZY_FIND(table, files, name)
    JV_EGL_FUNCTIONS(JV_GL_FIND)
    JV_GLES_FUNCTIONS(JV_GL_FIND)
#undef JV_GL_FIND
}

const LazyTable<GLESLibrary>& loaded()
{
    // The vendor-neutral dispatch libraries: each call goes to the driver
    // of the current context.
    return LazyTable<GLESLibrary>::load({ "libEGL.so.1", "libGLESv2.so.2" }, fill);
}

}

const GLESLibrary* GLESLibrary::shared()
{
    return loaded().table.get();
}

const std::string& GLESLibrary::loadError()
{
    return loaded().error;
}
