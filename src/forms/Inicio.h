#pragma once
// The start screen: the first window of the run. Its one answer, for the main window's
// `Arranque`: "S" to go on, "N" to end the program.
#include <QDateTime>
#include <QDialog>
#include <QLocale>

#include <functional>

class QTimer;
namespace Ui {
class TFormInicio;
}

class TFormInicio : public QDialog {
    Q_OBJECT

public:
    // `ahora` gives the date and time of the status bar; the system clock when empty.
    // `locale` writes them out.
    explicit TFormInicio(std::function<QDateTime()> ahora = {}, const QLocale &locale = QLocale(),
                         QWidget *parent = nullptr);
    ~TFormInicio() override;

    Ui::TFormInicio *ui;
    QTimer *Timer02;

    // Puts the screen up as exec() puts it, modal, before anything waits for its answer,
    // and returns once it is on screen: the program shows it first and builds the main
    // window while it is up.
    void muestraAntes();

    void FormActivate();
    void Timer02Timer();
    void BAceptarClick();
    void BCancelarClick();
    void FormClose();

    // " " until the user has answered, then "S" or "N".
    QString respuesta() const { return m_respuesta; }

protected:
    void showEvent(QShowEvent *e) override;
    void done(int resultado) override;

private:
    void responde(const QString &respuesta);

    std::function<QDateTime()> m_ahora;
    QLocale m_locale;
    QString m_respuesta = QStringLiteral(" ");
};
