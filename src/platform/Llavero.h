#pragma once
// The desktop's password store (the Secret Service of GNOME and others, or KWallet),
// through QtKeychain: the classroom's password is kept there, never in Zentipo's own
// settings file. Without a store on the desktop nothing is kept, and the user is told so:
// the password is then asked for each session, or read by libpq from ~/.pgpass.
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace plataforma {

class Llavero {
public:
    virtual ~Llavero() = default;
    // The answers come on `contexto`'s thread, and not at all once it is gone.
    // `contrasena`: none when the store has none for `cuenta`; `error`: empty when the store
    // answered.
    using Leida = std::function<void(std::optional<QString> contrasena, const QString &error)>;
    using Hecho = std::function<void(const QString &error)>;
    virtual void lee(const QString &cuenta, QObject *contexto, Leida alTerminar) = 0;
    virtual void guarda(const QString &cuenta, const QString &contrasena, QObject *contexto, Hecho alTerminar) = 0;
    virtual void borra(const QString &cuenta, QObject *contexto, Hecho alTerminar) = 0;
};

// The desktop's own, under the service name "zentipo".
std::shared_ptr<Llavero> llaveroDelEscritorio();

} // namespace plataforma
