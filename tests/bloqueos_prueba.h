#pragma once
// A lock-key source whose answers the test sets, now and as key events carry them; it
// counts how often it was asked.
#include "platform/TeclasBloqueo.h"

struct BloqueosDePrueba final : plataforma::EstadoBloqueos {
    plataforma::Bloqueo mayus = plataforma::Bloqueo::Desconocido;
    plataforma::Bloqueo num = plataforma::Bloqueo::Desconocido;
    plataforma::Bloqueo delEvento = plataforma::Bloqueo::Desconocido; // what a key event carries
    plataforma::Bloqueo numDelEvento = plataforma::Bloqueo::Desconocido;
    int lecturas = 0;

    plataforma::Bloqueo mayusculas() override
    {
        ++lecturas;
        return mayus;
    }
    plataforma::Bloqueo numerico() override { return num; }
    plataforma::Bloqueo mayusculasDe(const QKeyEvent &) override { return delEvento; }
    plataforma::Bloqueo numericoDe(const QKeyEvent &) override { return numDelEvento; }
};
