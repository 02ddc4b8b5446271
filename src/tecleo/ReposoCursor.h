#pragma once
// Text cursors stop blinking, lit, after a while with no key, click or input-method text,
// as desktops do: a blinking cursor repaints twice a second and keeps an idle program
// awake. The next key or click brings the blinking back at once.
#include <QObject>
#include <QTimer>

class ReposoCursor : public QObject {
    Q_OBJECT

public:
    // the rest GNOME gives a cursor, ten seconds
    static constexpr int kReposoMs = 10000;

    // Watches every event of the application from now on.
    explicit ReposoCursor(int reposoMs = kReposoMs, QObject *parent = nullptr);
    // Puts the desktop's blinking back if it was resting.
    ~ReposoCursor() override;

    bool enReposo() const { return m_parpadeo > 0; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void reposa();
    void despierta();

    QTimer m_reposo;
    int m_parpadeo = 0; // the desktop's flash time while resting; 0 while blinking
};
