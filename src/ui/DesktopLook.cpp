#include "ui/DesktopLook.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>
#include <QWidget>
#include <algorithm>

namespace {

constexpr int IconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
// The forms' fixed control sizes hold their captions in this font at this size.
constexpr int ProgramPointSize = 8;

} // namespace

QString programFontFamily() {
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

QIcon programIcon() {
    QIcon icon;
    for (const int size : IconSizes)
        icon.addFile(QStringLiteral(":/icons/velkaro-%1.png").arg(size), QSize(size, size));
    return icon;
}

void applyProgramLook() {
    if (QApplication::style()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) != 0)
        if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
            QApplication::setStyle(fusion);
    // The main window's time readout names a font that no free system has.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), programFontFamily());
    QApplication::setFont(programFont());
    QApplication::setWindowIcon(programIcon());
}

bool loadToolkitTranslations() {
    static QTranslator* translator = nullptr;
    if (translator)
        return true;
    auto* loaded = new QTranslator(qApp);
    if (!loaded->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete loaded;
        return false;
    }
    QCoreApplication::installTranslator(loaded);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    translator = loaded;
    return true;
}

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
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier ||
        QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    QWidget* window = static_cast<QWidget*>(watched)->window();
    if (std::find(dialogs_.begin(), dialogs_.end(), window) == dialogs_.end())
        return false;
    // A close from the program runs the same close handling as the close box.
    window->close();
    return true;
}
