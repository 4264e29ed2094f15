/*
 * Compresses in one call and inflates block by block, so the caller need not know the unpacked
 * size. Inflating gives nullopt unless the stream reaches its proper end.
 */
#include "testkit/zlib_streams.h"

#include <zlib.h>

namespace testkit {

std::vector<uint8_t> ZlibCompress(std::string_view bytes) {
    // An upper bound for the buffer; compress replaces it with the length written, to which the
    // stream is then cut.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<uint8_t> stream(size);
    compress(stream.data(), &size, reinterpret_cast<const Bytef*>(bytes.data()),
             static_cast<uLong>(bytes.size()));
    stream.resize(size);
    return stream;
}

std::optional<std::string> ZlibUncompress(const std::vector<uint8_t>& stream) {
    z_stream inflater{};
    if (inflateInit(&inflater) != Z_OK) {
        return std::nullopt;
    }
    inflater.next_in = const_cast<Bytef*>(stream.data());
    inflater.avail_in = static_cast<uInt>(stream.size());
    std::string out;
    int result = Z_OK;
    // Truncated input ends the loop too: once inflate can make no progress it returns an error
    // rather than Z_OK, and the partial output is dropped.
    while (result == Z_OK) {
        unsigned char block[4096];
        inflater.next_out = block;
        inflater.avail_out = sizeof block;
        result = inflate(&inflater, Z_NO_FLUSH);
        out.append(reinterpret_cast<const char*>(block), sizeof block - inflater.avail_out);
    }
    inflateEnd(&inflater);
    if (result != Z_STREAM_END) {
        return std::nullopt;
    }
    return out;
}

} // namespace testkit
