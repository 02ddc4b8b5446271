#pragma once
// Keys as the engine's tests write them: by their plain engraving, the Shifts as Mi and Md,
// the rest by a short name.
#include "practica/Teclado.h"

#include <QString>

inline QString nombreTecla(practica::teclado::Tecla t)
{
    using practica::teclado::Tecla;
    switch (t) {
    case Tecla::MayusIzquierda: return QStringLiteral("Mi");
    case Tecla::MayusDerecha: return QStringLiteral("Md");
    case Tecla::AltGr: return QStringLiteral("AltGr");
    case Tecla::Espacio: return QStringLiteral("Espacio");
    case Tecla::Intro: return QStringLiteral("Intro");
    case Tecla::Tabulador: return QStringLiteral("Tab");
    case Tecla::Retroceso: return QStringLiteral("Retroceso");
    default: return QString(QChar(practica::teclado::info(t).normal));
    }
}

// The key a test names; Ninguna for no key.
inline practica::teclado::Tecla teclaDeNombre(const QString &n)
{
    using practica::teclado::Tecla;
    for (int i = 0; i < practica::teclado::kTeclas; ++i) {
        if (nombreTecla(Tecla(i)) == n)
            return Tecla(i);
    }
    return Tecla::Ninguna;
}
