// Durable profile writes: every set is committed to disk before it returns, so this measures
// the cost of one small SQLite transaction (WAL, synchronous=FULL) in a temporary folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/profile_store.h"

namespace {

constexpr int kWrites = 10000;

class TempFolder {
public:
    TempFolder() {
        std::string pattern = std::filesystem::temp_directory_path() / "ostrel-bench-XXXXXX";
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// 10,000 writes spread over the 20 keys a profile holds, integers and floats alternating.
void BM_StoreWrites(benchmark::State& state) {
    TempFolder folder;
    auto store = platform::ProfileStore::open(folder.file("profile.db"));
    std::vector<std::string> keys;
    for (int k = 0; k < 20; ++k) {
        keys.push_back("Key" + std::to_string(k));
    }
    for (auto _ : state) {
        for (int i = 0; i < kWrites; ++i) {
            const std::string& key = keys[static_cast<size_t>(i) % keys.size()];
            if (i % 2 == 0) {
                store->setInt(key, i);
            } else {
                store->setFloat(key, static_cast<float>(i) * 0.5f);
            }
        }
    }
    if (!store->isPersistent()) {
        state.SkipWithError("the store could not write to its file");
    }
    state.counters["writes_per_second"] =
        benchmark::Counter(static_cast<double>(kWrites) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StoreWrites)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
