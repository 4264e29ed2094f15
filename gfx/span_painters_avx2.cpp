#include "gfx/span_vector_kernels.h"

namespace {

using Pixels16 = uint16_t __attribute__((vector_size(32)));

constexpr SpanVectorPainters Avx2 = VectorPainters<Pixels16>("avx2");

} // namespace

// Built with the AVX2 flags (see cmake/floors.cmake), so nothing here runs before the processor was asked.
const SpanVectorPainters& Avx2SpanPaintersUnasked() {
    return Avx2;
}
