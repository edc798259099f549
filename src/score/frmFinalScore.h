// The final-score window of a called game: opening it pays the final bonuses and shows
// each player's cash; its Close button closes the finished game's window (which brings
// the set-up window back) and then itself. It is a top-level window of its own, never a
// child of the game window, and one is made for every game that ends.
#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class Window1;

class frmFinalScore : public QWidget {
    Q_OBJECT
public:
    // Makes the final-score window of the game played in `game`, runs its opening and shows
    // it without making it modal.
    static frmFinalScore *showFor(Window1 *game);

    explicit frmFinalScore(Window1 *game);

    QLabel *StaticText1 = nullptr;
    QPushButton *PushButton1 = nullptr;   // "Close"

    void Event_Open();
    void PushButton1_Action();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The game this window scores. Held weakly: the window must never bring a closed game
    // window back, or reach one that belongs to another game.
    QPointer<Window1> game;
    bool closing = false;
};
