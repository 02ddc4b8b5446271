#pragma once
// What a screen reader is told as displays change, and which labels speak as one value:
// several labels that show one value together (a clock's hours, colon, minutes…, a
// sentence of the summary) read as that one value. Controls announce through here; the
// interfaces that tell a reader what each control is sit above them (accesibilidad/).
#include <QList>
#include <QString>

#include <functional>

class QAccessibleEvent;
class QLabel;
class QWidget;

namespace accesible {

// `partes` read as one value, their texts joined by `separador`, spoken by the first of
// them (or by `portavoz` when given, a container of the parts); the others leave the
// accessibility tree. The value's accessible description is `descripcion`, if any.
void uneComoValor(const QList<QLabel *> &partes, const QString &separador, const QString &descripcion = {},
                  QWidget *portavoz = nullptr);

// True for the label (or container) that speaks for a joined value.
bool hablaPorGrupo(const QWidget *w);

// The value a joined group speaks as, now.
QString valorUnido(const QWidget *portavoz);

// Tells a screen reader that a display changed. A joined value whose last part ticks by
// (a clock's seconds) is announced only when one of the others changes: once a minute,
// never every second; its name is always current for a reader that asks.
void anunciaCambio(QWidget *display);

// Sets a display's text and, when it changed, tells a screen reader (anunciaCambio).
void ponTexto(QLabel *display, const QString &texto);

// True for a label that a joined value speaks for: it is no node of its own.
bool oculto(const QWidget *w);

// Hands an event to the screen reader, when one listens (or to a test's listener); the
// event is not even made when nobody does, as `cuando` builds it only then.
void envia(const std::function<void(const std::function<void(QAccessibleEvent &)> &)> &cuando);

// Where announcements go instead of the screen reader: a test listens here, since Qt's
// accessibility is off without a desktop bus. An empty listener gives them back.
using Oyente = std::function<void(QAccessibleEvent &)>;
void escuchaAnuncios(Oyente oyente);

} // namespace accesible
