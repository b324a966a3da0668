/*
 * Sets up the program's fixed look once the application object exists. The bundled font is
 * registered from resources on first use and turned into the application font at a fixed point
 * size; Fusion is applied unless it is already the style; the window icon comes from an icon
 * engine that decodes each PNG size the first time it is needed. Italian Qt translations are
 * installed at most once, and an application-wide event filter makes a bare Escape close dialogs
 * registered with it.
 */
#include "ui/DesktopLook.h"

#include <QApplication>
#include <QFontDatabase>
#include <QIconEngine>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTranslator>
#include <QWidget>
#include <algorithm>
#include <iterator>
#include <memory>

namespace {

// Must stay in ascending order: rendition takes the first size at least as large as asked, and
// LargestIconSize takes the last entry.
constexpr int IconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
// The forms' fixed control sizes hold their captions in this font at this size.
constexpr int ProgramPointSize = 8;

} // namespace

QString programFontFamily() {
    // Runs once. If registration fails, Qt returns no families, so the font's known name is used
    // instead.
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(
            QStringLiteral(":/fonts/LiberationSansNarrow-Regular.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QStringLiteral("Liberation Sans Narrow") : families.first();
    }();
    return family;
}

QFont programFont() {
    QFont font(programFontFamily());
    font.setPointSize(ProgramPointSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

namespace {

// The icon's PNG renditions, each decoded the first time a size it serves is asked for: nothing
// is read before a window is shown, and a window system that takes no window icon reads nothing.
class RenditionsIconEngine final : public QIconEngine {
public:
    // The decoded pictures are shared, so clones that Qt makes of the engine decode each size only
    // once between them.
    RenditionsIconEngine() : decoded_(std::make_shared<Decoded>()) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, scale));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        // Square and capped at the largest rendition. For example, 300x200 gives 200x200, and a
        // zero side gives an empty size.
        const int side = std::min({size.width(), size.height(), LargestIconSize});
        return side > 0 ? QSize(side, side) : QSize();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
        // The side in device pixels. For example, a 16x16 request at ratio 1.5 asks for 24, which
        // has its own rendition.
        const int side = int(std::min(size.width(), size.height()) * scale);
        if (side <= 0)
            return QPixmap();
        QPixmap picture = rendition(side);
        // A side of 40 takes the 48 rendition scaled down to 40. A side of 300 takes the 256 one,
        // which is never scaled up.
        if (picture.width() > side)
            picture = picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (mode == QIcon::Disabled) {
            QStyleOption option;
            picture = QApplication::style()->generatedIconPixmap(mode, picture, &option);
        }
        picture.setDevicePixelRatio(scale);
        return picture;
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        QList<QSize> sizes;
        // Sizes are reported only for the normal, off state; other modes are derived from it.
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (const int size : IconSizes)
                sizes.append(QSize(size, size));
        return sizes;
    }

    QString key() const override { return QStringLiteral("velkaro-renditions"); }
    // The icon counts as present before any picture has been read.
    bool isNull() override { return false; }
    QIconEngine* clone() const override { return new RenditionsIconEngine(*this); }

private:
    static constexpr int LargestIconSize = IconSizes[std::size(IconSizes) - 1];

    // Shared by the copies the toolkit makes of the engine.
    struct Decoded {
        QPixmap pictures[std::size(IconSizes)];
    };

    // The smallest rendition at least `side` pixels wide, else the largest.
    QPixmap rendition(int side) {
        size_t k = 0;
        // Side 23 stops at 24. Any side above 256 ends on the last entry.
        while (k + 1 < std::size(IconSizes) && IconSizes[k] < side)
            ++k;
        QPixmap& picture = decoded_->pictures[k];
        // A picture that failed to load stays null and is tried again on the next request.
        if (picture.isNull())
            picture.load(QStringLiteral(":/icons/velkaro-%1.png").arg(IconSizes[k]));
        return picture;
    }

    std::shared_ptr<Decoded> decoded_;
};

} // namespace

QIcon programIcon() {
    return QIcon(new RenditionsIconEngine);
}

void applyProgramLook() {
    // If Fusion cannot be created, the current style stays.
    if (QApplication::style()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) != 0)
        if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
            QApplication::setStyle(fusion);
    // The main window's time readout names a font that no free system has.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), programFontFamily());
    QApplication::setFont(programFont());
    QApplication::setWindowIcon(programIcon());
}

bool loadToolkitTranslations() {
    // The translator is parented to the application, so it lives until the application is
    // destroyed. A second call after a success does nothing.
    static QTranslator* translator = nullptr;
    if (translator)
        return true;
    auto* loaded = new QTranslator(qApp);
    // On failure, nothing is installed and a later call tries again.
    if (!loaded->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete loaded;
        return false;
    }
    QCoreApplication::installTranslator(loaded);
    // The default locale follows only once the texts are in place.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    translator = loaded;
    return true;
}

// Filters every object's events for as long as this object lives.
EscapeCloses::EscapeCloses() {
    qApp->installEventFilter(this);
}

EscapeCloses::~EscapeCloses() {
    qApp->removeEventFilter(this);
}

bool EscapeCloses::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Only an unmodified Escape counts, and only when no modal box or pop-up is active, since
    // those use the key themselves.
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier ||
        QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    // A key press in any child of a registered dialog resolves to the dialog itself.
    QWidget* window = static_cast<QWidget*>(watched)->window();
    if (std::find(dialogs_.begin(), dialogs_.end(), window) == dialogs_.end())
        return false;
    // A close from the program runs the same close handling as the close box.
    window->close();
    // The key press is consumed, so nothing else handles it.
    return true;
}
