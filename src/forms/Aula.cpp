/*
 * Keeps the class connection's settings under the "aula/" group of QSettings and edits them in a
 * modal dialog. carga fills in defaults for missing keys and guarda writes the text fields
 * trimmed; neither touches the password, and cuentaLlavero names it in the store. The dialog
 * starts from the settings in force and greys its fields while the class is off. It tries a
 * connection on a HiloAula of its own and accepts only when an active class has complete settings;
 * ajustes() then reads back what the user left.
 */
#include "forms/Aula.h"

#include "ui_Aula.h"

#include "accesibilidad/Interfaces.h"
#include "aspecto/Estilo.h"
#include "diario/HiloAula.h"

#include <QSettings>

namespace {

constexpr int kAncho = 470;
constexpr int kAlto = 428;

const QString kGrupo = QStringLiteral("aula/");

struct Prueba {
    bool bien = false;
    QString texto;
};

} // namespace

AjustesAula AjustesAula::carga(QSettings &s)
{
    AjustesAula a;
    a.activa = s.value(kGrupo + QStringLiteral("activa"), false).toBool();
    diario::ConexionAula &c = a.conexion;
    c.servidor = s.value(kGrupo + QStringLiteral("servidor")).toString();
    // 5432 is PostgreSQL's usual port.
    c.puerto = s.value(kGrupo + QStringLiteral("puerto"), 5432).toInt();
    c.base = s.value(kGrupo + QStringLiteral("base")).toString();
    c.usuario = s.value(kGrupo + QStringLiteral("usuario")).toString();
    // With no stored choice, the connection is encrypted unless the stored server is this machine.
    c.cifrada = s.value(kGrupo + QStringLiteral("cifrada"), !diario::ConexionAula::esEstaMaquina(c.servidor)).toBool();
    a.recordar = s.value(kGrupo + QStringLiteral("recordar"), true).toBool();
    return a;
}

void AjustesAula::guarda(QSettings &s) const
{
    s.setValue(kGrupo + QStringLiteral("activa"), activa);
    s.setValue(kGrupo + QStringLiteral("servidor"), conexion.servidor.trimmed());
    s.setValue(kGrupo + QStringLiteral("puerto"), conexion.puerto);
    s.setValue(kGrupo + QStringLiteral("base"), conexion.base.trimmed());
    s.setValue(kGrupo + QStringLiteral("usuario"), conexion.usuario.trimmed());
    s.setValue(kGrupo + QStringLiteral("cifrada"), conexion.cifrada);
    s.setValue(kGrupo + QStringLiteral("recordar"), recordar);
}

QString AjustesAula::cuentaLlavero() const
{
    // An empty server is written as localhost: user alu, no server, port 5432 and base clase give
    // alu@localhost:5432/clase.
    const QString servidor = conexion.servidor.trimmed().isEmpty() ? QStringLiteral("localhost")
                                                                   : conexion.servidor.trimmed();
    // The first arg fills %1 and %2, the next fills %3 with the port, and the last fills %4.
    return QStringLiteral("%1@%2:%3/%4").arg(conexion.usuario.trimmed(), servidor).arg(conexion.puerto)
        .arg(conexion.base.trimmed());
}

TFormAula::TFormAula(const AjustesAula &actuales, QWidget *parent)
    : QDialog(parent), ui(new Ui::TFormAula)
{
    accesible::instala(); // before the first of our controls is built
    ui->setupUi(this);
    estilo::aplicaTamanosPixel(this);
    estilo::preparaVentana(this, kAncho, kAlto, false);
    setModal(true);

    ui->CActiva->setChecked(actuales.activa);
    ui->EServidor->setText(actuales.conexion.servidor);
    ui->SPuerto->setValue(actuales.conexion.puerto);
    ui->EBase->setText(actuales.conexion.base);
    ui->EUsuario->setText(actuales.conexion.usuario);
    ui->EContrasena->setText(actuales.conexion.contrasena);
    ui->CRecordar->setChecked(actuales.recordar);
    ui->CCifrada->setChecked(actuales.conexion.cifrada);
    // A configured server keeps the choice made for it.
    m_cifradaTocada = !actuales.conexion.base.isEmpty();
    // Sets the fields' enabled state for the loaded activa before the box is connected.
    habilita();

    connect(ui->CActiva, &QCheckBox::toggled, this, &TFormAula::habilita);
    // textEdited fires only on the user's typing, so filling the field above does not change the
    // box.
    connect(ui->EServidor, &QLineEdit::textEdited, this, &TFormAula::servidorCambiado);
    // Unlike toggled, clicked fires only for the user, so the setChecked in servidorCambiado never
    // counts as the user's choice.
    connect(ui->CCifrada, &QCheckBox::clicked, this, [this] { m_cifradaTocada = true; });
    for (QPushButton *b : {static_cast<QPushButton *>(ui->BProbar), static_cast<QPushButton *>(ui->BAcepta),
                           static_cast<QPushButton *>(ui->BCancela)}) {
        b->setFocusPolicy(Qt::StrongFocus);
        b->setAutoDefault(true);
    }
    ui->BAcepta->setDefault(true);
    connect(ui->BProbar, &QPushButton::clicked, this, &TFormAula::BProbarClick);
    connect(ui->BAcepta, &QPushButton::clicked, this, &TFormAula::BAceptaClick);
    connect(ui->BCancela, &QPushButton::clicked, this, &TFormAula::BCancelaClick);
    estilo::centraEnPantalla(this);
}

TFormAula::~TFormAula()
{
    // Done before ui goes: destroying the HiloAula waits for a test in flight, whose answer writes
    // to ui, and drops an answer not yet delivered.
    m_prueba.reset();
    delete ui;
}

AjustesAula TFormAula::ajustes() const
{
    AjustesAula a;
    a.activa = ui->CActiva->isChecked();
    a.conexion.servidor = ui->EServidor->text().trimmed();
    a.conexion.puerto = ui->SPuerto->value();
    a.conexion.base = ui->EBase->text().trimmed();
    a.conexion.usuario = ui->EUsuario->text().trimmed();
    a.conexion.contrasena = ui->EContrasena->text();
    a.conexion.cifrada = ui->CCifrada->isChecked();
    a.recordar = ui->CRecordar->isChecked();
    return a;
}

void TFormAula::servidorCambiado()
{
    // Encrypted unless the server is this machine, until the user says otherwise.
    if (!m_cifradaTocada)
        ui->CCifrada->setChecked(!diario::ConexionAula::esEstaMaquina(ui->EServidor->text()));
}

void TFormAula::habilita()
{
    const bool activa = ui->CActiva->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{ui->EServidor, ui->SPuerto, ui->EBase, ui->EUsuario,
                                                       ui->EContrasena, ui->CRecordar, ui->CCifrada, ui->BProbar})
        w->setEnabled(activa);
}

void TFormAula::BProbarClick()
{
    const AjustesAula a = ajustes();
    ui->LEstado->setText(QStringLiteral("Probando la conexión con el servidor…"));
    // Kept off until the answer arrives, so a click cannot start a second test while one runs.
    ui->BProbar->setEnabled(false);
    // A connection of its own for each try: the values may have changed since the last.
    m_prueba = std::make_unique<diario::HiloAula>(a.conexion);
    m_prueba->pide<Prueba>(
        [](diario::EnlaceAula &enlace) {
            // Not open: the link's message says why.
            if (!enlace.abierto())
                return Prueba{false, enlace.mensaje()};
            if (enlace.rol() == diario::Rol::Profesor)
                return Prueba{true, QStringLiteral("Conexión correcta, como profesor: el aula está preparada "
                                                   "en el servidor.")};
            return Prueba{true, QStringLiteral("Conexión correcta, como alumno.")};
        },
        [this](const Prueba &p) {
            ui->LEstado->setText(p.texto);
            // Enabled again only if the class is still on, since the box may have been cleared
            // meanwhile.
            ui->BProbar->setEnabled(ui->CActiva->isChecked());
            emit probada();
        });
}

void TFormAula::BAceptaClick()
{
    const AjustesAula a = ajustes();
    // A class switched off is accepted whatever its fields hold.
    if (a.activa && !a.conexion.completa()) {
        ui->LEstado->setText(QStringLiteral("Falta la base de datos o el usuario del aula."));
        (a.conexion.base.isEmpty() ? ui->EBase : ui->EUsuario)->setFocus();
        return;
    }
    accept();
}

void TFormAula::BCancelaClick()
{
    reject();
}
