// The first-player announcement: a small modal window over the game window that shows
// Module1::CoinFlipMessage and goes away on a click or by itself after five seconds.
#pragma once

#include <QDialog>

class QLabel;
class QTimer;

class frmCoinFlip : public QDialog {
    Q_OBJECT
public:
    // Shows the announcement modally (over the game window when one is open) and returns
    // once it has closed.
    static void ShowModal();

    explicit frmCoinFlip(QWidget *parent = nullptr);

    QLabel *StaticText1 = nullptr;
    // Closes the window five seconds after it opened.
    QTimer *Timer3 = nullptr;

    void Timer3_Action();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
