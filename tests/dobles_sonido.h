#pragma once
// Sound doubles: a tone output that writes down each note and rest instead of sounding
// it, and I/O ports that write down each access to the PC speaker's ports. Neither waits
// unless the test hands it a wait.
#include "platform/AltavozPC.h"
#include "platform/SalidaTonos.h"

#include <QStringList>

// Notes as "196/650", rests as "rest 100", a tune's bounds as "[" and "]".
struct GrabadoraTonos final : plataforma::SalidaTonos {
    QStringList registro;
    plataforma::Espera espera;

    void empiezaMelodia() override { registro << QStringLiteral("["); }
    void terminaMelodia() override { registro << QStringLiteral("]"); }
    void tono(quint16 frecuencia, qint32 ms) override
    {
        registro << QStringLiteral("%1/%2").arg(frecuencia).arg(ms);
        espera_(ms);
    }
    void silencio(qint32 ms) override
    {
        registro << QStringLiteral("rest %1").arg(ms);
        espera_(ms);
    }

    // The notes of the tunes recorded, without their bounds, as the tables write them.
    QString notas() const
    {
        QStringList n = registro;
        n.removeAll(QStringLiteral("["));
        n.removeAll(QStringLiteral("]"));
        return n.join(QStringLiteral(", "));
    }

private:
    void espera_(qint32 ms)
    {
        // a copy: the test may hand in another wait while this one runs
        if (const plataforma::Espera e = espera)
            e(ms);
    }
};

// Accesses as "in 61", "out 43 b6" (hexadecimal), waits as "wait 100". Port 0x61 keeps
// what is written to it, as the speaker's control latch does.
struct PuertosGrabados final : plataforma::PuertosES {
    QStringList registro;
    quint8 control = 0;

    quint8 lee(quint16 puerto) override
    {
        registro << QStringLiteral("in %1").arg(puerto, 0, 16);
        return puerto == 0x61 ? control : 0;
    }
    void escribe(quint16 puerto, quint8 valor) override
    {
        registro << QStringLiteral("out %1 %2").arg(puerto, 0, 16).arg(valor, 2, 16, QLatin1Char('0'));
        if (puerto == 0x61)
            control = valor;
    }
    plataforma::Espera espera()
    {
        return [this](qint32 ms) { registro << QStringLiteral("wait %1").arg(ms); };
    }
};
