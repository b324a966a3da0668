/*
 * Tests comparing the open pin document against a reference file handed over through the scripted
 * platform's file list. They cover the summary box, the list of differences, walking them with N
 * and Shift+N, the painted layer and the dock. They also check that the comparison runs again when
 * the tolerance, the store or the reference file changes. Most tests build a Comparing, which
 * opens a document, queues the reference and triggers the compare action. Each difference reads
 * {pin, from, to, expected, got}; the walk and the dock go in time order, while differences() here
 * holds them in pin order.
 */
#include "compare/CompareView.h"
#include "compare/DifferenceList.h"
#include "geometry/Traces.h"
#include "history/EditMenu.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1View.h"
#include "mainwindow/test_view_support.h"
#include "measure/MeasureTool.h"
#include "signal/SignalStore.h"
#include "support/AppFixture.h"
#include "support/TestMain.h"
#include "view/Document.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

namespace {

// A document with two visible pins, and a reference that differs on both.
struct Comparing {
    AppFixture f;
    // These references are bound after f because members initialise in declaration order.
    CompareView& view = f.app->compareView();
    Form1& w = f.app->form1();

    Comparing() {
        // In the document PA0 is an input high from 1200 to 1500, and PC0 is an output high from
        // 700 on.
        f.app->openAtStart(f.writeFile(
            QStringLiteral("doc.in"), "PIN PA0 -I 0 0\r\nPIN PA0 -I 1 1200\r\nPIN PA0 -I 0 1500\r\n"
                                      "PIN PC0 -O 0 0\r\nPIN PC0 -O 1 700\r\n"));
        drawAt(w, 600, 400);
        // The reference has PA0 rising at 1000 rather than 1200 and PC0 at 600 rather than 700. It
        // also has PB3 high from 0, a pin the document lacks. The file is queued as the one the
        // compare action will be given.
        f.platform.files << f.writeFile(
            QStringLiteral("ref.out"),
            "PIN PA0 -I 0 0\r\nPIN PA0 -I 1 1000\r\nPIN PA0 -I 0 1500\r\n"
            "PIN PC0 -O 0 0\r\nPIN PC0 -O 1 600\r\nPIN PB3 -O 1 0\r\n");
        // Drops the boxes left by opening, so each test counts only the messages the comparison
        // shows.
        f.platform.boxes.clear();
        view.mnuViewCompare->trigger();
    }
};

} // namespace

class CompareViewTest : public QObject {
    Q_OBJECT
private slots:
    // Three differing pins give three differences. The first in time is PB3's at 0, and since PB3
    // is in one file only the summary names it again on its second line.
    void referenceGivesSummaryAndDifferences() {
        Comparing c;
        QVERIFY(c.view.comparing());
        QCOMPARE(c.f.platform.boxes.size(), 1);
        QCOMPARE(c.f.platform.boxes[0].text,
                 QStringLiteral("3 pin diversi, 3 differenze, la prima a 0 su PIN B3\r"
                                "Presenti in un solo file: PIN B3"));
        QCOMPARE(c.f.platform.boxes[0].icon, MsgIcon::Information);
        // Pin 0 (PA0) differs over [1000, 1200). Pin 11 (PB3) has no document value up to the end.
        // Pin 16 (PC0) differs over [600, 700). In each case the reference expects 1.
        QCOMPARE(c.view.differences(),
                 (std::vector<Difference>{
                     {0, 1000, 1200, 1, 0}, {11, 0, EndOfTime, 1, NoValue}, {16, 600, 700, 1, 0}}));
        // Next and Close are enabled only while a comparison is open; layerShowsDifferences checks
        // that Next turns off again on close.
        QVERIFY(c.view.mnuViewCompareNext->isEnabled());
        QVERIFY(c.view.mnuViewCompareClose->isEnabled());
    }

    // N and Shift+N walk the differences in time order, zooming onto each and telling it in
    // the status bar; the measuring cursors stay where they were; past the ends they ask.
    void keysWalkTheDifferences() {
        Comparing c;
        c.f.platform.boxes.clear();
        // Cursor A is placed at 50 so the test can check that walking never moves it.
        c.f.app->measure().cursors.setA(50);
        // Here one scroll step is 100 time units, so the view starts past PB3's difference at 0
        // and the first N lands on PC0's at 600.
        c.w.HScroll1->setValue(1);
        QCOMPARE(c.w.viewFrom, 100);
        const auto press = [&c](Qt::KeyboardModifiers mods) {
            QTest::keyClick(&c.w, Qt::Key_N, mods);
        };
        const auto status = [&c] {
            const auto* label = c.w.findChild<QLabel*>(QStringLiteral("compareStatus"));
            return label && label->isVisibleTo(&c.w) ? label->text() : QString();
        };
        press(Qt::NoModifier);
        QCOMPARE(c.view.marked(), 600);
        QCOMPARE(status(), QStringLiteral("Differenza 2 di 3 · PIN C0 · 600–700 (100) · atteso 1, "
                                          "ottenuto 0"));
        // The difference takes the middle third of the window.
        QCOMPARE(c.w.viewFrom, 500);
        // For 600–700, a length of 100, the window spans 300 units: 500 to 800.
        QCOMPARE(c.w.viewTo, 800);
        QCOMPARE(c.f.app->measure().cursors.a(), std::optional<int32_t>(50));
        press(Qt::NoModifier);
        QCOMPARE(c.view.marked(), 1000);
        // PA0's 1000–1200 is 200 long, so the window widens to 600 units, 800 to 1400.
        QCOMPARE(c.w.viewFrom, 800);
        QCOMPARE(c.w.viewTo, 1400);
        // No question is asked while a later difference remains.
        QVERIFY(c.f.platform.boxes.isEmpty());
        // At the last one N says so; no keeps it, yes starts again from the first.
        c.f.platform.answers << AnswerNo << AnswerYes << AnswerNo;
        // The three queued answers are No for this press, Yes for the next, and No for the Shift+N
        // at the first difference.
        press(Qt::NoModifier);
        QCOMPARE(c.f.platform.boxes.size(), 1);
        QCOMPARE(c.f.platform.boxes[0].text,
                 QStringLiteral("Non ci sono altre differenze dopo questa (3 di 3).\r"
                                "Ricominciare dalla prima?"));
        QCOMPARE(c.f.platform.boxes[0].icon, MsgIcon::Question);
        // Answering No left the mark on the last difference.
        QCOMPARE(c.view.marked(), 1000);
        press(Qt::NoModifier);
        // Yes restarted from the first in time, PB3 at 0. Its open end shows as fine and its
        // missing document value as nessun valore.
        QCOMPARE(c.view.marked(), 0);
        QCOMPARE(status(), QStringLiteral("Differenza 1 di 3 · PIN B3 · 0–fine · atteso 1, "
                                          "ottenuto nessun valore"));
        // Shift+N at the first difference asks as well; the third answer, No, keeps the mark.
        press(Qt::ShiftModifier);
        QCOMPARE(c.f.platform.boxes.size(), 3);
        QCOMPARE(c.view.marked(), 0);
        // N then Shift+N step to PC0 and back without asking, since neither step passes an end.
        press(Qt::NoModifier);
        press(Qt::ShiftModifier);
        QCOMPARE(c.view.marked(), 0);
        QCOMPARE(c.f.app->measure().cursors.a(), std::optional<int32_t>(50));
        // This stays empty only if every question found a queued answer.
        QVERIFY(c.f.platform.unexpected.isEmpty());
        c.view.mnuViewCompareClose->trigger();
        // Closing hides the status label, so the helper returns an empty string.
        QCOMPARE(status(), QString());
    }

    // Past the window's differences the question says where the walk stands.
    void walkFromAWindowPastTheDifferences() {
        Comparing c;
        c.f.platform.boxes.clear();
        // Scrolls the view past every difference, so N finds nothing ahead of it.
        c.w.HScroll1->setValue(50);
        c.f.platform.answers << AnswerNo;
        QTest::keyClick(&c.w, Qt::Key_N);
        QCOMPARE(c.f.platform.boxes.size(), 1);
        QCOMPARE(c.f.platform.boxes[0].text,
                 QStringLiteral("Non ci sono differenze da qui alla fine.\r"
                                "Ricominciare dalla prima?"));
        // -1 means no difference is marked; answering No left it that way.
        QCOMPARE(c.view.marked(), -1);
        QTest::keyClick(&c.w, Qt::Key_N, Qt::ShiftModifier);
        // Shift+N from past the end goes to the last difference before the view, PA0's at 1000,
        // without a question.
        QCOMPARE(c.view.marked(), 1000);
        QCOMPARE(c.f.platform.boxes.size(), 1);
        QVERIFY(c.f.platform.unexpected.isEmpty());
    }

    // A difference of one unit in the largest document still takes a readable width, its
    // pin's row scrolled into view.
    void goingToOneUnitInTheLargestDocument() {
        AppFixture f;
        QByteArray doc, ref;
        // Every pin gets MaxPoints points 200 units apart, alternating 0 and 1. In the reference
        // only pin 7's point 4000, at 800000, moves one unit later, to 800001.
        for (int pin = 0; pin < PinCount; ++pin) {
            const QByteArray name = "P" + pinLetterDigit(pin).toLatin1();
            for (int k = 0; k < MaxPoints; ++k) {
                const QByteArray line = "PIN " + name + " -I " + QByteArray::number(k % 2) + ' ' +
                                        QByteArray::number(k * 200) + "\r\n";
                doc += line;
                ref += pin == 7 && k == 4000 ? "PIN " + name + " -I 0 800001\r\n" : line;
            }
        }
        f.app->openAtStart(f.writeFile(QStringLiteral("doc.in"), doc));
        Form1& w = f.app->form1();
        drawAt(w, 600, 400);
        // The eighth row, PA7's, lies below the window.
        const int16_t row = traceRowsOf(f.app->form2())[7];
        QCOMPARE(row, int16_t(8));
        QVERIFY(w.WaveInfo[size_t(row)]->geometry().bottom() > w.surface->height());
        f.platform.files << f.writeFile(QStringLiteral("ref.out"), ref);
        f.app->compareView().mnuViewCompare->trigger();
        QCOMPARE(f.app->compareView().differences(),
                 (std::vector<Difference>{{7, 800000, 800001, 1, 0}}));
        QTest::keyClick(&w, Qt::Key_N);
        const ViewGeometry g = viewGeometryOf(w);
        // The one-unit span must be at least 40 pixels wide; on failure the message shows the view
        // range that was chosen.
        QVERIFY2(xOfTime(g, 800001) - xOfTime(g, 800000) >= 40,
                 qPrintable(QStringLiteral("%1..%2").arg(g.viewFrom).arg(g.viewTo)));
        QVERIFY(g.viewFrom < 800000 && g.viewTo > 800001);
        const QLabel* label = w.WaveInfo[size_t(row)];
        QVERIFY(!label->isHidden());
        // Going to the difference also scrolled the trace rows, so PA7's label is shown and ends
        // inside the surface.
        QVERIFY(label->geometry().bottom() <= w.surface->height());
    }

    void toleranceAndStoreChangesRecompare() {
        Comparing c;
        // The scripted dialog answers 200 when asked with the current tolerance 0 and cancels
        // otherwise.
        c.view.askTolerance = [](int32_t current) {
            return current == 0 ? std::optional<int32_t>(200) : std::nullopt;
        };
        c.view.mnuViewCompareTolerance->trigger();
        QCOMPARE(c.view.tolerance(), 200);
        // PA0 lags 200 and PC0 100: only the pin missing from the document is left.
        QCOMPARE(c.view.differences().size(), size_t(1));
        {
            // The braces end the command before the checks. The comparison is awaited with
            // QTRY_COMPARE because it may not run at once.
            StoreCommand command(c.f.app->store(), QStringLiteral("prova"), 11);
            // Pin 11 becomes an output whose first point is level 1 at time 0, which matches the
            // reference's PB3 line.
            c.f.app->store().pin(11) = {1, Output};
            c.f.app->store().points[1][3][0] = {1, 0};
        }
        QTRY_COMPARE(c.view.differences().size(), size_t(0));
        QCOMPARE(c.view.dock()->windowTitle(), QStringLiteral("Differenze (0)"));
        // Undo takes PB3's points away again, so its difference returns.
        c.f.app->editMenu().mnuEditUndo_Click();
        QTRY_COMPARE(c.view.differences().size(), size_t(1));
        QCOMPARE(c.view.dock()->windowTitle(), QStringLiteral("Differenze (1)"));
        // The dock's own tolerance compares again too.
        c.view.dock()->tolerance->setValue(0);
        QCOMPARE(c.view.tolerance(), 0);
        // Tolerance 0 brings back all three differences, PA0's and PC0's lags included.
        QCOMPARE(c.view.dock()->windowTitle(), QStringLiteral("Differenze (3)"));
    }

    // The reference's file written again, or replaced, is compared again.
    void referenceFileWrittenAgain() {
        Comparing c;
        QCOMPARE(c.view.differences().size(), size_t(3));
        // Writing the reference again to match the document removes every difference. The change
        // may be noticed later, hence QTRY_COMPARE.
        c.f.writeFile(QStringLiteral("ref.out"),
                      "PIN PA0 -I 0 0\r\nPIN PA0 -I 1 1200\r\nPIN PA0 -I 0 1500\r\n"
                      "PIN PC0 -O 0 0\r\nPIN PC0 -O 1 700\r\n");
        QTRY_COMPARE(c.view.differences().size(), size_t(0));
        QCOMPARE(c.view.dock()->windowTitle(), QStringLiteral("Differenze (0)"));
        const QString other = c.f.writeFile(QStringLiteral("other.out"), "PIN PB3 -O 1 0\r\n");
        // Removing the file and renaming another onto its path replaces the reference under the
        // same name, and this must be noticed too.
        QFile::remove(c.f.path(QStringLiteral("ref.out")));
        QVERIFY(QFile::rename(other, c.f.path(QStringLiteral("ref.out"))));
        // PA0 and PC0 in the document only, PB3 in the reference only.
        QTRY_COMPARE(c.view.differences().size(), size_t(6));
        QVERIFY(c.f.platform.unexpected.isEmpty());
    }

    // The layer shades a difference on its row and marks it on the ruler; closing clears it.
    void layerShowsDifferences() {
        Comparing c;
        const ViewGeometry g = viewGeometryOf(c.w);
        QImage image(c.w.surface->size(), QImage::Format_ARGB32);
        // Paints only the compare layer onto a white image the size of the surface, so any pixel
        // that is not white comes from the layer.
        const auto paint = [&] {
            image.fill(Qt::white);
            QPainter painter(&image);
            c.view.paintLayer(painter);
        };
        paint();
        // 650 lies inside PC0's 600–700 difference.
        const int x = int(xOfTime(g, 650));
        QCOMPARE(image.pixelColor(x, g.rulerY - 4), CompareView::MarkColour);
        // Row 2 is PC0's. Its shade keeps red at 255 and lowers green.
        const QColor shade = image.pixelColor(x, labelTop(g.rulerY, 2) + 8);
        QVERIFY2(shade.red() == 255 && shade.green() < 255, qPrintable(shade.name()));
        // At 5000 nothing differs on row 1, so the image stays white there.
        QCOMPARE(image.pixelColor(int(xOfTime(g, 5000)), labelTop(g.rulerY, 1) + 8),
                 QColor(Qt::white));

        // The difference gone to is outlined in its own colour, its label framed.
        c.view.goTo(2);
        QCOMPARE(c.w.viewFrom, 500);
        paint();
        const int y = labelTop(g.rulerY, 2);
        // The view moved, so the outline is found one pixel left of 600 in the new geometry.
        QCOMPARE(image.pixelColor(int(xOfTime(viewGeometryOf(c.w), 600)) - 1, y + 8),
                 CompareView::CurrentColour);
        const QRect label = c.w.WaveInfo[2]->geometry();
        QCOMPARE(image.pixelColor(label.left() - 2, label.center().y()),
                 CompareView::CurrentColour);

        c.view.mnuViewCompareClose->trigger();
        QVERIFY(!c.view.comparing());
        QVERIFY(!c.view.mnuViewCompareNext->isEnabled());
        paint();
        QCOMPARE(image.pixelColor(x, g.rulerY - 4), QColor(Qt::white));
        // N after closing marks nothing.
        QTest::keyClick(&c.w, Qt::Key_N);
        QCOMPARE(c.view.marked(), -1);
    }

    // The dock lists every difference: sortable, filtered by pin, a row opened by Enter.
    void dockListsTheDifferences() {
        Comparing c;
        DifferenceDock* dock = c.view.dock();
        QVERIFY(dock);
        QVERIFY(dock->isVisibleTo(&c.w));
        QVERIFY(c.view.mnuViewCompareList->isChecked());
        QCOMPARE(dock->windowTitle(), QStringLiteral("Differenze (3)"));
        const auto cell = [dock](int row, int column) {
            return dock->model.index(row, column).data().toString();
        };
        QCOMPARE(dock->model.rowCount(), 3);
        // Rows start in time order. The columns are pin, from, to, length, expected and got, and
        // PB3's open end leaves its length empty.
        QCOMPARE(
            (QStringList{cell(0, 0), cell(0, 1), cell(0, 2), cell(0, 3), cell(0, 4), cell(0, 5)}),
            (QStringList{QStringLiteral("PIN B3"), QStringLiteral("0"), QStringLiteral("fine"),
                         QString(), QStringLiteral("1"), QStringLiteral("nessun valore")}));
        QCOMPARE(cell(1, 0), QStringLiteral("PIN C0"));
        QCOMPARE(cell(1, 3), QStringLiteral("100"));
        // Once a time unit is known the lengths show seconds too.
        c.f.app->document().setTimeUnit(1);
        // With a time unit of 1, the length 100 also reads as 100 µs.
        QCOMPARE(cell(1, 3), QStringLiteral("100 (100 µs)"));
        QCOMPARE(c.view.statusText(2), QStringLiteral("Differenza 2 di 3 · PIN C0 · 600–700 "
                                                      "(100, 100 µs) · atteso 1, ottenuto 0"));
        // Clears the unit so the cells below show plain numbers.
        c.f.app->document().setTimeUnit(std::nullopt);
        dock->list->sortByColumn(DifferenceModel::LengthColumn, Qt::DescendingOrder);
        // Sorted by length, longest first: PB3 with no end, then PA0's 200, then PC0's 100.
        QCOMPARE((QStringList{cell(0, 0), cell(1, 0), cell(2, 0)}),
                 (QStringList{QStringLiteral("PIN B3"), QStringLiteral("PIN A0"),
                              QStringLiteral("PIN C0")}));
        // The pin filter holds one entry more than the three differing pins.
        QCOMPARE(dock->pins->count(), 4);
        dock->pins->setCurrentIndex(dock->pins->findText(QStringLiteral("PIN A0")));
        // setCurrentIndex does not emit activated, which QComboBox sends only on a user's choice,
        // so the test emits it to apply the filter.
        emit dock->pins->activated(dock->pins->currentIndex());
        QCOMPARE(dock->model.rowCount(), 1);
        dock->list->setCurrentIndex(dock->model.index(0, 1));
        // Enter on the selected row goes to PA0's difference, with the same view at 800 that N
        // gives.
        QTest::keyClick(dock->list, Qt::Key_Return);
        QCOMPARE(c.view.marked(), 1000);
        QCOMPARE(c.w.viewFrom, 800);
        // The pin chosen stays through a new comparison.
        c.view.setTolerance(1);
        QCOMPARE(dock->model.rowCount(), 1);
        QCOMPARE(dock->pins->currentText(), QStringLiteral("PIN A0"));
        // The list action hides and shows the dock.
        c.view.mnuViewCompareList->trigger();
        QVERIFY(!dock->isVisibleTo(&c.w));
        c.view.mnuViewCompareList->trigger();
        QVERIFY(dock->isVisibleTo(&c.w));
        // Closing the comparison hides the dock and unchecks its action.
        c.view.mnuViewCompareClose->trigger();
        QVERIFY(!dock->isVisibleTo(&c.w));
        QVERIFY(!c.view.mnuViewCompareList->isChecked());
    }

    // A reference that cannot be read shows a warning and leaves no comparison open.
    void unreadableReferenceChangesNothing() {
        AppFixture f;
        // missing.in is never written, so reading it fails.
        f.platform.files << f.path(QStringLiteral("missing.in"));
        f.app->compareView().mnuViewCompare->trigger();
        QVERIFY(!f.app->compareView().comparing());
        QCOMPARE(f.platform.boxes.size(), 1);
        QCOMPARE(f.platform.boxes[0].icon, MsgIcon::Warning);
        QVERIFY(f.platform.boxes[0].text.startsWith(QStringLiteral("Impossibile leggere il file")));
    }
};

VELKARO_TEST(CompareViewTest);
#include "test_compareview.moc"
