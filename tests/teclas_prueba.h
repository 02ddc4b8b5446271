#pragma once
// Keys and strokes of the keyboard model as the tests write them: a key by its plain
// engraving, the others by a short name (Mi, Md the left and right Shift); a stroke with a
// modifier as "Md+a".
#include "practica/Teclado.h"

#include <QString>

inline QString nombreTecla(practica::teclado::Tecla t)
{
    using practica::teclado::Tecla;
    switch (t) {
    case Tecla::Ninguna: return {};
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

inline QString nombreGolpe(practica::teclado::Golpe g)
{
    return g.con == practica::teclado::Tecla::Ninguna ? nombreTecla(g.tecla)
                                                       : nombreTecla(g.con) + u'+' + nombreTecla(g.tecla);
}
