/*
 * Benchmarks for turning the line-list answer into records, timed at each stage. They build one
 * shared answer text, parse it with foundation::Value and with nlohmann::json, and map it into a
 * ZavroLinesModel both from text and from an already parsed value. The two mapping benchmarks
 * differ only in whether parsing happens inside the timed loop, so their gap is the cost of
 * parsing within the mapping path.
 */
#include "core/api/ZavroLinesModel.h"
#include "core/api/ZavroRecordMapper.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A line-list answer of 1,000 lines, shaped as the service sends it.
const std::string& lineListAnswer()
{
    // The static local is filled once by an immediately invoked lambda, so every benchmark reads
    // the same text. Whichever benchmark calls lineListAnswer first pays for building it once,
    // inside its timed loop.
    static const std::string text = [] {
        foundation::Value lines = foundation::Value::array();
        for (int i = 0; i < 1000; ++i) {
            // Odd ids get the first country and even ids the second. The address spreads ids over
            // two octets: i = 300 gives 10.0.1.44.
            lines.push_back({
                { "id", i },
                { "country", i % 2 ? "日本" : "新加坡" },
                { "xianlu", "线路 " + std::to_string(i) },
                { "server_ip", "10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256) },
                { "username", "user" + std::to_string(i) },
                { "password", "password-" + std::to_string(i) },
                { "psk", "pre-shared-key-" + std::to_string(i) },
            });
        }
        // The lines array sits under data.server, wrapped with code 200 and a message. dump()
        // serializes it once into the text that every benchmark then parses.
        foundation::Value answer { { "code", 200 }, { "msg", "success" }, { "data", { { "server", lines } } } };
        return answer.dump();
    }();
    return text;
}

void BM_ParseOrderedJson(benchmark::State& state)
{
    // The arguments nullptr and false pass no parse callback and ask for no exception, so
    // malformed text would not throw out of the loop. DoNotOptimize keeps the result from being
    // discarded.
    for (auto _ : state)
        benchmark::DoNotOptimize(foundation::Value::parse(lineListAnswer(), nullptr, false));
}
BENCHMARK(BM_ParseOrderedJson)->Unit(benchmark::kMicrosecond);

void BM_ParseJson(benchmark::State& state)
{
    // This runs the same call on nlohmann::json, so the two timings can be compared directly.
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::json::parse(lineListAnswer(), nullptr, false));
}
BENCHMARK(BM_ParseJson)->Unit(benchmark::kMicrosecond);

void BM_MapTextToRecords(benchmark::State& state)
{
    // Each iteration both parses the text and maps it, so this includes the parse cost measured
    // above.
    for (auto _ : state)
        benchmark::DoNotOptimize(ZavroRecordMapper::recordFromJson<ZavroLinesModel>(lineListAnswer()));
}
BENCHMARK(BM_MapTextToRecords)->Unit(benchmark::kMicrosecond);

void BM_MapParsedValueToRecords(benchmark::State& state)
{
    // The text is parsed once outside the loop, so only the value-to-record mapping is timed.
    const auto parsed = foundation::Value::parse(lineListAnswer());
    for (auto _ : state)
        benchmark::DoNotOptimize(ZavroRecordMapper::recordFromValue<ZavroLinesModel>(parsed));
}
BENCHMARK(BM_MapParsedValueToRecords)->Unit(benchmark::kMicrosecond);

}

// BENCHMARK_MAIN supplies main() and runs every benchmark registered in this file.
BENCHMARK_MAIN();
