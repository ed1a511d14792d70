// The web layer's share of a frame: with nothing in flight, and with one request that a local
// socket never answers; and what an idle frame allocates.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/services/web_client.h"

namespace {

using platform::bench::QuietOptions;

// A loopback socket that takes connections into its backlog and never reads or answers.
class SilentServer {
public:
    SilentServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            listen(fd_, 4) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port_ = ntohs(address.sin_port);
        }
    }
    ~SilentServer() { close(fd_); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    bool ok() const { return port_ != 0; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/hang"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

void BM_WebPollIdle(benchmark::State& state) {
    platform::Engine engine(QuietOptions());
    platform::WebClient& client = engine.Module<platform::WebClient>();
    platform::bench::MeasureAllocations(state, "allocs_per_frame", [&] { client.Poll(); });
}
BENCHMARK(BM_WebPollIdle);

void BM_WebPollOneInFlight(benchmark::State& state) {
    SilentServer server;
    if (!server.ok()) {
        state.SkipWithError("no loopback socket");
        return;
    }
    platform::Engine engine(QuietOptions());
    engine.appSettings().Set("web.timeoutSeconds", "3600");
    platform::WebClient& client = engine.Module<platform::WebClient>();
    const auto request = client.Get(server.url());
    for (int i = 0; i < 100; ++i) {
        client.Poll();  // connected and the request sent: the steady waiting state
    }
    platform::bench::MeasureAllocations(state, "allocs_per_frame", [&] { client.Poll(); });
    if (request->isDone()) {
        state.SkipWithError(("the silent server answered: " + request->error()).c_str());
    }
}
BENCHMARK(BM_WebPollOneInFlight);

// A whole empty frame with the web module installed and idle.
void BM_IdleFrameWithWebModule(benchmark::State& state) {
    platform::Engine engine(QuietOptions());
    engine.Module<platform::WebClient>();
    platform::bench::RunFrames(engine, 60, 1.0 / 60.0);
    platform::bench::MeasureAllocations(state, "allocs_per_frame",
                                        [&] { engine.Frame(1.0 / 60.0); });
}
BENCHMARK(BM_IdleFrameWithWebModule);

}  // namespace
