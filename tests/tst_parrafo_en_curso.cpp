// A typing box, whose paragraph in progress keeps its layout and whose font skips shaping
// where it changes nothing, must be, to the user and to a screen reader, the very box it was
// without either: the same text and formats, the same lines, cursor, selection and picture,
// the same undo history and the same accessible text, whatever was done to it. Each case
// does the same to a plain box and to a typing box and compares them.
#include "tecleo/LetraSinForma.h"
#include "tecleo/ParrafoEnCurso.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using Operacion = std::function<void(QTextEdit &)>;

// One paragraph of our own words, never an Enter: what a practice typed without one leaves.
QString unParrafo(qsizetype caracteres)
{
    static const QString palabras[] = {u"la"_s, u"tecla"_s, u"acentuó"_s, u"muñeca,"_s,
                                       u"ágil"_s, u"pulsación"_s, u"y"_s, u"escribe."_s};
    QString t;
    t.reserve(caracteres + 16);
    for (unsigned i = 0; t.size() < caracteres; ++i) {
        t += palabras[i % std::size(palabras)];
        t += u' ';
    }
    t.truncate(caracteres);
    return t;
}

// The main window's box as the form makes it.
void comoLaDeLaVentana(QTextEdit &caja)
{
    QFont letra(u"Courier New"_s);
    letra.setPixelSize(15);
    caja.setFont(letra);
    caja.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    caja.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    caja.setTabChangesFocus(false);
    caja.setAcceptRichText(true);
    caja.setFixedSize(766, 246);
}

QString textoAccesible(QTextEdit &caja)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&caja);
    if (!iface || !iface->textInterface())
        return u"(sin interfaz de texto)"_s;
    QAccessibleTextInterface *texto = iface->textInterface();
    return texto->text(0, texto->characterCount());
}

QImage pinta(QTextEdit &caja)
{
    caja.setFocus();
    QCoreApplication::processEvents();
    return caja.grab().toImage();
}

void teclas(QTextEdit &caja, const QString &texto)
{
    for (QChar c : texto) {
        if (c == u'\r')
            QTest::keyClick(&caja, Qt::Key_Return);
        else if (c == u'\t')
            QTest::keyClick(&caja, Qt::Key_Tab);
        else if (c == u'\b')
            QTest::keyClick(&caja, Qt::Key_Backspace);
        else
            QTest::sendKeyEvent(QTest::Click, &caja, Qt::Key_A, QString(c), Qt::NoModifier);
    }
}

void imeCompone(QTextEdit &caja, const QString &preedicion)
{
    QInputMethodEvent e(preedicion, {});
    QApplication::sendEvent(&caja, &e);
}

void imeConfirma(QTextEdit &caja, const QString &texto)
{
    QInputMethodEvent e;
    e.setCommitString(texto);
    QApplication::sendEvent(&caja, &e);
}

void mueve(QTextEdit &caja, int posicion, QTextCursor::MoveMode modo = QTextCursor::MoveAnchor)
{
    QTextCursor c = caja.textCursor();
    c.setPosition(posicion, modo);
    caja.setTextCursor(c);
}

} // namespace

Q_DECLARE_METATYPE(Operacion)

class TstParrafoEnCurso : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void igualQueSinConservar_data();
    void igualQueSinConservar();
    void conservaSoloElParrafoDelCursor();
    void sinFormaSoloDondeSobra_data();
    void sinFormaSoloDondeSobra();

private:
    void compara(QTextEdit &plana, QTextEdit &conservada);
};

void TstParrafoEnCurso::initTestCase()
{
    // a steady cursor: both boxes are pictured with it drawn
    QApplication::setCursorFlashTime(0);
}

void TstParrafoEnCurso::compara(QTextEdit &plana, QTextEdit &conservada)
{
    QTextDocument &a = *plana.document();
    QTextDocument &b = *conservada.document();
    QCOMPARE(b.toRawText(), a.toRawText());
    QCOMPARE(b.toHtml(), a.toHtml());
    QCOMPARE(conservada.textCursor().position(), plana.textCursor().position());
    QCOMPARE(conservada.textCursor().anchor(), plana.textCursor().anchor());
    QCOMPARE(conservada.cursorRect(), plana.cursorRect());
    QCOMPARE(b.size(), a.size());
    QCOMPARE(conservada.verticalScrollBar()->value(), plana.verticalScrollBar()->value());
    QCOMPARE(b.isUndoAvailable(), a.isUndoAvailable());
    QCOMPARE(b.isRedoAvailable(), a.isRedoAvailable());
    QCOMPARE(b.availableUndoSteps(), a.availableUndoSteps());
    QCOMPARE(b.blockCount(), a.blockCount());
    for (QTextBlock x = a.begin(), y = b.begin(); x.isValid(); x = x.next(), y = y.next()) {
        const QTextLayout *lx = x.layout();
        const QTextLayout *ly = y.layout();
        QCOMPARE(ly->lineCount(), lx->lineCount());
        QCOMPARE(ly->position(), lx->position());
        for (int i = 0; i < lx->lineCount(); ++i) {
            const QTextLine p = lx->lineAt(i);
            const QTextLine q = ly->lineAt(i);
            QCOMPARE(q.textStart(), p.textStart());
            QCOMPARE(q.textLength(), p.textLength());
            QCOMPARE(q.y(), p.y());
            QCOMPARE(q.height(), p.height());
            QCOMPARE(q.naturalTextWidth(), p.naturalTextWidth());
        }
    }
    QCOMPARE(textoAccesible(conservada), textoAccesible(plana));
    // last, as it moves the focus: what the user sees, cursor and selection included
    QCOMPARE(pinta(conservada), pinta(plana));
}

void TstParrafoEnCurso::igualQueSinConservar_data()
{
    QTest::addColumn<Operacion>("operacion");
    const QString largo = unParrafo(50000);

    QTest::newRow("tecleo y borrado en medio de un párrafo largo") << Operacion([=](QTextEdit &c) {
        c.setPlainText(largo);
        mueve(c, 25000);
        teclas(c, u"hola mundo \b\b\b\tsi"_s);
        QTest::keyClick(&c, Qt::Key_Delete);
        QTest::keyClick(&c, Qt::Key_Delete);
        // the first word of a line shortened until it fits on the line above
        mueve(c, c.document()->firstBlock().layout()->lineAt(3).textStart() + 1);
        teclas(c, u"\b\b\b\b"_s);
    });
    QTest::newRow("deshacer y rehacer") << Operacion([=](QTextEdit &c) {
        c.setPlainText(largo);
        c.moveCursor(QTextCursor::End);
        teclas(c, u"uno dos\b tres"_s);
        mueve(c, 100);
        teclas(c, u"cien"_s);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(&c, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(&c, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    });
    QTest::newRow("selección sobre las líneas editadas") << Operacion([=](QTextEdit &c) {
        c.setPlainText(largo);
        mueve(c, 30000);
        teclas(c, u"abc"_s);
        for (int i = 0; i < 2; ++i)
            QTest::keyClick(&c, Qt::Key_Up, Qt::ShiftModifier);
        teclas(c, u"n"_s); // typed over the selection
        for (int i = 0; i < 150; ++i)
            QTest::keyClick(&c, Qt::Key_Left, Qt::ShiftModifier);
    });
    QTest::newRow("cambio de formato en el párrafo") << Operacion([=](QTextEdit &c) {
        c.setPlainText(largo);
        mueve(c, 40000);
        mueve(c, 40300, QTextCursor::KeepAnchor);
        QTextCharFormat grande;
        grande.setFontPointSize(22);
        grande.setFontWeight(QFont::Bold);
        grande.setFontUnderline(true);
        c.mergeCurrentCharFormat(grande);
        c.moveCursor(QTextCursor::End);
        QTextCharFormat cursiva;
        cursiva.setFontItalic(true);
        c.mergeCurrentCharFormat(cursiva);
        teclas(c, u"fin de la práctica"_s);
    });
    QTest::newRow("pegado de 1 MB en un párrafo") << Operacion([](QTextEdit &c) {
        QGuiApplication::clipboard()->setText(unParrafo(1000000));
        c.paste();
        teclas(c, u"ya "_s);
    });
    QTest::newRow("método de entrada: confirmado") << Operacion([=](QTextEdit &c) {
        c.setPlainText(largo);
        c.moveCursor(QTextCursor::End);
        imeCompone(c, u"´"_s);
        imeConfirma(c, u"á"_s);
        imeConfirma(c, u"ñandú"_s);
    });
    QTest::newRow("método de entrada: a medio componer") << Operacion([=](QTextEdit &c) {
        c.setPlainText(largo);
        mueve(c, 20000);
        imeCompone(c, u"¨"_s);
    });
    // what needs shaping, typed or pasted into a long paragraph
    QTest::newRow("acentos combinantes pegados") << Operacion([=](QTextEdit &c) {
        c.setPlainText(largo);
        mueve(c, 30000);
        QGuiApplication::clipboard()->setText(u"cafe\u0301 pin\u0303a u\u0308 "_s);
        c.paste();
        teclas(c, u"ñu "_s);
    });
    QTest::newRow("emoji unidos") << Operacion([=](QTextEdit &c) {
        c.setPlainText(largo);
        c.moveCursor(QTextCursor::End);
        imeConfirma(c, u" \U0001F469\u200D\U0001F4BB \U0001F1EA\U0001F1F8 \u2764\uFE0F"_s);
    });
    QTest::newRow("vaciada tras un acento combinante") << Operacion([=](QTextEdit &c) {
        c.setPlainText(u"e\u0301"_s);
        QTest::keyClick(&c, Qt::Key_A, Qt::ControlModifier);
        teclas(c, u"\b"_s);
        c.setPlainText(largo);
        c.moveCursor(QTextCursor::End);
        teclas(c, u" ¿Qué año? ¡Sí! 3 € «ya»"_s);
    });
    QTest::newRow("Enter y Retroceso parten y unen el párrafo") << Operacion([=](QTextEdit &c) {
        c.setPlainText(largo);
        mueve(c, 45000);
        teclas(c, u"\rotro\r"_s);
        QTest::keyClick(&c, Qt::Key_Up);
        teclas(c, u"\b\bx"_s);
    });
}

void TstParrafoEnCurso::igualQueSinConservar()
{
    QFETCH(Operacion, operacion);
    QWidget ventana;
    QHBoxLayout disposicion(&ventana);
    QTextEdit plana;
    QTextEdit conservada;
    disposicion.addWidget(&plana);
    disposicion.addWidget(&conservada);
    comoLaDeLaVentana(plana);
    comoLaDeLaVentana(conservada);
    parrafo::conservaEnCurso(&conservada);
    letra::sinFormaDondeSobra(&conservada);
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));

    operacion(plana);
    operacion(conservada);
    QCoreApplication::processEvents();
    compara(plana, conservada);
}

// Only the paragraph that holds the cursor keeps its layout: the one typed in, and the one
// the cursor moves to, never the ones it left, however Enter and Backspace split and join
// them.
void TstParrafoEnCurso::conservaSoloElParrafoDelCursor()
{
    QTextEdit caja;
    comoLaDeLaVentana(caja);
    parrafo::conservaEnCurso(&caja);
    caja.show();
    QVERIFY(QTest::qWaitForWindowExposed(&caja));
    const auto conservados = [&caja] {
        QList<int> n;
        for (QTextBlock b = caja.document()->begin(); b.isValid(); b = b.next())
            if (b.layout()->cacheEnabled())
                n << b.blockNumber();
        return n;
    };
    QCOMPARE(conservados(), QList<int>{0});

    caja.setPlainText(u"uno\ndos\ntres"_s);
    QCOMPARE(conservados(), QList<int>{caja.textCursor().blockNumber()});
    caja.moveCursor(QTextCursor::End);
    QCOMPARE(conservados(), QList<int>{2});
    teclas(caja, u"\rcuatro"_s);
    QCOMPARE(conservados(), QList<int>{3});
    QTest::keyClick(&caja, Qt::Key_Home);
    teclas(caja, u"\r"_s); // split at the very start of the paragraph
    QCOMPARE(conservados(), QList<int>{4});
    teclas(caja, u"\b\b"_s); // joined twice with the paragraphs above
    QCOMPARE(conservados(), QList<int>{2});
    QTest::keyClick(&caja, Qt::Key_Up);
    QCOMPARE(conservados(), QList<int>{1});
    QTest::keyClick(&caja, Qt::Key_A, Qt::ControlModifier);
    teclas(caja, u"\b"_s);
    QCOMPARE(conservados(), QList<int>{0});
}

// Shaping is skipped only where it changes nothing and costs something: in a fixed-pitch
// font, while the box holds only characters drawn alike either way, once a paragraph is long.
void TstParrafoEnCurso::sinFormaSoloDondeSobra_data()
{
    QTest::addColumn<QString>("familia");
    QTest::addColumn<Operacion>("operacion");
    QTest::addColumn<bool>("sinForma");
    const QString largo = unParrafo(1500);
    QTest::newRow("párrafos cortos") << u"Courier New"_s << Operacion([](QTextEdit &c) {
        teclas(c, u"¿Qué año?\r¡Sí!"_s);
    }) << false;
    QTest::newRow("lo que da el teclado, en un párrafo largo") << u"Courier New"_s << Operacion([=](QTextEdit &c) {
        teclas(c, u"¿Qué año? ¡Sí!\r3 € ç ü «ya» \tº ª · ¬ @ # ~ "_s);
        c.insertPlainText(largo);
    }) << true;
    QTest::newRow("un acento combinante") << u"Courier New"_s << Operacion([=](QTextEdit &c) {
        c.setPlainText(largo);
        imeConfirma(c, u"e\u0301"_s);
    }) << false;
    QTest::newRow("el acento borrado, la caja no vacía") << u"Courier New"_s << Operacion([=](QTextEdit &c) {
        c.setPlainText(largo);
        teclas(c, u"ae\u0301\b\b"_s);
    }) << false;
    QTest::newRow("vaciada del todo") << u"Courier New"_s << Operacion([=](QTextEdit &c) {
        c.setPlainText(largo);
        teclas(c, u"e\u0301"_s);
        c.clear();
        c.setPlainText(largo);
    }) << true;
    QTest::newRow("vaciada, y luego corta") << u"Courier New"_s << Operacion([=](QTextEdit &c) {
        c.setPlainText(largo);
        c.clear();
        teclas(c, u"otra vez"_s);
    }) << false;
    QTest::newRow("otro alfabeto") << u"Courier New"_s << Operacion([=](QTextEdit &c) {
        c.setPlainText(largo);
        teclas(c, u"мир"_s);
    }) << false;
    // its kerning moves pairs such as "AV" and "Te"
    QTest::newRow("letra proporcional") << u"Liberation Sans"_s << Operacion([=](QTextEdit &c) {
        c.setPlainText(largo);
        teclas(c, u"AVE Te"_s);
    }) << false;
}

void TstParrafoEnCurso::sinFormaSoloDondeSobra()
{
    QFETCH(QString, familia);
    QFETCH(Operacion, operacion);
    QFETCH(bool, sinForma);
    QTextEdit caja;
    comoLaDeLaVentana(caja);
    QFont letra(familia);
    letra.setPixelSize(15);
    caja.setFont(letra);
    letra::sinFormaDondeSobra(&caja);
    operacion(caja);
    QCOMPARE(bool(caja.font().styleStrategy() & QFont::PreferNoShaping), sinForma);
    QCOMPARE(caja.font().family(), familia);
    // the box's font chosen later is judged afresh
    QFont otra(u"Liberation Sans"_s);
    caja.setFont(otra);
    QVERIFY(!(caja.font().styleStrategy() & QFont::PreferNoShaping));
}

QTEST_MAIN(TstParrafoEnCurso)
#include "tst_parrafo_en_curso.moc"
