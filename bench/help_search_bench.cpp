/*
 * Times Help::Search and a plain substring scan over the same made-up texts. SearchIndex builds
 * the texts from a fixed syllable table, so every run sees the same data, and loads them into the
 * global string table and help index. It must outlive the loop, as its destructor empties both.
 */
#include "windows/help/help_index.h"
#include "windows/help/help_pages.h"

#include "core/wide_text.h"
#include "resources/cliloc.h"
#include "testkit/cliloc_writer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

// The help search over an index of 1,000 topics, timed side by side with a plain scan of the same
// folded texts for the same words (ratio 1.0 = as fast as the plain scan). One search must stay well
// under a millisecond.
namespace {

using Clock = std::chrono::steady_clock;
constexpr int32_t TopicCount = 1000;

// Spells the three lowest base-8 digits of n as syllables, lowest first: 9 gives digits 1, 1, 0
// and so "loloka". Words repeat every 512 numbers, so topics share words; n must not be negative.
std::string Word(int32_t n) {
    static constexpr const char* Syllables[] = {"ka", "lo", "mi", "ren", "tu", "sol", "vel", "dar"};
    std::string word;
    for (int32_t i = 0; i < 3; ++i, n /= 8) {
        word += Syllables[n % 8];
    }
    return word;
}

struct SearchIndex {
    SearchIndex() {
        std::map<int32_t, std::string> strings;
        HelpTopicMap topics;
        for (int32_t id = 1; id <= TopicCount; ++id) {
            // Three string ids per topic, for title, second text and body: topic 1 has 1000003 to
            // 1000005, topic 2 starts at 1000006.
            const uint32_t base = 1000000u + static_cast<uint32_t>(id) * 3;
            strings[static_cast<int32_t>(base)] = "Topic " + Word(id);
            strings[static_cast<int32_t>(base + 1)] = Word(id * 7) + " " + Word(id * 13);
            std::string body;
            for (int32_t w = 0; w < 40; ++w) {
                body += Word(id * 31 + w) + (w % 9 == 8 ? ". " : " ");
            }
            strings[static_cast<int32_t>(base + 2)] = body;
            topics[id] = HelpTopic{base, base + 1, base + 2, true, {}};
        }
        for (const auto& [id, text] : strings) {
            folded.push_back(WidenedText(text));
        }
        MegaCliloc::Clear();
        MegaCliloc::AddRecords(testkit::EncodeCliloc(strings));
        Help::Reset();
        Help::SetTopics(topics);
        // Folded ahead of the timing, so that the plain scan pays for the searching alone.
        for (std::u16string& text : folded) {
            std::transform(text.begin(), text.end(), text.begin(), FoldWideChar);
        }
    }
    ~SearchIndex() {
        Help::Reset();
        MegaCliloc::Clear();
    }
    std::vector<std::u16string> folded;
};

void BM_HelpSearchOverThousandTopics(benchmark::State& state) {
    const SearchIndex index;
    // Mixed case makes the search fold the query itself. No generated text contains "zzz", so that
    // word forces a full scan without a hit.
    const std::u16string query = u"RENsol zzz darka";
    const std::u16string words[] = {u"rensol", u"zzz", u"darka"};
    // One search outside the timing, so that work done only on first use does not count.
    Help::Search(query);
    double searched = 0, scanned = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(Help::Search(query));
        const auto middle = Clock::now();
        int32_t hits = 0;
        // Tries each of the 3 words on all 3,000 texts, which makes 9,000 finds per pass.
        for (const std::u16string& word : words) {
            for (const std::u16string& text : index.folded) {
                hits += text.find(word) != std::u16string::npos ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(hits);
        const auto end = Clock::now();
        searched += std::chrono::duration<double>(middle - start).count();
        scanned += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["search_us"] = searched / runs * 1e6;
    state.counters["plain_scan_us"] = scanned / runs * 1e6;
    state.counters["ratio"] = scanned > 0 ? searched / scanned : 0;
}
BENCHMARK(BM_HelpSearchOverThousandTopics)->UseManualTime();

} // namespace
