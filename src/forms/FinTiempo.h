#pragma once
// The end-of-time notice: opened by the countdown once the practice time has run out and
// the practice is paused. It plays the chosen alarm once and offers the summary.
#include "forms/Resultado.h"

#include <QDialog>

class TBTBeeper;
namespace Ui {
class TFormFinTiempo;
}

class TFormFinTiempo : public QDialog {
    Q_OBJECT

public:
    // `indiceSonido`: the alarm chosen for the practice (0: none). `resumen`: what its
    // summary shows, if the user asks for it.
    explicit TFormFinTiempo(qint32 indiceSonido = 0, std::optional<TFormResultado::Datos> resumen = std::nullopt,
                            QWidget *parent = nullptr);
    ~TFormFinTiempo() override;

    Ui::TFormFinTiempo *ui;
    TBTBeeper *TipoSonido;

    void FormActivate();
    void BVerResumenClick();
    void BAceptarClick();

    // The notice opens under the hands of someone typing: for its first second it takes
    // no key, so that it is not dismissed unseen. Then Tab, Enter, Space and Escape
    // (which leaves, as "Salir" does) work as in any dialog.
    static constexpr int kTeclasDormidasMs = 1000;
    bool teclasDormidas() const { return m_teclasDormidas; }
    void despiertaTeclas();

protected:
    void showEvent(QShowEvent *evento) override;
    void paintEvent(QPaintEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void tocaAlarma();

    qint32 m_indiceSonido;
    std::optional<TFormResultado::Datos> m_resumen;
    bool m_alarmaPendiente = false; // opened, but not yet drawn
    bool m_teclasDormidas = false;
};
