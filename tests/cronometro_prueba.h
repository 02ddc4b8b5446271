#pragma once
// The main window's monotonic clock, moved by the test alone: the ticks a test gives the
// window come exactly one second apart, as the timer's beat does, however fast the test
// runs, and a test can put a stall of any length between two of them.
#include "forms/Principal.h"

#include <chrono>
#include <functional>
#include <memory>

class CronometroDePrueba {
public:
    // For the window's Entorno; copies of it read the same time.
    std::function<practica::Instante()> fuente() const
    {
        return [t = m_t] { return *t; };
    }

    void avanza(practica::Instante d) { *m_t += d; }

    // `veces` ticks of the window's timer, each one second after the one before.
    void tic(TFormContaPul &ventana, int veces = 1)
    {
        for (int i = 0; i < veces; ++i) {
            avanza(std::chrono::seconds(1));
            ventana.Timer02Timer();
        }
    }

private:
    std::shared_ptr<practica::Instante> m_t = std::make_shared<practica::Instante>(0);
};
