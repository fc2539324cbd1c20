#pragma once
// EGL and OpenGL ES 2 load the first time a view draws through them, not
// with the program: the driver (Mesa's llvmpipe here) brings LLVM, tens
// of MB a session without a camera never uses, and a machine without the
// libraries still runs, drawing in software.

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <string>

#define JV_EGL_FUNCTIONS(X)                                                                                            \
    X(eglBindAPI) X(eglChooseConfig) X(eglCreateContext) X(eglCreatePbufferSurface) X(eglDestroyContext)               \
    X(eglDestroySurface) X(eglGetCurrentContext) X(eglGetDisplay) X(eglGetError) X(eglGetProcAddress)                  \
    X(eglInitialize) X(eglMakeCurrent) X(eglQueryString)

#define JV_GLES_FUNCTIONS(X)                                                                                           \
    X(glActiveTexture) X(glAttachShader) X(glBindAttribLocation) X(glBindFramebuffer) X(glBindRenderbuffer)           \
    X(glBindTexture) X(glCheckFramebufferStatus) X(glClear) X(glClearColor) X(glCompileShader) X(glCreateProgram)     \
    X(glCreateShader) X(glDeleteFramebuffers) X(glDeleteProgram) X(glDeleteRenderbuffers) X(glDeleteShader)           \
    X(glDeleteTextures) X(glDetachShader) X(glDisable) X(glDisableVertexAttribArray) X(glDrawArrays)                  \
    X(glEnableVertexAttribArray) X(glFinish) X(glFlush) X(glFramebufferRenderbuffer) X(glGenFramebuffers)             \
    X(glGenRenderbuffers) X(glGenTextures) X(glGetError) X(glGetProgramInfoLog) X(glGetProgramiv)                     \
    X(glGetRenderbufferParameteriv) X(glGetShaderInfoLog) X(glGetShaderiv) X(glGetString) X(glGetUniformLocation)     \
    X(glLinkProgram) X(glPixelStorei) X(glReadPixels) X(glRenderbufferStorage) X(glShaderSource) X(glTexImage2D)      \
    X(glTexParameteri) X(glTexSubImage2D) X(glUniform1f) X(glUniform1i) X(glUniformMatrix3fv) X(glUniformMatrix4fv)   \
    X(glUseProgram) X(glVertexAttribPointer) X(glViewport)

#define JV_GL_MEMBER(name) decltype(&::name) name {};

struct GLESLibrary {
    JV_EGL_FUNCTIONS(JV_GL_MEMBER)
    JV_GLES_FUNCTIONS(JV_GL_MEMBER)

    // The process's one copy, loaded on the first call; null when the
    // libraries or one of their functions are missing, and then
    // loadError() says which.
    static const GLESLibrary* shared();
    static const std::string& loadError();
};

#undef JV_GL_MEMBER
