#pragma once
// jvMatrix4: the renderer's model-view matrix, four rows of four floats
// handed to the drawing as they are (row m[3] holds the translation). The
// helpers change a matrix in place and return it.

struct jvMatrix4 {
    float m[4][4];
};

jvMatrix4* jvMatrixLoadIdentity(jvMatrix4* matrix);
// Multiplies row 0 by sx, row 1 by sy, row 2 by sz.
jvMatrix4* jvMatrixScale(jvMatrix4* matrix, float sx, float sy, float sz);
// Adds row0[j]·dx + row1[j]·dy + row2[j]·dz to each element j of row 3.
jvMatrix4* jvMatrixTranslate(jvMatrix4* matrix, float dx, float dy, float dz);
