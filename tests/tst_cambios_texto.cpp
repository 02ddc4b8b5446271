// The typing box's change reports, followed edit by edit, must leave the same raw text and
// the same character count as reading the whole box again, whatever the box was asked to
// do: typing, deleting a selection, undo and redo, rich-text pastes with tables, a change
// of format alone, setting or clearing the whole text.
#include "forms/Principal.h"
#include "tecleo/CambiosTexto.h"
#include "ui_Principal.h"

#include "practica/Caracteres.h"
#include "practica/ContadorCaracteres.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace {

// A count kept in step with a box the way the main window keeps its own.
struct Seguidor {
    practica::ContadorCaracteres contador{4}; // small pieces: edits cross their borders
    int enteros = 0;                          // reports that made it start over

    void sigue(QTextEdit &caja)
    {
        QObject::connect(caja.document(), &QTextDocument::contentsChange, &caja,
                         [this, &caja](int posicion, int quitados, int anadidos) {
                             const auto e = cambios::edicionCruda(*caja.document(), contador.largo(),
                                                                  posicion, quitados, anadidos);
                             if (e.entero) {
                                 ++enteros;
                                 contador.asigna(e.anadidos);
                             } else {
                                 contador.cambia(e.posicion, e.quitados, e.anadidos);
                             }
                         });
    }
};

void teclea(QWidget *w, const QString &texto)
{
    for (QChar c : texto) {
        const int tecla = c == u'\r' ? Qt::Key_Return : c == u'\b' ? Qt::Key_Backspace : Qt::Key_A;
        QKeyEvent abajo(QEvent::KeyPress, tecla, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &abajo);
    }
}

} // namespace

class TstCambiosTexto : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    void operacionesAlAzar();
    void informesEnteros();
    void ventanaCuentaAlTeclear();
};

void TstCambiosTexto::operacionesAlAzar()
{
    QTextEdit caja;
    Seguidor s;
    s.sigue(caja);
    QRandomGenerator azar(1234);
    const QStringList trozos = {u"hola"_s, u" "_s, u"\t"_s, u"\n"_s, u"\r"_s, u"é"_s,
                                u"\u00A0"_s, u"\U0001F600"_s, u"\u0001"_s};
    const QStringList html = {
        u"<b>negrita</b> y <i>cursiva</i>"_s,
        u"uno<br>dos<p>tres</p>"_s,
        u"<table><tr><td>a</td><td>b c</td></tr><tr><td>\u00e9</td><td></td></tr></table>fin"_s,
        u"<ul><li>x</li><li>y</li></ul>"_s,
    };
    for (int n = 0; n < 3000; ++n) {
        QTextCursor c = caja.textCursor();
        const int largo = caja.document()->characterCount() - 1;
        const int op = int(azar.bounded(12));
        const int pos = int(azar.bounded(largo + 1));
        c.setPosition(pos);
        // mostly a short selection, now and then one to anywhere
        const int otro = azar.bounded(10) ? std::min(largo, pos + int(azar.bounded(30)))
                                          : int(azar.bounded(largo + 1));
        if (op < 4) {
            caja.setTextCursor(c);
            teclea(&caja, trozos[azar.bounded(int(trozos.size()))].left(1));
        } else if (op == 4) {
            c.insertText(trozos[azar.bounded(int(trozos.size()))].repeated(int(azar.bounded(1, 40))));
        } else if (op == 5) {
            c.setPosition(otro, QTextCursor::KeepAnchor);
            c.removeSelectedText();
        } else if (op == 6) {
            c.insertHtml(html[azar.bounded(int(html.size()))]);
        } else if (op == 7) {
            caja.undo();
        } else if (op == 8) {
            caja.redo();
        } else if (op == 9) {
            c.setPosition(otro, QTextCursor::KeepAnchor);
            QTextCharFormat f;
            f.setFontWeight(azar.bounded(2) ? QFont::Bold : QFont::Normal);
            c.mergeCharFormat(f);
        } else if (op == 10) {
            caja.setTextCursor(c);
            teclea(&caja, u"\b"_s);
        } else if (azar.bounded(8) == 0) {
            if (azar.bounded(2))
                caja.clear();
            else
                caja.setPlainText(u"de nuevo\r\nuna vez"_s);
        }
        const QString crudo = caja.document()->toRawText();
        if (s.contador.texto() != crudo)
            QFAIL(qPrintable(u"operation %1 (%2) left the text out of step"_s.arg(n).arg(op)));
        QCOMPARE(s.contador.cuenta(), practica::cuentaCaracteres(crudo));
    }
}

void TstCambiosTexto::informesEnteros()
{
    // Typing into a long text is followed edit by edit; setting the whole text or clearing
    // it is the one kind of report that makes it start over.
    QTextEdit caja;
    Seguidor s;
    s.sigue(caja);
    caja.setPlainText(QString(5000, u'x'));
    const int alEmpezar = s.enteros;
    caja.moveCursor(QTextCursor::End);
    teclea(&caja, u"abc\rdef\b\b"_s);
    caja.moveCursor(QTextCursor::Start);
    teclea(&caja, u"\r\r zz"_s);
    QCOMPARE(s.enteros, alEmpezar);
    QCOMPARE(s.contador.texto(), caja.document()->toRawText());
    caja.clear();
    QCOMPARE(s.contador.largo(), qsizetype(0));
    QCOMPARE(s.contador.cuenta(), qsizetype(0));
}

void TstCambiosTexto::ventanaCuentaAlTeclear()
{
    TFormContaPul w;
    w.practica.locale = QLocale(QLocale::Spanish, QLocale::Spain);
    QTextEdit *caja = w.ui->REntrada_Texto;
    caja->setPlainText(QString(1498, u'x'));
    QCOMPARE(w.ui->PTotalLetras->text(), u"1.498"_s);
    caja->moveCursor(QTextCursor::End);
    teclea(caja, u" y\rz"_s);
    QCOMPARE(w.ui->PTotalLetras->text(), u"1.500"_s);
    caja->moveCursor(QTextCursor::Start);
    teclea(caja, u"\r"_s); // a line break typed at the start is trimmed
    QCOMPARE(w.ui->PTotalLetras->text(), u"1.500"_s);
    caja->selectAll();
    teclea(caja, u"\b"_s);
    QCOMPARE(w.ui->PTotalLetras->text(), u"0"_s);
}

QTEST_MAIN(TstCambiosTexto)
#include "tst_cambios_texto.moc"
