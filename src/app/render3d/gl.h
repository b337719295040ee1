#pragma once
// The one include of the 3D renderer's graphics API: OpenGL ES 3.0, linked from the system's GLESv2 library
// (the vendor-neutral one dispatches to whichever context is current: EGL in memory or the window's).
#include <GLES3/gl3.h>
