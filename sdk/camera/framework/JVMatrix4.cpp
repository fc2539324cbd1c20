/*
 * Edits a row-vector matrix in place; each scale or translate acts before the transforms it
 * already holds.
 */
#include "sdk/camera/framework/JVMatrix4.h"

jvMatrix4* jvMatrixLoadIdentity(jvMatrix4* matrix)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            matrix->m[r][c] = r == c ? 1.0f : 0.0f;
    return matrix;
}

jvMatrix4* jvMatrixScale(jvMatrix4* matrix, float sx, float sy, float sz)
{
    for (int c = 0; c < 4; ++c) {
        matrix->m[0][c] *= sx;
        matrix->m[1][c] *= sy;
        matrix->m[2][c] *= sz;
    }
    return matrix;
}

jvMatrix4* jvMatrixTranslate(jvMatrix4* matrix, float dx, float dy, float dz)
{
    // Offsets pass through rows 0 to 2 as they stand: from identity scaled by 2, dx 3 adds 6.
    for (int c = 0; c < 4; ++c)
        matrix->m[3][c] += matrix->m[0][c] * dx + matrix->m[1][c] * dy + matrix->m[2][c] * dz;
    return matrix;
}
