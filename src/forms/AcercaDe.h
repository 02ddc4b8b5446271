#pragma once
// The about window: name, icon, version and the link to the maker's web page.
#include <QDialog>
#include <QString>

namespace Ui {
class TFormAcercaDe;
}
namespace plataforma {
class AbridorUrl;
}

class TFormAcercaDe : public QDialog {
    Q_OBJECT

public:
    // `abridor` opens the web page; the desktop's browser when null.
    explicit TFormAcercaDe(QWidget *parent = nullptr, plataforma::AbridorUrl *abridor = nullptr);
    ~TFormAcercaDe() override;

    // The address the link opens, the maker's page unless a test says otherwise.
    QString direccion() const { return m_direccion; }
    void setDireccion(const QString &direccion);

    Ui::TFormAcercaDe *ui;

    void FormActivate();
    void InternetClick();
    void BSalirClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    plataforma::AbridorUrl *m_abridor;
    QString m_direccion;
};
