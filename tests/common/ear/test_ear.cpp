// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// kerf-test-ear: the tests' sound card. It drains the FIFO of the test server's pipe sink
// exactly at a card's pace (44100 frames a second on the monotonic clock, in chunks of about
// a millisecond, never ahead of the clock) and hands what it plays to whoever listens: each
// client of its unix socket receives the raw frames (s16le, two channels) from the moment it
// connected until it disconnects.
//
// A sink that falls behind (a server held still or gone) makes the ear play silence, as a
// card that runs dry does; it starts again once the FIFO holds a card's start threshold.
// Every dry spell is written to standard error.
//
//   kerf-test-ear --fifo PATH --socket PATH [--pipe-bytes N] [--start-ms N] [--writer-drops yes]
//       --pipe-bytes: the FIFO's size (default 16384, 93 ms), what the sink may hold ahead
//       --start-ms: what the FIFO must hold before the card starts again after running dry
//                   (default 50)
//       --writer-drops yes: the sink writes at its own clock and drops what finds the FIFO
//                   full (PipeWire): each time the FIFO is found full is written to stderr
//   kerf-test-ear --probe SOCKET    plays a known pattern to the default sink (pacat) and
//                                   tells whether the ear hears it sample for sample:
//                                   prints "exact" or "resamples" (exit 0), or exits 1

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr std::int64_t kRate = 44100;
constexpr std::int64_t kFrameBytes = 4;
constexpr long kTickNs = 1'000'000;                     // a chunk every millisecond
constexpr std::int64_t kLateNs = 5'000'000;  // the ear itself ran this late: not the sink's fault
// A listener that falls this far behind is dropped rather than let the ear's memory grow.
constexpr std::size_t kMaxPendingBytes = std::size_t(kRate * kFrameBytes * 30);

volatile sig_atomic_t g_stop = 0;

std::int64_t now_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

void sleep_until_ns(std::int64_t t) {
    timespec ts{};
    ts.tv_sec = time_t(t / 1'000'000'000);
    ts.tv_nsec = long(t % 1'000'000'000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR && !g_stop) {
    }
}

int listen_at(const std::string& path) {
    sockaddr_un addr{};
    if (path.size() >= sizeof addr.sun_path) {
        std::fprintf(stderr, "kerf-test-ear: socket path too long: %s\n", path.c_str());
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, path.c_str());
    ::unlink(path.c_str());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0) {
        std::fprintf(stderr, "kerf-test-ear: cannot listen at %s: %s\n", path.c_str(),
                     std::strerror(errno));
        ::close(fd);
        return -1;
    }
    return fd;
}

int connect_to(const std::string& path) {
    sockaddr_un addr{};
    if (path.size() >= sizeof addr.sun_path) return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, path.c_str());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

struct Listener {
    int fd;
    std::string pending;
};

class Ear {
  public:
    Ear(std::string fifo, int pipe_bytes, int start_ms, bool writer_drops)
        : fifo_(std::move(fifo)),
          pipe_bytes_(pipe_bytes),
          start_frames_(kRate * start_ms / 1000),
          writer_drops_(writer_drops) {}

    int run(int server_fd) {
        std::vector<char> chunk;
        std::int64_t start = now_ns();
        std::int64_t played = 0;  // frames the card played since start
        std::int64_t tick = 0;
        std::int64_t dry_since = -1;  // frame at which the present dry spell began
        std::int64_t last_check = 0;
        while (!g_stop) {
            const std::int64_t scheduled = start + (++tick) * kTickNs;
            sleep_until_ns(scheduled);
            std::int64_t now = now_ns();
            // A card's clock never stops; the ear's process may not get to run on a busy
            // machine. Time it did not run for is left out rather than taken from the sink
            // afterwards: the card would have played it out of its buffer meanwhile, the ear
            // would find less in the FIFO than the time asks for and call the sink late.
            if (now - scheduled > kLateNs) {
                start += now - scheduled;
                ++late_;
                // To the sink this is a card that stopped for a while: said, so that a test
                // can tell it from a gap the server made.
                std::fprintf(stderr, "kerf-test-ear: ran late by %lld ms at frame %lld, %.3f s\n",
                             (long long)((now - scheduled) / 1'000'000), (long long)played,
                             double(now) / 1e9);
            }
            // A sink that writes at its own clock (PipeWire) drops what finds no room: a
            // full FIFO is said, so that a loss it made is not taken for the program's.
            const std::int64_t held = available();
            if (writer_drops_ && capacity_ > 0 && held >= capacity_) {
                if (!full_) {
                    std::fprintf(stderr,
                                 "kerf-test-ear: the FIFO is full (%lld bytes) at frame %lld: a "
                                 "sink that writes at its own clock drops what follows (the ear "
                                 "ran late %lld times so far)\n",
                                 (long long)held, (long long)played, (long long)late_);
                    full_ = true;
                }
            } else {
                full_ = false;
            }
            accept_all(server_fd);
            if (now - last_check > 100'000'000) {
                last_check = now;
                reopen_if_replaced();
            }
            std::int64_t due = (now - start) * kRate / 1'000'000'000 - played;
            // A sink that writes at its own clock is the clock the card follows (PipeWire
            // adapts its rate to a real card's; a FIFO cannot tell it the card's): the ear
            // plays a little faster or slower to keep the FIFO at its start threshold, by at
            // most 2 %, so that neither clock's drift nor the ear's own delays make it run dry
            // or overflow. A sink held still still leaves it dry.
            if (writer_drops_ && dry_since < 0 && due > 0) {
                const std::int64_t level = held / kFrameBytes;
                const std::int64_t limit = std::max<std::int64_t>(1, due / 50);
                const std::int64_t adjust = std::clamp<std::int64_t>((level - start_frames_) / 100, -limit, limit);
                start -= adjust * 1'000'000'000 / kRate;
                due += adjust;
            }
            if (due <= 0) continue;
            chunk.assign(std::size_t(due * kFrameBytes), 0);
            std::int64_t got = 0;
            if (dry_since < 0 || available() >= start_frames_ * kFrameBytes) {
                got = read_frames(chunk.data(), due);
                if (dry_since >= 0) {
                    // The time (the monotonic clock's, in s) lets a test's failure be
                    // matched with the gap.
                    std::fprintf(stderr,
                                 "kerf-test-ear: dry for %lld frames, at frame %lld, until "
                                 "%.3f s (the ear itself ran late %lld times so far)\n",
                                 (long long)(played - dry_since), (long long)dry_since,
                                 double(now) / 1e9, (long long)late_);
                    dry_since = -1;
                }
            }
            // What the sink did not deliver in time the card plays as silence.
            if (got < due && dry_since < 0) dry_since = played + got;
            played += due;
            hand_out(chunk);
        }
        return 0;
    }

  private:
    bool open_fifo() {
        if (fd_ >= 0) ::close(fd_);
        // Opened for writing too, so that a sink that goes away leaves the ear waiting on an
        // empty pipe instead of reading end of file.
        fd_ = ::open(fifo_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) return false;
        struct stat st {};
        ::fstat(fd_, &st);
        inode_ = st.st_ino;
        if (pipe_bytes_ > 0) ::fcntl(fd_, F_SETPIPE_SZ, pipe_bytes_);
        capacity_ = ::fcntl(fd_, F_GETPIPE_SZ);
        return true;
    }

    // A server started anew at the same place may make a new FIFO there.
    void reopen_if_replaced() {
        struct stat st {};
        if (::stat(fifo_.c_str(), &st) != 0) return;
        if (fd_ >= 0 && st.st_ino == inode_) return;
        if (open_fifo()) odd_ = 0;
    }

    std::int64_t available() const {
        int n = 0;
        if (fd_ < 0 || ::ioctl(fd_, FIONREAD, &n) != 0) return 0;
        return n + std::int64_t(odd_);
    }

    // Reads at most `frames` whole frames into out; returns how many it read.
    std::int64_t read_frames(char* out, std::int64_t frames) {
        std::size_t have = odd_;
        std::memcpy(out, odd_bytes_, odd_);
        const std::size_t want = std::size_t(frames * kFrameBytes);
        while (fd_ >= 0 && have < want) {
            const ssize_t n = ::read(fd_, out + have, want - have);
            if (n <= 0) break;
            have += std::size_t(n);
        }
        const std::size_t whole = have / kFrameBytes * kFrameBytes;
        odd_ = have - whole;
        std::memcpy(odd_bytes_, out + whole, odd_);
        std::memset(out + whole, 0, want - whole);
        return std::int64_t(whole / kFrameBytes);
    }

    void accept_all(int server_fd) {
        for (;;) {
            const int fd = ::accept4(server_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) return;
            listeners_.push_back({fd, {}});
        }
    }

    void hand_out(const std::vector<char>& chunk) {
        for (Listener& l : listeners_) {
            l.pending.append(chunk.data(), chunk.size());
            while (!l.pending.empty()) {
                const ssize_t n = ::send(l.fd, l.pending.data(), l.pending.size(), MSG_NOSIGNAL);
                if (n > 0) {
                    l.pending.erase(0, std::size_t(n));
                    continue;
                }
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
                ::close(l.fd);  // gone
                l.fd = -1;
                break;
            }
            if (l.fd >= 0 && l.pending.size() > kMaxPendingBytes) {
                std::fprintf(stderr, "kerf-test-ear: a listener fell behind; dropped\n");
                ::close(l.fd);
                l.fd = -1;
            }
        }
        std::erase_if(listeners_, [](const Listener& l) { return l.fd < 0; });
    }

    std::string fifo_;
    int pipe_bytes_;
    std::int64_t start_frames_;  // a card's start threshold
    bool writer_drops_;          // the sink writes at its own clock and drops what finds no room
    int fd_ = -1;
    ino_t inode_ = 0;
    std::size_t odd_ = 0;
    char odd_bytes_[kFrameBytes] = {};
    std::vector<Listener> listeners_;
    std::int64_t late_ = 0;
    std::int64_t capacity_ = 0;  // the FIFO's size in bytes
    bool full_ = false;          // the FIFO was full at the last look
};

// A pattern no resampler leaves as it is: 200 ms of noise.
std::vector<std::int16_t> probe_pattern() {
    std::vector<std::int16_t> left;
    std::uint32_t x = 12345;
    for (int i = 0; i < int(kRate / 5); ++i) {
        x = x * 1103515245u + 12345u;
        const int v = int((x >> 16) % 20001) - 10000;
        left.push_back(std::int16_t(v == 0 ? 1 : v));  // never silent: the start is found
    }
    return left;
}

int probe(const std::string& socket_path) {
    const int ear = connect_to(socket_path);
    if (ear < 0) {
        std::fprintf(stderr, "kerf-test-ear: no ear at %s\n", socket_path.c_str());
        return 1;
    }
    int fds[2];
    if (::pipe(fds) != 0) return 1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    const char* argv[] = {"pacat",          "--playback",   "--raw", "--format=s16le",
                          "--rate=44100",   "--channels=2", nullptr};
    pid_t pid = -1;
    const int spawned =
        posix_spawnp(&pid, "pacat", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    if (spawned != 0) {
        std::fprintf(stderr, "kerf-test-ear: cannot run pacat\n");
        return 1;
    }
    const std::vector<std::int16_t> left = probe_pattern();
    std::vector<std::int16_t> frames;
    for (std::int16_t v : left) frames.insert(frames.end(), {v, std::int16_t(-v)});
    frames.resize(frames.size() + std::size_t(kRate / 10) * 2, 0);  // a little silence after
    const ssize_t wrote = ::write(fds[1], frames.data(), frames.size() * 2);
    ::close(fds[1]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (wrote != ssize_t(frames.size() * 2) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "kerf-test-ear: pacat could not play the probe\n");
        return 1;
    }
    // The card plays what the sink still holds within a second.
    std::vector<std::int16_t> heard;
    const std::int64_t until = now_ns() + 1'000'000'000;
    std::vector<std::int16_t> buf(4096);
    std::size_t odd = 0;
    while (now_ns() < until) {
        pollfd p{ear, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const ssize_t n = ::read(ear, reinterpret_cast<char*>(buf.data()) + odd, buf.size() * 2 - odd);
        if (n <= 0) break;
        const std::size_t have = odd + std::size_t(n);
        heard.insert(heard.end(), buf.begin(), buf.begin() + std::ptrdiff_t(have / 4 * 2));
        odd = have % 4;
        std::memmove(buf.data(), reinterpret_cast<char*>(buf.data()) + have - odd, odd);
    }
    ::close(ear);
    bool any = false;
    for (std::size_t i = 0; i < heard.size(); i += 2) {
        if (heard[i] == 0) continue;
        any = true;
        if (heard.size() - i < left.size() * 2) break;
        std::size_t k = 0;
        while (k < left.size() && heard[i + 2 * k] == left[k] && heard[i + 2 * k + 1] == -left[k])
            ++k;
        if (k < left.size())
            std::fprintf(stderr, "kerf-test-ear: the probe's frame %zu of %zu came as %d, %d, not %d, %d\n",
                         k, left.size(), heard[i + 2 * k], heard[i + 2 * k + 1], left[k], -left[k]);
        std::puts(k == left.size() ? "exact" : "resamples");
        return 0;
    }
    std::fprintf(stderr, "kerf-test-ear: %s\n",
                 any ? "the probe arrived cut short" : "the ear heard nothing of the probe");
    return 1;
}

void on_signal(int) { g_stop = 1; }

}  // namespace

int main(int argc, char** argv) {
    std::string fifo, socket_path, probe_socket;
    int pipe_bytes = 16384;
    int start_ms = 50;
    bool writer_drops = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string opt = argv[i];
        if (opt == "--fifo") fifo = argv[i + 1];
        else if (opt == "--socket") socket_path = argv[i + 1];
        else if (opt == "--pipe-bytes") pipe_bytes = std::atoi(argv[i + 1]);
        else if (opt == "--start-ms") start_ms = std::atoi(argv[i + 1]);
        else if (opt == "--probe") probe_socket = argv[i + 1];
        else if (opt == "--writer-drops") writer_drops = std::string(argv[i + 1]) == "yes";
        else {
            std::fprintf(stderr, "kerf-test-ear: unknown option %s\n", opt.c_str());
            return 2;
        }
    }
    if (!probe_socket.empty()) return probe(probe_socket);
    if (fifo.empty() || socket_path.empty()) {
        std::fprintf(stderr,
                     "usage: kerf-test-ear --fifo PATH --socket PATH [--pipe-bytes N] [--start-ms N]\n"
                     "                     [--writer-drops yes]\n"
                     "       kerf-test-ear --probe SOCKET\n");
        return 2;
    }
    struct sigaction sa {};
    sa.sa_handler = on_signal;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    signal(SIGPIPE, SIG_IGN);
    // A card's clock does not wait for the processor: the ear runs ahead of the builds and
    // tests beside it, in real time where it may (it wakes every millisecond for a moment).
    sched_param rt{};
    rt.sched_priority = 5;
    if (sched_setscheduler(0, SCHED_FIFO, &rt) != 0) setpriority(PRIO_PROCESS, 0, -11);
    const int server = listen_at(socket_path);
    if (server < 0) return 1;
    Ear ear(fifo, pipe_bytes, start_ms, writer_drops);
    const int rc = ear.run(server);
    ::close(server);
    ::unlink(socket_path.c_str());
    return rc;
}
