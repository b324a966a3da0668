#include "compare/CompareView.h"
#include "geometry/Traces.h"
#include "history/EditMenu.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1View.h"
#include "mainwindow/test_view_support.h"
#include "measure/MeasureTool.h"
#include "signal/SignalStore.h"
#include "support/AppFixture.h"
#include "support/TestMain.h"

#include <QAction>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

namespace {

// A document with two visible pins, and a reference that differs on both.
struct Comparing {
    AppFixture f;
    CompareView& view = f.app->compareView();
    Form1& w = f.app->form1();

    Comparing() {
        f.app->openAtStart(f.writeFile(
            QStringLiteral("doc.in"), "PIN PA0 -I 0 0\r\nPIN PA0 -I 1 1200\r\nPIN PA0 -I 0 1500\r\n"
                                      "PIN PC0 -O 0 0\r\nPIN PC0 -O 1 700\r\n"));
        drawAt(w, 600, 400);
        f.platform.files << f.writeFile(
            QStringLiteral("ref.out"),
            "PIN PA0 -I 0 0\r\nPIN PA0 -I 1 1000\r\nPIN PA0 -I 0 1500\r\n"
            "PIN PC0 -O 0 0\r\nPIN PC0 -O 1 600\r\nPIN PB3 -O 1 0\r\n");
        f.platform.boxes.clear();
        view.mnuViewCompare->trigger();
    }
};

} // namespace

class CompareViewTest : public QObject {
    Q_OBJECT
private slots:
    void referenceGivesSummaryAndDifferences() {
        Comparing c;
        QVERIFY(c.view.comparing());
        QCOMPARE(c.f.platform.boxes.size(), 1);
        QCOMPARE(c.f.platform.boxes[0].text,
                 QStringLiteral("3 pin diversi, 3 differenze, la prima a 0 su PIN B3\r"
                                "Presenti in un solo file: PIN B3"));
        QCOMPARE(c.f.platform.boxes[0].icon, MsgIcon::Information);
        QCOMPARE(c.view.differences(),
                 (std::vector<Difference>{
                     {0, 1000, 1200, 1, 0}, {11, 0, EndOfTime, 1, NoValue}, {16, 600, 700, 1, 0}}));
        QVERIFY(c.view.mnuViewCompareNext->isEnabled());
        QVERIFY(c.view.mnuViewCompareClose->isEnabled());
    }

    // n and Shift+N walk the differences in time order, moving the window to one outside it.
    void keysWalkTheDifferences() {
        Comparing c;
        c.w.HScroll1->setValue(1);
        QCOMPARE(c.w.viewFrom, 100);
        const auto press = [&c](Qt::KeyboardModifiers mods) {
            QTest::keyClick(&c.w, Qt::Key_N, mods);
        };
        press(Qt::NoModifier);
        QCOMPARE(c.view.marked(), 600);
        // The measuring cursor A follows the difference stepped to.
        QCOMPARE(c.f.app->measure().cursors.a(), std::optional<int32_t>(600));
        press(Qt::NoModifier);
        QCOMPARE(c.view.marked(), 1000);
        press(Qt::NoModifier);
        QCOMPARE(c.f.platform.beeps, 1);
        QCOMPARE(c.view.marked(), 1000);
        press(Qt::ShiftModifier);
        QCOMPARE(c.view.marked(), 600);
        press(Qt::ShiftModifier);
        QCOMPARE(c.view.marked(), 0);
        QCOMPARE(c.w.viewFrom, 0);
        QCOMPARE(c.w.viewTo, 10000);
    }

    void toleranceAndStoreChangesRecompare() {
        Comparing c;
        c.view.askTolerance = [](int32_t current) {
            return current == 0 ? std::optional<int32_t>(200) : std::nullopt;
        };
        c.view.mnuViewCompareTolerance->trigger();
        QCOMPARE(c.view.tolerance(), 200);
        // PA0 lags 200 and PC0 100: only the pin missing from the document is left.
        QCOMPARE(c.view.differences().size(), size_t(1));
        {
            StoreCommand command(c.f.app->store(), QStringLiteral("prova"), 11);
            c.f.app->store().pin(11) = {1, Output};
            c.f.app->store().points[1][3][0] = {1, 0};
        }
        QTRY_COMPARE(c.view.differences().size(), size_t(0));
        c.f.app->editMenu().mnuEditUndo_Click();
        QTRY_COMPARE(c.view.differences().size(), size_t(1));
    }

    // The layer shades a difference on its row and marks it on the ruler; closing clears it.
    void layerShowsDifferences() {
        Comparing c;
        const ViewGeometry g = viewGeometryOf(c.w);
        QImage image(c.w.surface->size(), QImage::Format_ARGB32);
        const auto paint = [&] {
            image.fill(Qt::white);
            QPainter painter(&image);
            c.view.paintLayer(painter);
        };
        paint();
        const int x = int(xOfTime(g, 650));
        QCOMPARE(image.pixelColor(x, g.rulerY - 4), CompareView::MarkColour);
        const QColor shade = image.pixelColor(x, labelTop(g.rulerY, 2) + 8);
        QVERIFY2(shade.red() == 255 && shade.green() < 255, qPrintable(shade.name()));
        QCOMPARE(image.pixelColor(int(xOfTime(g, 5000)), labelTop(g.rulerY, 1) + 8),
                 QColor(Qt::white));

        c.view.mnuViewCompareClose->trigger();
        QVERIFY(!c.view.comparing());
        QVERIFY(!c.view.mnuViewCompareNext->isEnabled());
        paint();
        QCOMPARE(image.pixelColor(x, g.rulerY - 4), QColor(Qt::white));
        QTest::keyClick(&c.w, Qt::Key_N);
        QCOMPARE(c.view.marked(), -1);
    }

    void unreadableReferenceChangesNothing() {
        AppFixture f;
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
