/*
 * Copies pixel rows between two views, without converting the pixels when their layouts differ.
 */
#include "platform/bitmap16_view.h"

#include <algorithm>

namespace platform {

void CopyPixels(const Bitmap16View& destination, const ConstBitmap16View& source) {
    if (destination.IsEmpty() || source.IsEmpty()) {
        return;
    }
    const int32_t columns = std::min(destination.width, source.width);
    const int32_t rows = std::min(destination.height, source.height);
    for (int32_t y = 0; y < rows; ++y) {
        // Row applies each view's own stride, so the strides may differ.
        std::copy_n(source.Row(y), columns, destination.Row(y));
    }
}

} // namespace platform
