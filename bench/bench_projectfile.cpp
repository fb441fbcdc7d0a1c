// Loading a project file of the densest network and checking it, next to pugixml's bare
// parse of the same bytes, with default options and with the reader's (which keep
// comments and processing instructions). What these figures serve: z9k-check on 1,000
// project files stays within half the time of `xmllint --noout` on the same files;
// bench/z9k_check_vs_xmllint.sh measures that.
#include "files/ProjectFile.h"
#include "model/Examples.h"
#include "model/SystemCheck.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <string>

namespace {

const std::string& DenseProject() {
    static const std::string text = z9k::ProjectFileText(z9k::ExampleDenseNetwork());
    return text;
}

void BM_BareParse(benchmark::State& state) {
    const std::string& bytes = DenseProject();
    for (auto _ : state) {
        pugi::xml_document doc;
        pugi::xml_parse_result result = doc.load_buffer(bytes.data(), bytes.size());
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_BareParse);

void BM_BareParseReaderOptions(benchmark::State& state) {
    const std::string& bytes = DenseProject();
    // The options of ProjectFileReader.cpp.
    const unsigned options = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments |
                             pugi::parse_pi | pugi::parse_ws_pcdata_single | pugi::parse_fragment;
    for (auto _ : state) {
        pugi::xml_document doc;
        pugi::xml_parse_result result =
            doc.load_buffer(bytes.data(), bytes.size(), options, pugi::encoding_auto);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_BareParseReaderOptions);

// As the "Load" command does it: a reset model, then the reader.
void BM_Load(benchmark::State& state) {
    const std::string& bytes = DenseProject();
    for (auto _ : state) {
        z9k::Z9KModel model;
        bool complete = z9k::LoadProjectFileFromBuffer(model, bytes, "dense.z9k");
        benchmark::DoNotOptimize(complete);
        benchmark::DoNotOptimize(model);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_Load);

void BM_LoadAndCheck(benchmark::State& state) {
    const std::string& bytes = DenseProject();
    for (auto _ : state) {
        z9k::Z9KModel model;
        bool complete = z9k::LoadProjectFileFromBuffer(model, bytes, "dense.z9k");
        z9k::CheckResult result = z9k::RunSystemCheck(model);
        benchmark::DoNotOptimize(complete);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_LoadAndCheck);

void BM_WriteText(benchmark::State& state) {
    const z9k::Z9KModel model = z9k::ExampleDenseNetwork();
    for (auto _ : state) {
        std::string text = z9k::ProjectFileText(model);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_WriteText);

} // namespace
