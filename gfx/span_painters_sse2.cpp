/*
 * Instantiates the shared span loops on 16-byte vectors, eight pixels at a time.
 */
#include "gfx/span_vector_kernels.h"

namespace {

using Pixels8 = uint16_t __attribute__((vector_size(16)));

constexpr SpanVectorPainters Sse2 = VectorPainters<Pixels8>("sse2");

} // namespace

const SpanVectorPainters& Sse2SpanPainters() {
    return Sse2;
}
