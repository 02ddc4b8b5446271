/*
 * Puts text cursors to rest: each key press, input-method event, mouse press or wheel turn
 * anywhere in the application restarts a one-shot timer, and when it runs out the flash time is
 * saved in m_parpadeo and set to 0; the next such event, or the destructor, sets it back.
 */
#include "tecleo/ReposoCursor.h"

#include <QApplication>
#include <QEvent>
#include <QStyleHints>

ReposoCursor::ReposoCursor(int reposoMs, QObject *parent) : QObject(parent)
{
    m_reposo.setSingleShot(true);
    m_reposo.setInterval(reposoMs);
    connect(&m_reposo, &QTimer::timeout, this, &ReposoCursor::reposa);
    qApp->installEventFilter(this);
    m_reposo.start();
}

ReposoCursor::~ReposoCursor()
{
    // At shutdown the application object may already be destroyed, leaving nothing to remove the
    // filter from.
    if (qApp)
        qApp->removeEventFilter(this);
    if (enReposo())
        QGuiApplication::styleHints()->setCursorFlashTime(m_parpadeo);
}

bool ReposoCursor::eventFilter(QObject *objeto, QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        despierta();
        break;
    default:
        break;
    }
    return QObject::eventFilter(objeto, evento);
}

void ReposoCursor::reposa()
{
    // text boxes follow the flash time as it changes: none stops them blinking, lit
    const int parpadeo = QGuiApplication::styleHints()->cursorFlashTime();
    // A flash time of 0 leaves nothing to save, and resting twice would overwrite the saved time
    // with 0.
    if (parpadeo <= 0 || enReposo())
        return;
    m_parpadeo = parpadeo;
    QGuiApplication::styleHints()->setCursorFlashTime(0);
}

void ReposoCursor::despierta()
{
    if (enReposo()) {
        const int parpadeo = m_parpadeo;
        m_parpadeo = 0;
        QGuiApplication::styleHints()->setCursorFlashTime(parpadeo);
    }
    m_reposo.start();
}
