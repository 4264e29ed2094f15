/*
 * Appends nested forms and chunks to one byte buffer. Form sizes are unknown at the start, so
 * openForms_ works as a stack of start offsets and EndForm fills in the size of the innermost open
 * form. Each EndForm needs an earlier BeginForm, and Bytes gives finished sizes only once all
 * forms are closed.
 */
#include "testkit/iff_writer.h"

#include "testkit/byte_appends.h"

namespace testkit {

namespace {

void AppendTag(std::vector<uint8_t>& bytes, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<uint8_t>(tag[i]));
    }
}

void AppendU32Be(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
}

} // namespace

void IffWriter::BeginForm(const char* type) {
    openForms_.push_back(bytes_.size());
    AppendTag(bytes_, "FORM");
    AppendU32Be(bytes_, 0);
    AppendTag(bytes_, type);
}

void IffWriter::EndForm() {
    const size_t start = openForms_.back();
    openForms_.pop_back();
    // The tag and size fields are not counted, but the type is: a form holding one 3-byte chunk
    // has size 4 + 8 + 3 + 1 = 16.
    const auto size = static_cast<uint32_t>(bytes_.size() - start - 8);
    for (int i = 0; i < 4; ++i) {
        bytes_[start + 4 + static_cast<size_t>(i)] = static_cast<uint8_t>(size >> (24 - 8 * i));
    }
}

void IffWriter::Chunk(const char* tag, const std::vector<uint8_t>& data) {
    AppendTag(bytes_, tag);
    AppendU32Be(bytes_, static_cast<uint32_t>(data.size()));
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    // The pad byte is left out of the chunk's own size but counts in the enclosing form's.
    if (data.size() % 2 != 0) {
        bytes_.push_back(0);
    }
}

void IffWriter::RawHeader(const char* tag, uint32_t size) {
    AppendTag(bytes_, tag);
    AppendU32Be(bytes_, size);
}

void AppendText(std::vector<uint8_t>& bytes, const std::string& text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
}

void AppendUnitsText(std::vector<uint8_t>& bytes, const std::u16string& text) {
    for (const char16_t unit : text) {
        AppendU16(bytes, unit);
    }
    AppendU16(bytes, 0);
}

} // namespace testkit
