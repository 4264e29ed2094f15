/*
 * Two benchmarks time chat work on generated text, each followed at once by a memcpy whose time is
 * summed separately. The filter benchmark fills the global word list and filters a fresh copy of
 * one line per pass. The journal benchmark first sets up a display, data files, the cache and
 * fonts, then fills the journal and redraws one window over it. Both work on program-wide state,
 * so each puts its part back after the loop.
 */
#include "chat/chat_services.h"
#include "chat/filter_lists.h"
#include "chat/journal.h"
#include "chat/journal_window.h"
#include "chat/obscenity_filter.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/headless/headless_display.h"
#include "resources/ascii_font.h"
#include "resources/hd_cache.h"

#include "bench/demo_fonts.h"
#include "bench/memcpy_ratio.h"
#include "testkit/demo_data_files.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// The obscenity filter runs on every incoming line and the journal window redraws on every new
// line; both are timed side by side with memcpy of the same text (ratio 1.0 = as fast as copying).
namespace {

using Clock = std::chrono::steady_clock;

// 500 words of 4 to 11 letters, none of which occurs in the line, so every word is searched for in
// full: the filter's slowest case.
std::vector<std::u16string> WordList() {
    std::vector<std::u16string> words;
    for (int i = 0; i < 500; ++i) {
        std::u16string word;
        for (int j = 0; j < 4 + i % 8; ++j) {
            // The letters run from q to y, stepping by three and wrapping after nine: word 0 is q,
            // t, w, q and then the closing z. Start letter and length depend only on i modulo 9
            // and modulo 8, so the list repeats after 72 words.
            word.push_back(static_cast<char16_t>(u'q' + (i * 7 + j * 3) % 9));
        }
        // The closing z keeps the words out of the line: the sentence's only z follows an a, while
        // here the letter before it lies between q and y.
        word.push_back(u'z');
        words.push_back(word);
    }
    return words;
}

std::u16string Line(size_t length) {
    const std::u16string sentence = u"The quick brown fox jumps over the lazy dog near the bank. ";
    std::u16string line;
    while (line.size() < length) {
        line += sentence;
    }
    // Whole sentences are added until the length is reached and the excess is cut off. For 200
    // characters that is four sentences of 59, 236 in all, cut to 200.
    line.resize(length);
    return line;
}

void BM_ObscenityFilterLine(benchmark::State& state) {
    ObscenityWords() = WordList();
    const std::u16string line = Line(200);
    const size_t bytes = line.size() * sizeof(char16_t);
    std::vector<char16_t> copy(line.size());
    double filtered = 0, copied = 0;
    for (auto _ : state) {
        // The copy is made before the clock starts, so each pass filters the unaltered line and
        // the cost of copying it is not counted.
        std::u16string text = line;
        const auto start = Clock::now();
        FilterIncomingSpeech(text);
        benchmark::DoNotOptimize(text.data());
        const auto middle = Clock::now();
        std::memcpy(copy.data(), line.data(), bytes);
        benchmark::ClobberMemory();
        const auto end = Clock::now();
        filtered += std::chrono::duration<double>(middle - start).count();
        copied += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    const double total = static_cast<double>(bytes) * static_cast<double>(state.iterations());
    ReportBesideMemcpy(state, "MB/s", total, filtered, total, copied);
    state.counters["us_per_line"] = filtered / static_cast<double>(state.iterations()) * 1e6;
    // The word list is global, so it is emptied for whatever runs next in this process.
    ObscenityWords().clear();
}
BENCHMARK(BM_ObscenityFilterLine)->UseManualTime();

void BM_JournalWindowRedraw(benchmark::State& state) {
    platform::InstallDisplay(std::make_unique<platform::HeadlessDisplay>());
    const DemoFonts fonts;
    // One folder serves as both the data folder and the private cache folder. It is filled and set
    // before the cache and the fonts are initialised.
    WriteDemoDataFiles(fonts.Folder());
    platform::SetPrivateCacheFolderForTest(fonts.Folder());
    CDHDCache::Reset();
    CDHDCache::Init();
    AsciiFont::LoadAll();
    // Without the font there would be nothing meaningful to time, so the benchmark is reported as
    // an error before any line or window is made.
    if (!AsciiFont::IsLoaded(TextGump::TextFont)) {
        state.SkipWithError("the demo's fonts did not load");
        return;
    }
    InitJournal();
    size_t textBytes = 0;
    for (int i = 0; i < 1000; ++i) {
        const std::string text = "Speaker " + std::to_string(i) + ": " + std::string(40 + i % 60, 'w');
        textBytes += text.size();
        AddJournalText(text, 0);
    }
    auto* window = new TextGump(0, 0);
    window->OnResize(window->Width(), 600);
    std::string source(textBytes, 'x');
    std::string copy(textBytes, ' ');
    double drawn = 0, copied = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        // Scrolling and drawing are timed together. No line is added between passes, so each
        // redraw works on the same 1,000 lines.
        window->ScrollToEnd();
        window->DrawContent();
        const auto middle = Clock::now();
        std::memcpy(copy.data(), source.data(), textBytes);
        benchmark::ClobberMemory();
        const auto end = Clock::now();
        drawn += std::chrono::duration<double>(middle - start).count();
        copied += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    // Taken down in the reverse of the order of setting up: the window goes before the journal and
    // the cache.
    delete window;
    InitJournal();
    CDHDCache::Shutdown();
    const double total = static_cast<double>(textBytes) * static_cast<double>(state.iterations());
    // Both rates are based on the bytes of all 1,000 lines, which is also what memcpy moves in
    // each pass.
    ReportBesideMemcpy(state, "MB/s", total, drawn, total, copied);
    state.counters["ms_per_redraw"] = drawn / static_cast<double>(state.iterations()) * 1e3;
}
BENCHMARK(BM_JournalWindowRedraw)->UseManualTime();

} // namespace
