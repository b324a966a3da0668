// Saves a picture of one X window as PNG and, with --check, checks what a person should see in
// the main window once a pin file with outputs, digital and analog inputs is loaded: traces in
// their colours and trace labels whose captions end before the labels' right edges.
// usage: screenshot WINDOW_ID OUT.png [--check]
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

namespace {

constexpr int LabelLeft = 8;       // the trace labels: 120 twips from the client area's left ...
constexpr int LabelRight = 73;     // ... and 975 twips wide
constexpr int BelowReadouts = 100; // below the menu bar and the time readouts

int countColour(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = BelowReadouts; y < image.height(); ++y)
        for (int x = LabelRight; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff) ? 1 : 0;
    return count;
}

bool dark(QRgb pixel) {
    return qRed(pixel) < 128 && qGreen(pixel) < 128 && qBlue(pixel) < 128;
}

// Columns [from, to) of the label strip that hold text.
int inkIn(const QImage& image, int from, int to) {
    int count = 0;
    for (int y = BelowReadouts; y < image.height(); ++y)
        for (int x = from; x < to; ++x)
            count += dark(image.pixel(x, y)) ? 1 : 0;
    return count;
}

int check(const QImage& image) {
    int failures = 0;
    const struct {
        const char* what;
        QRgb colour;
    } traces[] = {{"output (light magenta)", qRgb(255, 0, 255)},
                  {"analog input (light blue)", qRgb(0, 0, 255)},
                  {"digital input (black)", qRgb(0, 0, 0)}};
    for (const auto& trace : traces) {
        const int n = countColour(image, trace.colour);
        std::printf("%s trace pixels: %d\n", trace.what, n);
        if (n < 40) {
            std::printf("FAIL: no %s trace\n", trace.what);
            ++failures;
        }
    }
    const int text = inkIn(image, LabelLeft, LabelRight - 3);
    const int atEdge = inkIn(image, LabelRight - 3, LabelRight);
    std::printf("label text pixels: %d, at the labels' right edges: %d\n", text, atEdge);
    if (text < 100) {
        std::printf("FAIL: no trace labels\n");
        ++failures;
    }
    if (atEdge > 0) {
        std::printf("FAIL: a trace label's caption runs into its right edge (clipped)\n");
        ++failures;
    }
    return failures;
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: screenshot WINDOW_ID OUT.png [--check]\n");
        return 2;
    }
    const WId window = WId(QByteArray(argv[1]).toULongLong(nullptr, 0));
    const QImage image =
        QGuiApplication::primaryScreen()->grabWindow(window).toImage().convertToFormat(
            QImage::Format_RGB32);
    if (image.isNull() || !image.save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "screenshot: could not grab window %s\n", argv[1]);
        return 1;
    }
    if (argc > 3 && QByteArray(argv[3]) == "--check")
        return check(image) == 0 ? 0 : 1;
    return 0;
}
