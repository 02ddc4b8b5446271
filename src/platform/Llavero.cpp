/*
 * Serves each password request through a QtKeychain job. The job uses the "zentipo" service, is
 * keyed by account, deletes itself and starts at once. The answer comes through the job's finished
 * signal, connected with `contexto` as receiver, so the callback runs on that object's thread and
 * is dropped if the object is gone. Every callback reports success as an empty error string.
 */
#include "platform/Llavero.h"

#include <qt6keychain/keychain.h>

#include <QObject>

namespace plataforma {

namespace {

const QString kServicio = QStringLiteral("zentipo");

// Never QtKeychain's plain-text fallback: without a store, nothing is written anywhere.
template <typename Trabajo>
Trabajo *trabajo(const QString &cuenta)
{
    auto *t = new Trabajo(kServicio);
    t->setAutoDelete(true);
    t->setInsecureFallback(false);
    t->setKey(cuenta);
    return t;
}

QString error(const QKeychain::Job *t)
{
    // An error with no message still gives a text, so an empty string can only mean success.
    return t->error() == QKeychain::NoError ? QString()
                                            : t->errorString().isEmpty() ? QStringLiteral("error desconocido")
                                                                         : t->errorString();
}

class LlaveroQt : public Llavero {
public:
    void lee(const QString &cuenta, QObject *contexto, Leida alTerminar) override
    {
        auto *t = trabajo<QKeychain::ReadPasswordJob>(cuenta);
        QObject::connect(t, &QKeychain::Job::finished, contexto, [t, alTerminar](QKeychain::Job *) {
            // A missing entry and a failure both give no password; only the failure carries a
            // message.
            if (t->error() == QKeychain::EntryNotFound)
                alTerminar(std::nullopt, QString());
            else if (t->error() != QKeychain::NoError)
                alTerminar(std::nullopt, error(t));
            else
                alTerminar(t->textData(), QString());
        });
        t->start();
    }

    void guarda(const QString &cuenta, const QString &contrasena, QObject *contexto, Hecho alTerminar) override
    {
        auto *t = trabajo<QKeychain::WritePasswordJob>(cuenta);
        t->setTextData(contrasena);
        QObject::connect(t, &QKeychain::Job::finished, contexto,
                         [t, alTerminar](QKeychain::Job *) { alTerminar(error(t)); });
        t->start();
    }

    void borra(const QString &cuenta, QObject *contexto, Hecho alTerminar) override
    {
        auto *t = trabajo<QKeychain::DeletePasswordJob>(cuenta);
        QObject::connect(t, &QKeychain::Job::finished, contexto, [t, alTerminar](QKeychain::Job *) {
            // Deleting an entry that is not there counts as success.
            alTerminar(t->error() == QKeychain::EntryNotFound ? QString() : error(t));
        });
        t->start();
    }
};

} // namespace

std::shared_ptr<Llavero> llaveroDelEscritorio()
{
    return std::make_shared<LlaveroQt>();
}

} // namespace plataforma
