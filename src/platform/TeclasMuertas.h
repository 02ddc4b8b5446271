#pragma once
// Dead keys as they go down. On X the compose input method takes a dead key before any
// widget sees a key event of it (only the accented letter arrives, as input-method text),
// so they are caught here from the window system's own events; where a platform hands
// them to the widgets as key presses, nothing is caught here and the widget has them.
#include <QAbstractNativeEventFilter>

#include <functional>

namespace plataforma {

class TeclasMuertas : public QAbstractNativeEventFilter {
public:
    // `aviso` gets Qt's key of each dead key pressed (Qt::Key_Dead_Acute …) while this
    // object lives.
    explicit TeclasMuertas(std::function<void(int)> aviso);
    ~TeclasMuertas() override;
    TeclasMuertas(const TeclasMuertas &) = delete;
    TeclasMuertas &operator=(const TeclasMuertas &) = delete;

    bool nativeEventFilter(const QByteArray &tipo, void *mensaje, qintptr *resultado) override;

private:
    std::function<void(int)> m_aviso;
};

} // namespace plataforma
