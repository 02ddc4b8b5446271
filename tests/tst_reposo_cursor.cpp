// The text cursor rests, lit, after a while with no input, and blinks again at the next
// key, click or input-method text. Short times stand in for the desktop's (a blink every
// 20 ms, a rest after 150 ms) so the test waits a few tenths of a second at most.
#include "tecleo/ReposoCursor.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QStyleHints>
#include <QTextEdit>
#include <QtTest>

#include <functional>

namespace {

constexpr int kParpadeo = 40;
constexpr int kReposo = 150;

struct Pinturas : QObject {
    int n = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        n += e->type() == QEvent::Paint;
        return false;
    }
};

// Whether the cursor is drawn, read from the box's own rendering.
bool cursorEncendido(QTextEdit &caja)
{
    const QImage imagen = caja.viewport()->grab().toImage();
    const QRect r = caja.cursorRect().adjusted(0, 0, 1, 0);
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (imagen.rect().contains(x, y) && qGray(imagen.pixel(x, y)) < 128)
                return true;
    return false;
}

} // namespace

class TstReposoCursor : public QObject {
    Q_OBJECT

private slots:
    void init() { QGuiApplication::styleHints()->setCursorFlashTime(kParpadeo); }

    // After the rest: no more repaints, the desktop's blink time kept; the next input
    // brings back exactly that time and the blinking, and a new rest follows.
    void despiertaCon_data()
    {
        QTest::addColumn<std::function<void(QTextEdit &)>>("entrada");
        QTest::newRow("key") << std::function<void(QTextEdit &)>(
            [](QTextEdit &c) { QTest::keyClick(&c, Qt::Key_A); });
        QTest::newRow("click") << std::function<void(QTextEdit &)>(
            [](QTextEdit &c) { QTest::mouseClick(c.viewport(), Qt::LeftButton); });
        QTest::newRow("input method") << std::function<void(QTextEdit &)>([](QTextEdit &c) {
            QInputMethodEvent e;
            e.setCommitString(QStringLiteral("á"));
            QApplication::sendEvent(&c, &e);
        });
    }
    void despiertaCon()
    {
        QFETCH(std::function<void(QTextEdit &)>, entrada);
        QTextEdit caja;
        caja.show();
        caja.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&caja));
        caja.setFocus();
        Pinturas pinturas;
        caja.viewport()->installEventFilter(&pinturas);
        ReposoCursor reposo(kReposo);

        QTRY_VERIFY(pinturas.n >= 2); // blinking
        QTRY_VERIFY(reposo.enReposo());
        QCOMPARE(QApplication::cursorFlashTime(), 0);
        QTest::qWait(kParpadeo); // the repaint that leaves the cursor lit
        pinturas.n = 0;
        QTest::qWait(3 * kParpadeo);
        QCOMPARE(pinturas.n, 0);
        QVERIFY(cursorEncendido(caja));

        entrada(caja);
        QVERIFY(!reposo.enReposo());
        QCOMPARE(QApplication::cursorFlashTime(), kParpadeo);
        pinturas.n = 0;
        QTRY_VERIFY(pinturas.n >= 2);
        QTRY_VERIFY(reposo.enReposo());
    }

    // Input keeps putting the rest off; a program that ends while the cursor rests leaves
    // the desktop's blink time as it found it.
    void entradaLoAplaza()
    {
        QTextEdit caja;
        caja.show();
        caja.setFocus();
        {
            ReposoCursor reposo(kReposo);
            for (int i = 0; i < 6; ++i) {
                QTest::qWait(kReposo / 2);
                QTest::keyClick(&caja, Qt::Key_B);
                QVERIFY(!reposo.enReposo());
            }
            QTRY_VERIFY(reposo.enReposo());
        }
        QCOMPARE(QApplication::cursorFlashTime(), kParpadeo);
    }

    // A desktop that does not blink its cursor has nothing to rest.
    void sinParpadeo()
    {
        QGuiApplication::styleHints()->setCursorFlashTime(0);
        ReposoCursor reposo(10);
        QTest::qWait(50);
        QVERIFY(!reposo.enReposo());
        QCOMPARE(QApplication::cursorFlashTime(), 0);
    }
};

QTEST_MAIN(TstReposoCursor)
#include "tst_reposo_cursor.moc"
