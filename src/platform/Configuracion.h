#pragma once
// The program's settings file, ~/.config/zentipo/zentipo.conf on Linux. Named explicitly:
// with no organisation name Qt would file it under "Unknown Organization".
#include <QSettings>

#include <memory>

namespace plataforma {

inline std::unique_ptr<QSettings> configuracion()
{
    return std::make_unique<QSettings>(QStringLiteral("zentipo"), QStringLiteral("zentipo"));
}

} // namespace plataforma
