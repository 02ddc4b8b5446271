#pragma once
// A lock-key source whose answers the test sets; it counts how often it was asked.
#include "TeclasBloqueo.h"

struct BloqueosDePrueba final : plataforma::EstadoBloqueos {
    plataforma::Bloqueo mayus = plataforma::Bloqueo::Desconocido;
    plataforma::Bloqueo num = plataforma::Bloqueo::Desconocido;
    int lecturas = 0;

    plataforma::Bloqueo mayusculas() override
    {
        ++lecturas;
        return mayus;
    }
    plataforma::Bloqueo numerico() override { return num; }
};
