#pragma once
// Holds a picture the renderer kept from earlier frames against the same
// tree drawn from nothing: any pixel apart is one a change did not repaint.

#include <gtest/gtest.h>

#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/render/LayerCompositor.h"
#include "platform/uikit/view/UIView.h"

namespace uikit_test {

// The same tree drawn by a compositor that has kept nothing.
inline UIImagePtr freshPicture(UIView& root)
{
    LayerCompositor fresh;
    return fresh.compose({ { root.layer().get(), CGAffineTransform {} } }, root.bounds().size, 1);
}

inline void expectSamePictures(const UIImagePtr& kept, const UIImagePtr& fresh)
{
    ASSERT_TRUE(kept && fresh);
    ASSERT_EQ(kept->pixelWidth(), fresh->pixelWidth());
    ASSERT_EQ(kept->pixelHeight(), fresh->pixelHeight());
    int differing = 0;
    for (int y = 0; y < kept->pixelHeight(); ++y)
        for (int x = 0; x < kept->pixelWidth(); ++x)
            differing += kept->pixelAt(x, y) != fresh->pixelAt(x, y);
    EXPECT_EQ(differing, 0) << "pixels the kept picture did not repaint";
}

} // namespace uikit_test
