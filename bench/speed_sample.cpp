#include "core/monitors/ZavroNetSpeedManager.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ifaddrs.h>
#include <linux/if_link.h>
#include <net/if.h>
#include <string_view>
#include <sys/socket.h>

// One tick of the speed monitor on the real interfaces: list, walk, sums, formatting, posts.
static void SpeedSample(benchmark::State& state)
{
    auto& speed = ZavroNetSpeedManager::shareZavroNetworkSpeed();
    for (auto _ : state)
        speed.checkZavroNetworkflow();
}
BENCHMARK(SpeedSample);

// The floor: the same list read and walked with the same filter, and nothing else.
static void BareInterfaceWalk(benchmark::State& state)
{
    for (auto _ : state) {
        ifaddrs* list = nullptr;
        if (getifaddrs(&list) != 0)
            continue;
        std::uint32_t received = 0;
        std::uint32_t sent = 0;
        for (auto* entry = list; entry; entry = entry->ifa_next) {
            if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET || !entry->ifa_data
                || !(entry->ifa_flags & (IFF_UP | IFF_RUNNING)) || std::string_view(entry->ifa_name).starts_with("lo"))
                continue;
            const auto* stats = static_cast<const rtnl_link_stats*>(entry->ifa_data);
            received += stats->rx_bytes;
            sent += stats->tx_bytes;
        }
        freeifaddrs(list);
        benchmark::DoNotOptimize(received);
        benchmark::DoNotOptimize(sent);
    }
}
BENCHMARK(BareInterfaceWalk);

BENCHMARK_MAIN();
