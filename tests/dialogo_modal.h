#pragma once
// Acting on a modal dialog from a test: the dialog's exec() blocks the test until it closes.
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <type_traits>

// Runs `accion` on the first visible modal dialog of type T as soon as it is up, whatever
// else is open below it, and closes that dialog afterwards if the action left it open, so
// that a failed check cannot leave the test waiting on it.
template <typename T = QDialog>
void alAbrirse(std::function<void(std::type_identity_t<T> *)> accion)
{
    auto *espera = new QTimer;
    espera->setInterval(5);
    QObject::connect(espera, &QTimer::timeout, [espera, accion] {
        auto *dialogo = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialogo || !dialogo->isVisible())
            return;
        espera->stop();
        espera->deleteLater();
        QPointer<T> guarda(dialogo);
        accion(dialogo);
        if (guarda && guarda->isVisible())
            guarda->reject();
    });
    espera->start();
}
