// FileCrc32 and XorFileWithKey on a 256 MiB file, beside a plain read and a plain copy of
// the same file through the same 4096-byte buffer. Targets: the CRC within 1.5 times the
// plain read, the XOR within 2 times the plain copy.
//
// The file is made once in a folder of its own under the temporary folder and removed
// when the program ends.
#include "update/U_Crypto.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace {

// 256 << 20 is 268,435,456 bytes; at kBlock bytes per write that is exactly 65,536 blocks, so the
// file never ends with a partial block.
constexpr std::size_t kFileSize = std::size_t(256) << 20;
constexpr std::size_t kBlock = 4096;

class BenchFiles {
public:
    BenchFiles() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "z9k-bench-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX inside the string's own buffer, so afterwards
        // pattern holds the path of the folder it created.
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp: " + std::string(std::strerror(errno)));
        }
        m_dir = pattern;
        m_source = m_dir / "source.bin";
        m_destination = m_dir / "destination.bin";
        // If open fails, fd < 0 stops the loop below before it runs, and the check after the loop
        // throws.
        const int fd = ::open(m_source.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::array<unsigned char, kBlock> block;
        // Fixed starting state for the shift-and-xor steps below. Each byte is the low 8 bits of
        // the state, so every run writes the same bytes.
        std::uint32_t x = 2463534242u;
        for (std::size_t done = 0; fd >= 0 && done < kFileSize; done += kBlock) {
            for (auto& b : block) {
                x ^= x << 13;
                x ^= x >> 17;
                x ^= x << 5;
                b = static_cast<unsigned char>(x);
            }
            // A short or failed write closes the descriptor and ends construction with an
            // exception.
            if (::write(fd, block.data(), block.size()) != ssize_t(block.size())) {
                ::close(fd);
                throw std::runtime_error("cannot write the benchmark file");
            }
        }
        if (fd < 0 || ::close(fd) != 0) {
            throw std::runtime_error("cannot write the benchmark file");
        }
    }
    // remove_all reports errors through ec, so the cleanup at exit never throws.
    ~BenchFiles() {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    const std::filesystem::path& source() const { return m_source; }
    const std::filesystem::path& destination() const { return m_destination; }

private:
    std::filesystem::path m_dir;
    std::filesystem::path m_source;
    std::filesystem::path m_destination;
};

// Made at the first use, removed at exit.
const BenchFiles& Files() {
    // A function-local static is built on the first call and destroyed at program exit, and its
    // destructor removes the folder.
    static const BenchFiles files;
    return files;
}

// A 38-byte key built once before main; byte i is 0x9C + 37 * i converted to char.
const std::string kKey = [] {
    std::string key(38, '\0');
    for (std::size_t i = 0; i < key.size(); ++i) {
        key[i] = char(0x9C + 37 * i);
    }
    return key;
}();

void BM_PlainRead(benchmark::State& state) {
    const auto& source = Files().source();
    std::array<unsigned char, kBlock> buffer;
    for (auto _ : state) {
        // Each iteration opens, reads to end of file and closes, so open and close are part of
        // every timing.
        const int fd = ::open(source.c_str(), O_RDONLY);
        std::size_t total = 0;
        for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) {
            total += std::size_t(n);
        }
        ::close(fd);
        // Passing total and the buffer to DoNotOptimize keeps the compiler from dropping the reads
        // as unused.
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(buffer.data());
    }
    // Each iteration counts as the full file, so the reported rate is iterations times 268,435,456
    // bytes over the time taken.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kFileSize));
}

void BM_FileCrc32(benchmark::State& state) {
    const auto& source = Files().source();
    for (auto _ : state) {
        benchmark::DoNotOptimize(z9k::FileCrc32(source));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kFileSize));
}

void BM_PlainCopy(benchmark::State& state) {
    const auto& files = Files();
    std::array<unsigned char, kBlock> buffer;
    for (auto _ : state) {
        const int in = ::open(files.source().c_str(), O_RDONLY);
        // O_TRUNC empties the destination on every iteration, so each pass writes the whole file
        // anew.
        const int out = ::open(files.destination().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        for (ssize_t n; (n = ::read(in, buffer.data(), buffer.size())) > 0;) {
            // A short write marks the benchmark as failed and leaves the copy loop.
            if (::write(out, buffer.data(), std::size_t(n)) != n) {
                state.SkipWithError("write failed");
                break;
            }
        }
        ::close(in);
        ::close(out);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kFileSize));
}

void BM_XorFileWithKey(benchmark::State& state) {
    const auto& files = Files();
    for (auto _ : state) {
        // Any result other than Done marks the benchmark as failed and stops the timing loop at
        // the first failure.
        if (z9k::XorFileWithKey(kKey, files.source(), files.destination()) !=
            z9k::XorResult::Done) {
            state.SkipWithError("XorFileWithKey failed");
            break;
        }
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kFileSize));
}

} // namespace

// UseRealTime times by the wall clock, so time spent waiting on file reads and writes counts,
// which processor time would leave out.
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FileCrc32)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_XorFileWithKey)->Unit(benchmark::kMillisecond)->UseRealTime();
