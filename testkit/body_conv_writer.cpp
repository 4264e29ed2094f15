/*
 * Renders conversion rows as tab-separated text below a comment line; numbers are written as
 * given, so -1 stays "-1".
 */
#include "testkit/body_conv_writer.h"

namespace testkit {

std::string BodyConvText(const std::vector<BodyConversion>& rows) {
    std::string text = "# body anim2 anim3 anim4\r\n";
    for (const BodyConversion& row : rows) {
        text += std::to_string(row.body) + "\t" + std::to_string(row.anim2) + "\t" +
                std::to_string(row.anim3) + "\t" + std::to_string(row.anim4) + "\r\n";
    }
    return text;
}

} // namespace testkit
