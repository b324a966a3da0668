// Velkaro's speed figures, each against a floor built here: the least work a program could do
// for the same result on this machine. Product and floor run in alternating rounds (which goes
// first swaps each round) so that the machine's load falls on both; each figure is the median of
// the per-round ratios, for wall time and for CPU time. A figure of work done by the processor
// passes when both ratios are within its budget; one of work done by the disk or the system
// (saving, starting) is judged on wall time, its CPU ratio shown beside. The program exits with 1
// when any figure fails.
//
// Run from the build directory's bench/ folder, or give that folder as the first argument.
#include "BenchDocuments.h"
#include "export/Picture.h"
#include "files/PinFile.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

struct Cost {
    double wall = 0; // seconds
    double cpu = 0;  // seconds of this process, or of the child for start-up
};

double cpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double wallNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One measurement: runs the work `reps` times and returns the cost of one run.
using Work = std::function<Cost(int reps)>;

Work timed(std::function<void()> work) {
    return [work = std::move(work)](int reps) {
        const double wall = wallNow();
        const double cpu = cpuNow();
        for (int i = 0; i < reps; ++i)
            work();
        return Cost{(wallNow() - wall) / reps, (cpuNow() - cpu) / reps};
    };
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Figure {
    std::string name;
    std::string floorName;
    double budget;
    Work product;
    Work floor;
    int reps;              // runs per measurement
    int rounds;            // measurements of each
    bool wallOnly = false; // judged on wall time alone
};

struct Outcome {
    Cost product, floor; // medians
    double wallRatio, cpuRatio;
};

// The medians of paired costs, product then floor, and of their per-pair ratios.
Outcome outcomeOf(const std::vector<std::pair<Cost, Cost>>& pairs) {
    std::vector<double> pw, pc, fw, fc, rw, rc;
    for (const auto& [p, q] : pairs) {
        pw.push_back(p.wall);
        pc.push_back(p.cpu);
        fw.push_back(q.wall);
        fc.push_back(q.cpu);
        rw.push_back(p.wall / q.wall);
        rc.push_back(p.cpu / q.cpu);
    }
    return {{median(pw), median(pc)}, {median(fw), median(fc)}, median(rw), median(rc)};
}

Outcome measure(const Figure& f) {
    f.product(1); // warm the caches and the allocator
    f.floor(1);
    std::vector<std::pair<Cost, Cost>> pairs;
    for (int r = 0; r < f.rounds; ++r) {
        Cost p, q;
        if (r % 2 == 0) {
            p = f.product(f.reps);
            q = f.floor(f.reps);
        } else {
            q = f.floor(f.reps);
            p = f.product(f.reps);
        }
        pairs.push_back({p, q});
    }
    return outcomeOf(pairs);
}

bool failed = false;

void printHeader() {
    std::printf("%-44s %-52s %19s %19s %13s %7s %s\n", "figure", "floor", "product wall/cpu",
                "floor wall/cpu", "ratio wall/cpu", "budget", "");
}

void report(const Figure& f, const Outcome& o, const char* unit = "ms", double scale = 1e3) {
    const bool ok = o.wallRatio <= f.budget && (f.wallOnly || o.cpuRatio <= f.budget);
    failed = failed || !ok;
    char product[40], floor[40];
    std::snprintf(product, sizeof product, "%.2f/%.2f %s", o.product.wall * scale,
                  o.product.cpu * scale, unit);
    std::snprintf(floor, sizeof floor, "%.2f/%.2f %s", o.floor.wall * scale, o.floor.cpu * scale,
                  unit);
    std::printf("%-44s %-52s %19s %19s %6.2f/%-6.2f %7.2f%s %s\n", f.name.c_str(),
                f.floorName.c_str(), product, floor, o.wallRatio, o.cpuRatio, f.budget,
                f.wallOnly ? " wall" : "     ", ok ? "ok" : "FAIL");
    std::fflush(stdout);
}

// ---- Loading and saving

void writeDocument(const QString& path, int pins, int points, bool falling) {
    SilentPlatform platform;
    writePinFile(*makeDocument(platform, pins, points, falling), path);
}

// The product's load as "&Apri file ..." runs it on a file without wrong lines, without the
// windows' refreshes: read while telling the progress, sort, and the first eight pins that hold
// points marked visible.
void productLoad(SignalStore& store, const QString& path, std::array<bool, PinCount>& visible) {
    store.clearCounts();
    readPinFile(store, path, [](qint64, qint64) { return true; });
    sortPins(store);
    int checked = 0;
    for (int i = 0; i < PinCount; ++i) {
        visible[size_t(i)] = store.pin(i).pointCount > 0 && checked < 8;
        checked += visible[size_t(i)];
    }
}

// The floor of a load: the same bytes read into one buffer, each line taken apart by a plain
// digit loop that trusts the format, stored into the same tables, then a stable sort per pin.
void floorLoad(SignalStore& store, const QString& path, QByteArray& buffer) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const qint64 size = file.read(buffer.data(), buffer.size());
    store.clearCounts();
    const char* p = buffer.constData();
    const char* end = p + std::max<qint64>(size, 0);
    while (p < end) {
        const int port = p[5] - 'A';
        const int bit = p[6] - '0';
        const char code = p[9];
        p += 11;
        const bool negative = *p == '-';
        p += negative;
        int value = 0;
        while (*p != ' ')
            value = value * 10 + (*p++ - '0');
        ++p;
        int32_t time = 0;
        while (*p != '\r')
            time = time * 10 + (*p++ - '0');
        p += 2;
        PinSlot& slot = store.pins[port][bit];
        slot.type = code == 'O' ? Output : code == 'I' ? Input : Analog;
        store.points[port][bit][slot.pointCount++] = {int16_t(negative ? -value : value), time};
    }
    const auto byTime = [](const SignalPoint& a, const SignalPoint& b) { return a.time < b.time; };
    for (int i = 0; i < PinCount; ++i) {
        SignalPoint* first = store.points[portOf(i)][bitOf(i)];
        std::stable_sort(first, first + store.pin(i).pointCount, byTime);
    }
}

struct LoadBench {
    SilentPlatform platform;
    std::unique_ptr<SignalStore> product = std::make_unique<SignalStore>(platform);
    std::unique_ptr<SignalStore> floor = std::make_unique<SignalStore>(platform);
    std::array<bool, PinCount> visible{};
    QByteArray buffer{8 << 20, Qt::Uninitialized};

    Work productWork(const QString& path) {
        return timed([this, path] { productLoad(*product, path, visible); });
    }
    Work floorWork(const QString& path) {
        return timed([this, path] { floorLoad(*floor, path, buffer); });
    }
};

// The floor of a save: the same bytes written to a temporary file beside the target, flushed to
// the disk and renamed over the target.
void floorSave(const QByteArray& bytes, const std::string& target) {
    const std::string temporary = target + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::fsync(fd);
    ::close(fd);
    if (written)
        ::rename(temporary.c_str(), target.c_str());
}

// ---- Start-up

// The probes are started by a small launcher process forked before this one grows: a child's
// peak memory counts the memory of the process it was forked from, and the launcher's is far
// below any window's.
struct ProbeResult {
    double wall, cpu;           // seconds, to the end of the process
    double paintWall, paintCpu; // seconds, to the end of the first paint
    long peakKb;
};

double monotonicNow() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

class Launcher {
public:
    // Call first thing in main, while the process is small. Mode 'p' starts `product`, mode 'f'
    // `floor`.
    Launcher(const std::string& product, const std::string& floor, const std::string& directory)
        : product_(product), floor_(floor) {
        if (::pipe(requests_) != 0 || ::pipe(results_) != 0)
            std::exit(2);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(requests_[1]);
            ::close(results_[0]);
            serve(directory);
            ::_exit(0);
        }
        ::close(requests_[0]);
        ::close(results_[1]);
    }
    ~Launcher() {
        ::close(requests_[1]); // the launcher ends at the end of its requests
        ::waitpid(pid_, nullptr, 0);
        ::close(results_[0]);
    }
    ProbeResult run(char mode) {
        ProbeResult result{};
        if (::write(requests_[1], &mode, 1) != 1 ||
            ::read(results_[0], &result, sizeof result) != sizeof result)
            std::exit(2);
        return result;
    }

private:
    // The probe tells the time of its first paint on descriptor 3 (see FirstPaint.h).
    void serve(const std::string& directory) {
        char mode = 0;
        while (::read(requests_[0], &mode, 1) == 1) {
            int told[2];
            if (::pipe(told) != 0)
                return;
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
            posix_spawn_file_actions_adddup2(&actions, told[1], 3);
            std::string path = mode == 'p' ? product_ : floor_;
            char* argv[] = {path.data(), nullptr};
            const double wall = monotonicNow();
            pid_t pid = 0;
            ProbeResult result{};
            if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ) == 0) {
                ::close(told[1]);
                int status = 0;
                rusage usage{};
                ::wait4(pid, &status, 0, &usage);
                const auto seconds = [](timeval t) {
                    return double(t.tv_sec) + double(t.tv_usec) * 1e-6;
                };
                long long paint[2] = {0, 0};
                const bool painted = ::read(told[0], paint, sizeof paint) == sizeof paint;
                result = {monotonicNow() - wall, seconds(usage.ru_utime) + seconds(usage.ru_stime),
                          painted ? double(paint[0]) * 1e-9 - wall : 0,
                          painted ? double(paint[1]) * 1e-6 : 0, usage.ru_maxrss};
            } else {
                ::close(told[1]);
            }
            ::close(told[0]);
            posix_spawn_file_actions_destroy(&actions);
            if (::write(results_[1], &result, sizeof result) != sizeof result)
                return;
        }
    }

    std::string product_, floor_;
    int requests_[2]{};
    int results_[2]{};
    pid_t pid_ = 0;
};

// ---- Growth

// Cost of one run of the work at each size, per point; the last over the one before it says
// whether the cost grows faster than the points.
struct Size {
    int pins, points;
};
const Size growthSizes[] = {{1, 100}, {2, 500}, {6, 1000}, {12, 2500}, {24, 5000}};

void reportGrowth(const char* what, const std::function<double(Size)>& cpuSecondsPerRun,
                  double budget) {
    std::vector<double> perPoint;
    std::string line;
    for (const Size& s : growthSizes) {
        const double t = cpuSecondsPerRun(s);
        perPoint.push_back(t / (double(s.pins) * s.points));
        char part[80];
        std::snprintf(part, sizeof part, "  %dx%d: %.3f ms", s.pins, s.points, t * 1e3);
        line += part;
    }
    const size_t n = perPoint.size();
    const double growth = perPoint[n - 1] / perPoint[n - 2];
    const bool ok = growth <= budget;
    failed = failed || !ok;
    std::printf("growth of %-34s cost per point at 24x5000 / at 12x2500: %.2f (budget %.2f) %s\n"
                "   CPU per run:%s\n",
                what, growth, budget, ok ? "ok" : "FAIL", line.c_str());
    std::fflush(stdout);
}

double medianCpu(const Work& work, int reps, int rounds) {
    std::vector<double> cpu;
    work(1);
    for (int r = 0; r < rounds; ++r)
        cpu.push_back(work(reps).cpu);
    return median(cpu);
}

} // namespace

int main(int argc, char** argv) {
    const std::string benchDir = argc > 1 ? argv[1] : ".";
    // Absolute: the probes start in a scratch directory.
    std::string probes[2];
    for (const auto& [probe, name] :
         {std::pair{&probes[0], "bench_startup"}, std::pair{&probes[1], "bench_startup_floor"}}) {
        char* resolved = realpath((benchDir + "/" + name).c_str(), nullptr);
        *probe = resolved ? resolved : "";
        std::free(resolved);
        if (access(probe->c_str(), X_OK) != 0) {
            std::fprintf(stderr, "no %s in %s: run from build/<preset>/bench or name that folder\n",
                         name, benchDir.c_str());
            return 2;
        }
    }
    char scratch[] = "/tmp/velkaro-startup-XXXXXX";
    if (!mkdtemp(scratch))
        return 2;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Launcher launcher(probes[0], probes[1], scratch);
    QApplication app(argc, argv);
    QTemporaryDir dir;
    printHeader();

    // Loading the largest legal document, lines in time order and in reverse time order.
    LoadBench load;
    const QString inOrder = dir.filePath(QStringLiteral("largest.in"));
    const QString reversed = dir.filePath(QStringLiteral("reversed.in"));
    writeDocument(inOrder, PinCount, MaxPoints, false);
    writeDocument(reversed, PinCount, MaxPoints, true);
    for (const auto& [name, path, budget] :
         {std::tuple{"load 24x5000, time order, sort, marks", inOrder, 3.0},
          std::tuple{"load 24x5000, reverse time order", reversed, 2.0}}) {
        const Figure f{name,
                       "digit-loop parse into the tables, stable sort",
                       budget,
                       load.productWork(path),
                       load.floorWork(path),
                       6,
                       21};
        report(f, measure(f));
    }

    // Saving it.
    {
        SilentPlatform platform;
        const auto store = makeDocument(platform, PinCount, MaxPoints);
        const QString target = dir.filePath(QStringLiteral("saved.in"));
        writePinFile(*store, target);
        QFile written(target);
        written.open(QIODevice::ReadOnly);
        const QByteArray bytes = written.readAll();
        const std::string floorTarget = dir.filePath(QStringLiteral("floor.in")).toStdString();
        const Figure f{"save 24x5000",
                       "same bytes to a temp file, fsync, rename",
                       1.5,
                       timed([&] { writePinFile(*store, target); }),
                       timed([&] { floorSave(bytes, floorTarget); }),
                       3,
                       15,
                       true};
        report(f, measure(f));
    }

    // PrintBar and painting, 15 visible pins of 5000 points, at one and at two device pixels a
    // pixel.
    for (const qreal ratio : {1.0, 2.0})
        for (const QSize size : {QSize(555, 354), QSize(1920, 1080)}) {
            BenchView view(size.width(), size.height());
            const PolylineFloor floor(view);
            QImage image(view.surfaceSize() * ratio, QImage::Format_RGB32);
            image.setDevicePixelRatio(ratio);
            const std::string name = "PrintBar + paint 15x5000, " + std::to_string(size.width()) +
                                     "x" + std::to_string(size.height()) +
                                     (ratio != 1 ? ", scale 2" : "");
            const Figure f{name,
                           "one drawPolyline per trace, same image size",
                           0.25,
                           timed([&] { view.redrawInto(image); }),
                           timed([&] { floor.paintInto(image); }),
                           5,
                           21};
            report(f, measure(f));
        }

    // Once the points outnumber the pixel columns, a repaint costs what the columns cost: the
    // whole document in view, 1920 pixels wide, with 5000 points a pin against 1000. The main
    // window draws 15 of the 24 pins; the document's picture draws all 24.
    {
        BenchView many(1920, 1080, PinCount, MaxPoints);
        BenchView fewer(1920, 1080, PinCount, 1000);
        QImage image(many.surfaceSize(), QImage::Format_RGB32);
        const Figure f{"view, whole document, 24x5000, 1920x1080",
                       "the same with 24x1000",
                       2,
                       timed([&] { many.redrawInto(image); }),
                       timed([&] { fewer.redrawInto(image); }),
                       5,
                       21};
        report(f, measure(f));
    }
    {
        SilentPlatform platform;
        const auto many = makeDocument(platform, PinCount, MaxPoints);
        const auto fewer = makeDocument(platform, PinCount, 1000);
        std::array<PinDisplay, PinCount> pins{};
        for (int i = 0; i < PinCount; ++i)
            pins[size_t(i)] = {true, true, double(i + 1)};
        const auto pictureWork = [&pins](const SignalStore& store) {
            int32_t from = 0, to = 0;
            documentWindow(store, from, to);
            const PictureLayout layout = pictureLayout(pins, from, to, 1920);
            return timed([&store, layout] { pictureImage(store, layout); });
        };
        const Figure f{"picture of 24x5000, whole document, 1920 wide",
                       "the same with 24x1000",
                       2,
                       pictureWork(*many),
                       pictureWork(*fewer),
                       5,
                       21};
        report(f, measure(f));
    }

    // Start-up to the first painted main window: time, and peak memory. The same runs give the
    // whole run, start to end, whose figure is shown beside.
    {
        std::vector<ProbeResult> productRuns, floorRuns;
        const auto probe = [&launcher](char mode, std::vector<ProbeResult>& runs) {
            return [&launcher, &runs, mode](int reps) {
                Cost total;
                for (int i = 0; i < reps; ++i) {
                    runs.push_back(launcher.run(mode));
                    total.wall += runs.back().paintWall / reps;
                    total.cpu += runs.back().paintCpu / reps;
                }
                return total;
            };
        };
        const char* floorName = "bare Qt main window with a menu bar";
        const Figure f{"start-up to the first painted window",
                       floorName,
                       1.2,
                       probe('p', productRuns),
                       probe('f', floorRuns),
                       1,
                       31};
        report(f, measure(f));
        // Runs pair up in the order they were made; the first pair warmed the caches.
        std::vector<std::pair<Cost, Cost>> wholeRuns;
        std::vector<double> pm, fm;
        for (size_t k = 1; k < productRuns.size() && k < floorRuns.size(); ++k) {
            const ProbeResult& p = productRuns[k];
            const ProbeResult& q = floorRuns[k];
            wholeRuns.push_back({{p.wall, p.cpu}, {q.wall, q.cpu}});
            pm.push_back(double(p.peakKb));
            fm.push_back(double(q.peakKb));
        }
        const Figure whole{
            "start-up, first paint and end: whole run", floorName, 1.5, {}, {}, 0, 0, true};
        report(whole, outcomeOf(wholeRuns));
        const double ratio = median(pm) / median(fm);
        const double budget = 1.15;
        const bool ok = ratio <= budget;
        failed = failed || !ok;
        std::printf("%-44s %-52s %16.1f MB %16.1f MB %13.2f %7.2f %s\n",
                    "start-up peak memory (resident)", floorName, median(pm) / 1024,
                    median(fm) / 1024, ratio, budget, ok ? "ok" : "FAIL");
    }

    // How the costs grow with the document.
    std::printf("\n");
    reportGrowth(
        "load (read, sort, marks)",
        [&](Size s) {
            const QString path = dir.filePath(QStringLiteral("growth.in"));
            writeDocument(path, s.pins, s.points, false);
            return medianCpu(load.productWork(path), std::max(1, 200000 / (s.pins * s.points)), 9);
        },
        1.5);
    reportGrowth(
        "PrintBar + paint (555x354)",
        [&](Size s) {
            BenchView view(555, 354, s.pins, s.points);
            QImage image(view.surfaceSize(), QImage::Format_RGB32);
            return medianCpu(timed([&] { view.redrawInto(image); }),
                             std::max(1, 200000 / (s.pins * s.points)), 9);
        },
        1.5);

    std::printf("\n%s\n",
                failed ? "FAIL: a figure is over its budget" : "all figures within budget");
    return failed ? 1 : 0;
}
