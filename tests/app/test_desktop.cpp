/*
 * Checks the desktop build against the running application. Every label, button and group box on
 * the five forms must show its designed caption and its run-time texts whole, and the helper that
 * decides this is also tested on narrow controls. Other slots cover icon sizes, the toolkit's
 * Italian texts, menu shortcuts, Escape, first focus in the pin dialog, files named on the command
 * line, loading each shipped example, and which window owns a message box. Most slots build a
 * fresh AppFixture, whose scripted platform queues answers and records the boxes, beeps and
 * program ends the code produces.
 */
#include "app/Application.h"
#include "editors/Form3.h"
#include "editors/Form4.h"
#include "editors/Form5.h"
#include "files/SafeFile.h"
#include "mainwindow/Form1.h"
#include "pinconfig/Form2.h"
#include "signal/SignalStore.h"
#include "support/AppFixture.h"
#include "support/TestMain.h"
#include "support/Windows.h"
#include "ui/DesktopLook.h"
#include "ui/QtPlatform.h"
#include "ui/WrappingRadioButton.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Texts the program puts into designed controls while it runs, by objectName; each must fit the
// control as well as its designed caption does.
struct RunTimeTexts {
    // The window objectName the entry applies to, compared exactly with the control's window().
    const char* form;
    // A regular expression matched against the control's own objectName; a pattern with a
    // parenthesised number covers every indexed name.
    const char* namePattern;
    QStringList texts;
    bool replacesCaption = false; // the designed caption never shows
};
// One static table, built on the first call; a control may match several entries, and textsOf
// gathers all of them.
const QList<RunTimeTexts>& runTimeTexts() {
    static const QList<RunTimeTexts> table{
        {"Form2",
         "^Tipo\\(\\d+\\)$",
         {QStringLiteral("Output/Bin"), QStringLiteral("Input/Bin"), QStringLiteral("I/Analogico"),
          QStringLiteral("Assente")}},
        {"Form2", "^Label1\\(\\d+\\)$", {QStringLiteral("Pin A 0"), QStringLiteral("Pin C 7")}},
        {"Form1",
         "^WaveInfo\\(\\d+\\)$",
         {QStringLiteral("PIN C7\nOut/Binario"), QStringLiteral("PIN B4\nIn/Binario"),
          QStringLiteral("PIN A3\nIn/Analogico")}},
        {"Form1", "^Label[13]$", {QStringLiteral(" 999999"), QStringLiteral(" 0")}},
        {"Form1", "^Label2$", {QStringLiteral(" 999999")}},
        {"Form5", "^Label5\\(\\d+\\)$", {QStringLiteral("4999")}, true},
    };
    return table;
}

// Collects the texts of every matching entry, preceded by the current caption unless that caption
// is empty or a matching entry replaces it. For example, Form5's Label5(2) yields only "4999",
// while Form1's Label1 yields its caption, then " 999999" and " 0".
QStringList textsOf(const QWidget* w, const QString& current) {
    QStringList texts;
    bool replaced = false;
    for (const RunTimeTexts& entry : runTimeTexts())
        if (w->window()->objectName() == QLatin1String(entry.form) &&
            QRegularExpression(QLatin1String(entry.namePattern))
                .match(w->objectName())
                .hasMatch()) {
            texts << entry.texts;
            replaced = replaced || entry.replacesCaption;
        }
    if (!current.isEmpty() && !replaced)
        texts.prepend(current);
    return texts;
}

// Whether `text` laid out with `flags` inside `room` stays inside it.
bool fits(const QWidget* w, const QRect& room, int flags, const QString& text) {
    // The text is laid out inside the room itself, so with word wrap the width bounds the lines;
    // only overflow in either direction counts as clipped.
    const QRect needed = w->fontMetrics().boundingRect(room, flags, text);
    return needed.width() <= room.width() && needed.height() <= room.height();
}

// Describes every caption of `w` that does not show whole; empty when all fit.
QStringList clippedCaptions(const QWidget* w) {
    QStringList clipped;
    // Records a failing text together with the size of the room it failed in.
    const auto check = [&](const QRect& room, int flags, const QString& shown,
                           const QString& caption) {
        if (!fits(w, room, flags, shown))
            clipped << QStringLiteral("%1 \"%2\" in %3x%4")
                           .arg(w->objectName(), caption)
                           .arg(room.width())
                           .arg(room.height());
    };
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        // A label's text room is its contents rectangle less its margin on every side.
        QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                    -label->margin(), -label->margin());
        // A framed label indents its text by half an "x".
        if (label->indent() < 0 && label->frameWidth() > 0)
            room.adjust(label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2, 0, 0, 0);
        // Word wrap is added to the flags, so a wrapping label may spread over several lines
        // before it counts as clipped.
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        for (const QString& text : textsOf(w, label->text()))
            check(room, flags, text, text);
    } else if (const auto* box = qobject_cast<const QGroupBox*>(w)) {
        // A group box without a title has nothing to clip.
        if (box->title().isEmpty())
            return clipped;
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.textAlignment = box->alignment();
        // The style is asked where it would draw the title; the title counts as clipped only when
        // that rectangle sticks out of the box.
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                         QStyle::SC_GroupBoxLabel, box);
        if (!box->rect().contains(title))
            clipped << w->objectName() + QStringLiteral(" title \"") + box->title() +
                           QLatin1Char('"');
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        // Push buttons are the default case, with text centred in the push-button contents
        // rectangle; option and check buttons use their own contents element with left-aligned
        // text.
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
        if (qobject_cast<const QRadioButton*>(w)) {
            contents = QStyle::SE_RadioButtonContents;
            flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;
        } else if (qobject_cast<const QCheckBox*>(w)) {
            contents = QStyle::SE_CheckBoxContents;
            flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;
        } else if (const auto* push = qobject_cast<const QPushButton*>(w);
                   push && push->autoDefault()) {
            // An auto-default push button is measured with that feature set, so the contents
            // rectangle matches the button as it is styled.
            option.features |= QStyleOptionButton::AutoDefaultButton;
        }
        const QRect room = button->style()->subElementRect(contents, &option, button);
        for (const QString& text : textsOf(w, button->text())) {
            // Only a wrapping option button may use a second line of its box.
            if (qobject_cast<const WrappingRadioButton*>(w)) {
                // Measures with WrappingRadioButton's own layoutText and layOut, and fails when
                // the lines overflow the contents rectangle in width or height.
                QTextLayout layout(WrappingRadioButton::layoutText(text));
                const QRectF lines = WrappingRadioButton::layOut(layout, w->font(), room);
                if (lines.width() > room.width() || lines.height() > room.height())
                    clipped << QStringLiteral("%1 \"%2\" wrapped").arg(w->objectName(), text);
            } else
                check(room, flags, text, text);
        }
    }
    return clipped;
}

// The five forms belong to the Application; the list only points at them.
QList<QWidget*> forms(Application& app) {
    return {&app.form1(), &app.form2(), &app.form3(), &app.form4(), &app.form5()};
}

QString examplesDir() {
    // The directory of shipped examples comes from the VELKARO_EXAMPLES macro.
    return QStringLiteral(VELKARO_EXAMPLES);
}

} // namespace

class DesktopTest : public QObject {
    Q_OBJECT
private slots:
    // Run at scale factors 1, 1.5 and 2 (see tests/CMakeLists.txt).
    void captionsFit() {
        AppFixture f;
        // The program font must already be the application default, since every measurement uses
        // the widgets' fonts.
        QCOMPARE(QApplication::font().family(), programFontFamily());
        // The time readout's designed font maps to the shipped one.
        QCOMPARE(QFontInfo(f.app->form1().Label2->font()).family(), programFontFamily());
        // The scale factor the run was started with is in force.
        if (const QByteArray scale = qgetenv("QT_SCALE_FACTOR"); !scale.isEmpty())
            QCOMPARE(f.app->form2().devicePixelRatioF(), scale.toDouble());
        int checked = 0;
        QStringList clipped;
        for (QWidget* form : forms(*f.app)) {
            for (QWidget* w : form->findChildren<QWidget*>()) {
                // Only labels, buttons and group boxes have captions to check; other children are
                // skipped.
                if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w) &&
                    !qobject_cast<QGroupBox*>(w))
                    continue;
                ++checked;
                clipped << clippedCaptions(w);
            }
        }
        // Guards against an empty pass: 100 or fewer checked controls means the forms' children
        // were not found.
        QVERIFY(checked > 100);
        // Every clipped caption goes into the failure message, one per line.
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    }

    // The check itself sees a caption cut by its box.
    void clippedCaptionIsSeen() {
        AppFixture f;
        QLabel label(QStringLiteral("Input..Analog..Output"));
        label.setObjectName(QStringLiteral("narrow"));
        // At 40 by 17 pixels the caption cannot fit on one line, and a plain label does not wrap.
        label.setGeometry(0, 0, 40, 17);
        QCOMPARE(clippedCaptions(&label).size(), 1);
        WrappingRadioButton option(QStringLiteral("Input..Analog..Output"));
        option.setGeometry(0, 0, 89, 17); // one line high: no room to wrap
        QCOMPARE(clippedCaptions(&option).size(), 1);
        // A height of 25 leaves room for a second line, so the text, broken after its dots, fits
        // within 89 pixels.
        option.setGeometry(0, 0, 89, 25);
        QVERIFY(clippedCaptions(&option).isEmpty());
    }

    void wrappingBreaksAfterDots() {
        // layoutText puts a zero-width space after each "..", which allows a break there; text
        // without dots comes back unchanged.
        QCOMPARE(WrappingRadioButton::layoutText(QStringLiteral("Input..Analog..Output")),
                 QStringLiteral("Input..\u200BAnalog..\u200BOutput"));
        QCOMPARE(WrappingRadioButton::layoutText(QStringLiteral("Crescente")),
                 QStringLiteral("Crescente"));
    }

    void everyFormHasTheIconWithoutSvg() {
        AppFixture f;
        for (QWidget* form : forms(*f.app)) {
            const QIcon icon = form->windowIcon();
            // Each form's icon must offer sizes 16, 32, 48 and 256 and give a non-null 16-pixel
            // pixmap.
            for (const int size : {16, 32, 48, 256})
                QVERIFY2(icon.availableSizes().contains(QSize(size, size)),
                         qPrintable(form->objectName()));
            QVERIFY(!icon.pixmap(16, 16).isNull());
        }
    }

    void toolkitSpeaksItalian() {
        // The toolkit translations must load before the standard buttons are built; ampersands are
        // removed before comparing, because they only mark access keys.
        QVERIFY(loadToolkitTranslations());
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok |
                               QMessageBox::Cancel);
        const auto shown = [&](QMessageBox::StandardButton b) {
            return box.button(b)->text().remove(QLatin1Char('&'));
        };
        QCOMPARE(shown(QMessageBox::Yes), QStringLiteral("Sì"));
        QCOMPARE(shown(QMessageBox::No), QStringLiteral("No"));
        QCOMPARE(shown(QMessageBox::Ok), QStringLiteral("OK"));
        QCOMPARE(shown(QMessageBox::Cancel), QStringLiteral("Annulla"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"),
                 QStringLiteral("Cerca in:"));
    }

    void menuShortcutsKeepCaptions() {
        AppFixture f;
        Form1& w = f.app->form1();
        const auto keys = [](QAction* a) {
            QStringList list;
            for (const QKeySequence& k : a->shortcuts())
                list << k.toString(QKeySequence::PortableText);
            return list.join(QLatin1Char(' '));
        };
        QCOMPARE(keys(w.mnuFileNew), QStringLiteral("Ctrl+N"));
        QCOMPARE(keys(w.mnuFileOpen), QStringLiteral("Ctrl+O"));
        QCOMPARE(keys(w.mnuFileSaveAs), QStringLiteral("Ctrl+Shift+S"));
        QCOMPARE(keys(w.mnuFileExit), QStringLiteral("Ctrl+Q"));
        QCOMPARE(w.mnuFileNew->text(), QStringLiteral("&Nuovo file"));
        QCOMPARE(w.mnuFileOpen->text(), QStringLiteral("&Apri file ..."));
        QCOMPARE(w.mnuFileSaveAs->text(), QStringLiteral("&Salva con nome ..."));
        QCOMPARE(w.mnuFileExit->text(), QStringLiteral("&Esci"));

        // A key press runs the command as a click does: New asks its question.
        showActive(w);
        // With unsaved changes, New asks first; the queued No keeps the document, so one box was
        // shown and the flag is still set.
        w.documentModified = true;
        f.platform.answers.enqueue(AnswerNo);
        QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(f.platform.boxes.size(), 1);
        QVERIFY(w.documentModified);
    }

    // Escape closes a dialog as its close box does; the main window ignores it.
    void escapeClosesDialogs() {
        AppFixture f;
        Form2& d = f.app->form2();
        // Selects Custom order and gives pin 0 a point, so the state checked after Escape is not
        // the default one.
        d.Option1[Custom]->setChecked(true);
        f.app->store().pin(0).pointCount = 1;
        showActive(d);
        // Even from an order field, which drops every other character typed into it.
        d.Text1[0]->setFocus(Qt::TabFocusReason);
        QTest::keyClick(d.Text1[0], Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        QVERIFY(d.Option1[Custom]->isChecked()); // only hidden, state kept
        for (QWidget* editor :
             std::initializer_list<QWidget*>{&f.app->form3(), &f.app->form4(), &f.app->form5()}) {
            showActive(*editor);
            QTest::keyClick(editor, Qt::Key_Escape);
            QVERIFY2(!editor->isVisible(), qPrintable(editor->objectName()));
        }
        // On Form1, Escape leaves the window visible and does not end the program.
        showActive(f.app->form1());
        QTest::keyClick(&f.app->form1(), Qt::Key_Escape);
        QVERIFY(f.app->form1().isVisible());
        QCOMPARE(f.platform.ends, 0);
    }

    void preferencesStartOnFirstPresentRow() {
        AppFixture f;
        Form2& d = f.app->form2();
        showActive(d);
        // With no pin holding points, focus falls to Command5.
        QTRY_COMPARE(QApplication::focusWidget(), d.Command5); // no present row
        d.hide();
        showActive(f.app->form1());
        f.app->store().pin(9).pointCount = 1;
        f.app->store().pin(20).pointCount = 1;
        showActive(d);
        // The dialog is hidden and shown again after pins 9 and 20 get points, so focus starts on
        // the first present row, 9.
        QTRY_COMPARE(QApplication::focusWidget(), d.Check1[9]);
        // A stray Space only ticks the row; the order mode stays.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(d.orderMode(), int16_t(Ascending));
    }

    void commandLineFileOpensAsOpenDoes() {
        AppFixture f;
        const QString name = examplesDir() + QStringLiteral("/demo.in");
        // Opening from the command line must match Open: the caption holds the absolute name
        // upper-cased, the recent list holds it unchanged, nothing is pending and no box appears.
        f.app->openAtStart(name);
        Form1& w = f.app->form1();
        const QString full = QDir(examplesDir()).absoluteFilePath(QStringLiteral("demo.in"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Velkaro (") + full.toUpper() + QLatin1Char(')'));
        QCOMPARE(w.recentCount, int16_t(1));
        QCOMPARE(w.RecentFiles[0], full);
        QVERIFY(!w.documentModified);
        QVERIFY(f.app->store().pin(0).pointCount > 0);
        QVERIFY(f.platform.boxes.isEmpty());
    }

    void missingCommandLineFileIsRefused() {
        AppFixture f;
        // A missing file gives one warning that names it, and leaves the plain caption and an
        // empty recent list.
        f.app->openAtStart(f.path(QStringLiteral("absent.in")));
        QCOMPARE(f.platform.boxes.size(), 1);
        QCOMPARE(f.platform.boxes[0].icon, MsgIcon::Warning);
        QVERIFY(f.platform.boxes[0].text.contains(QStringLiteral("absent.in")));
        QCOMPARE(f.app->form1().windowTitle(), QStringLiteral("Velkaro"));
        QCOMPARE(f.app->form1().recentCount, int16_t(0));
    }

    // A name whose bytes are no text, as the shell passes it on, opens its file; the list of
    // recent files keeps it byte for byte.
    void commandLineNameInAnyBytes() {
        AppFixture f;
        // Appends the byte 0xFF, which is not valid UTF-8, to the name and creates the file with
        // POSIX calls; O_EXCL makes a leftover file fail the check.
        const QByteArray bytes = QFile::encodeName(f.path(QStringLiteral("pin"))) + "\xff.in";
        const QByteArray line = "PIN PA0 -I 1 5\r\n";
        const int fd = ::open(bytes.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, line.constData(), size_t(line.size())), ssize_t(line.size()));
        ::close(fd);
        // The recent entry must encode back to exactly the bytes the file was created with.
        f.app->openAtStart(decodeFileName(bytes));
        QVERIFY(f.platform.boxes.isEmpty());
        QCOMPARE(f.app->store().pin(0).pointCount, int16_t(1));
        QCOMPARE(encodeFileName(f.app->form1().RecentFiles[0]), bytes);
    }

    void examplesLoadWithoutWarnings_data() {
        QTest::addColumn<QString>("name");
        // One row per .in and .out file in the examples directory, named after the file.
        for (const QString& name :
             QDir(examplesDir()).entryList({QStringLiteral("*.in"), QStringLiteral("*.out")}))
            QTest::newRow(qPrintable(name)) << name;
    }
    void examplesLoadWithoutWarnings() {
        QFETCH(QString, name);
        AppFixture f;
        f.app->openAtStart(examplesDir() + QLatin1Char('/') + name);
        QVERIFY(f.platform.boxes.isEmpty());
        // A clean load shows no box and no beep, and at least one pin must come out holding
        // points.
        QCOMPARE(f.platform.beeps, 0);
        int present = 0;
        for (int i = 0; i < PinCount; ++i)
            present += f.app->store().pin(i).pointCount > 0 ? 1 : 0;
        QVERIFY(present > 0);
    }

    // A box belongs to the window it speaks for: the active one, else the form active last,
    // else the main window.
    void boxesBelongToTheirWindow() {
        AppFixture f;
        // A separate QtPlatform, not the fixture's scripted one, so that a real QMessageBox is
        // built.
        QtPlatform platform;
        platform.setMainWindow(&f.app->form1());
        showActive(f.app->form3());
        QCOMPARE(platform.ownerWindow(), &f.app->form3());
        QWidget* owner = nullptr;
        // The zero-delay timer runs inside the box's modal loop: it records the box's parent and
        // clicks OK, so that messageBox returns.
        QTimer::singleShot(0, &f.app->form3(), [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                owner = box->parentWidget();
                box->button(QMessageBox::Ok)->click();
            }
        });
        platform.messageBox(QStringLiteral("avviso"), MsgButtons::Ok, MsgIcon::Warning);
        // The box belongs to Form3, the active window, not to the main window set above.
        QCOMPARE(owner, &f.app->form3());
    }
};
VELKARO_TEST(DesktopTest);
#include "test_desktop.moc"
