#include "ui/html_document.h"

#include "bench/demo_fonts.h"
#include "bench/memcpy_ratio.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

// A long document of the kind item properties, help pages and server-described windows send, parsed
// and laid out for a window's width, timed side by side with memcpy of the same text (ratio 1.0 = as
// fast as copying the text).
namespace {

using Clock = std::chrono::steady_clock;

std::u16string LongDocument() {
    std::u16string text = u"<TITLE>Notes</TITLE><BODY TEXT=#FFFFFF LINK=#80C0FF LEFTMARGIN=4>";
    for (int i = 0; i < 200; ++i) {
        text += u"<CENTER><BASEFONT SIZE 7 COLOR=#FFD700>A heading</BASEFONT></CENTER>"
                u"<P>The quick brown fox <B>jumps</B> over the <I>lazy</I> dog, and <U>then</U> "
                u"<A HREF=\"https://example.com/page\">follows a link</A> to a page of its own.<BR>"
                u"<BQ>Quoted text \\<kept\\> as it stands, <EM>with</EM> <STRONG>emphasis</STRONG>.</BQ></P>";
    }
    return text + u"</BODY>";
}

void BM_HtmlParseAndLayOut(benchmark::State& state) {
    const DemoFonts fonts;
    const std::u16string text = LongDocument();
    const size_t bytes = text.size() * sizeof(char16_t);
    std::vector<char16_t> copy(text.size());
    double laidOut = 0, copied = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const HtmlDocument document(text, 0, 0x7FFF);
        int32_t width = 0, height = 0;
        document.Measure(300, &width, &height);
        benchmark::DoNotOptimize(height);
        const auto middle = Clock::now();
        std::memcpy(copy.data(), text.data(), bytes);
        benchmark::ClobberMemory();
        const auto end = Clock::now();
        laidOut += std::chrono::duration<double>(middle - start).count();
        copied += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    const double total = static_cast<double>(bytes) * static_cast<double>(state.iterations());
    ReportBesideMemcpy(state, "MB/s", total, laidOut, total, copied);
}
BENCHMARK(BM_HtmlParseAndLayOut)->UseManualTime();

} // namespace
